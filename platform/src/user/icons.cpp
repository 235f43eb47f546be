// Icons: the system icons, drawn by the layer itself, and the program's
// icons from its ICON resources; both kept as 32 x 32 colour images with an
// AND mask. Their handles are reserved in the icon and cursor range.
#include <algorithm>
#include <map>
#include <memory>

#include "resources/resource_lookup.h"
#include "user/cursors.h"
#include "user/icon_image.h"
#include "user/icons.h"
#include "user/user_state.h"
#include "w16/gdi.h"

namespace w16 {

namespace detail {

namespace {

constexpr int kSize = kIconSize;

struct IconEntry {
  WORD id = 0;  // the IDI_ or resource id
  bool system = false;
  IconImage image;
};

std::map<WORD, IconEntry>& Icons() {
  static std::map<WORD, IconEntry> icons;
  return icons;
}

// The system icons drawn once into a memory bitmap and read back: a shape
// in its colour with a bold sign in the middle.
IconImage DrawSystemIcon(WORD id) {
  IconImage image;
  HDC dc = CreateCompatibleDC(HDC{});
  HBITMAP bitmap = CreateBitmap(kSize, kSize, 1, 32, nullptr);
  HBITMAP oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, kSize, kSize};
  FillRect(dc, &all, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
  HPEN oldPen = SelectObject(dc, HPEN{HandleWord(GetStockObject(BLACK_PEN))});
  COLORREF fill = RGB(255, 255, 255);
  COLORREF ink = RGB(0, 0, 0);
  const char* sign = "";
  switch (id) {
    case 32513: fill = RGB(255, 0, 0), ink = RGB(255, 255, 255), sign = "X"; break;  // IDI_HAND
    case 32514: fill = RGB(255, 255, 255), ink = RGB(0, 0, 128), sign = "?"; break;  // IDI_QUESTION
    case 32515: fill = RGB(255, 255, 0), sign = "!"; break;                          // IDI_EXCLAMATION
    case 32516: fill = RGB(0, 0, 255), ink = RGB(255, 255, 255), sign = "i"; break;  // IDI_ASTERISK
    default: break;                                                                  // IDI_APPLICATION
  }
  HBRUSH brush = CreateSolidBrush(fill);
  HBRUSH oldBrush = SelectObject(dc, brush);
  if (id == 32515) {
    POINT triangle[] = {{16, 1}, {31, 29}, {1, 29}};
    Polygon(dc, triangle, 3);
  } else if (id == 32512) {
    // A window: a frame with a caption bar.
    RECT frame{2, 4, 30, 28};
    FillRect(dc, &frame, HBRUSH{HandleWord(GetStockObject(BLACK_BRUSH))});
    RECT inside{3, 10, 29, 27};
    FillRect(dc, &inside, HBRUSH{HandleWord(GetStockObject(WHITE_BRUSH))});
    RECT caption{3, 5, 29, 9};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(dc, &caption, blue);
    DeleteObject(blue);
  } else {
    Ellipse(dc, 1, 1, 31, 31);
  }
  HFONT font = CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  HFONT oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ink);
  RECT text{0, id == 32515 ? 6 : 2, kSize, kSize};
  DrawText(dc, sign, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // Outside the shape the icon is transparent: for these convex shapes, the
  // white runs at both ends of each row.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) image.colour[static_cast<std::size_t>(y * kSize + x)] = GetPixel(dc, x, y);
    int left = 0, right = kSize - 1;
    while (left < kSize && GetPixel(dc, left, y) == RGB(255, 255, 255)) ++left;
    while (right >= 0 && GetPixel(dc, right, y) == RGB(255, 255, 255)) --right;
    for (int x = 0; x < kSize; ++x) {
      std::size_t at = static_cast<std::size_t>(y * kSize + x);
      image.transparent[at] = x < left || x > right;
      if (image.transparent[at]) image.colour[at] = 0;  // leaves the screen as it is
    }
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBitmap);
  DeleteObject(font);
  DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

constexpr WORD kSystemIconIds[] = {32512, 32513, 32514, 32515, 32516};

HICON Reserve(IconEntry entry) {
  auto record = std::make_unique<CursorRecord>();
  record->id = entry.id;
  record->system = true;  // never freed as a cursor
  std::uint16_t value = Cursors().Add(std::move(record));
  if (value == 0) return HICON{};
  Icons()[value] = std::move(entry);
  return HICON{value};
}

}  // namespace

void ResetIcons() { Icons().clear(); }

const IconImage* FindIconImage(HICON icon) {
  auto it = Icons().find(HandleWord(icon));
  return it == Icons().end() ? nullptr : &it->second.image;
}

}  // namespace detail

using namespace detail;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
  if (!name) return HICON{};
  bool system = IsNull(instance);
  WORD id = IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)) : 0;
  if (system && std::find(std::begin(kSystemIconIds), std::end(kSystemIconIds), id) == std::end(kSystemIconIds)) {
    return HICON{};
  }
  for (const auto& [value, entry] : Icons()) {
    if (entry.system == system && entry.id == id && id != 0) return HICON{value};
  }
  IconEntry entry;
  entry.id = id;
  entry.system = system;
  if (system) {
    entry.image = DrawSystemIcon(id);
  } else {
    const ResourceEntry* resource = FindResourceEntry(RT_ICON, name);
    if (!resource || !ReadIconFile(resource->data, resource->size, IconFileKind::Icon, &entry.image)) return HICON{};
  }
  return Reserve(std::move(entry));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  auto it = Icons().find(HandleWord(icon));
  if (it == Icons().end()) return FALSE;
  const IconImage& image = it->second.image;
  for (int v = 0; v < kSize; ++v) {
    for (int u = 0; u < kSize; ++u) {
      std::size_t at = static_cast<std::size_t>(v * kSize + u);
      if (!image.transparent[at]) {
        SetPixel(hdc, x + u, y + v, image.colour[at]);
      } else if (image.colour[at] != 0) {
        PatBlt(hdc, x + u, y + v, 1, 1, DSTINVERT);  // AND 1 with a colour: the screen inverted
      }
    }
  }
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  auto it = Icons().find(HandleWord(icon));
  if (it == Icons().end()) return FALSE;
  if (it->second.system) return TRUE;
  Cursors().Remove(HandleWord(icon));
  Icons().erase(it);
  return TRUE;
}

}  // namespace w16
