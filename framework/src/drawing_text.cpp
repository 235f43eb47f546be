// The drawing layer's fonts and text: the program's font file, the font
// cache and the face table.
#include <cstring>
#include <string>

#include "drawing_state.h"
#include "framework/drawing.h"
#include "framework/dynamic_array.h"
#include "framework/typed_array.h"
#include "w16/kernel.h"

namespace qc {

namespace {

constexpr char kFontFileName[] = "QCORVX.FON";
constexpr int kBoldWeight = 700;
constexpr std::int32_t kFontGrowBy = 4;
// Linux paths are far longer than the 256 characters Windows allowed; a deep
// install directory must still find the font file.
constexpr int kModulePathSize = 4096;

struct FontRecord {
  std::int16_t number;
  std::int16_t size;
  std::int16_t style;
  w16::HFONT handle;
};
// Three 16-bit fields leave two bytes for the handle. The list stores records as raw bytes and
// takes this size as its element size.
static_assert(sizeof(FontRecord) == 8, "font records are 8 bytes");

struct FaceEntry {
  std::int16_t number;
  const char* face;
  w16::BYTE charSet;
};

// Several numbers may share a face, as 1, 5 and 7 do. A number such as 8 is not listed and falls
// back to the first row.
constexpr FaceEntry kFaces[] = {
    {1, "MS Sans Serif", w16::ANSI_CHARSET}, {2, "QMonaco", w16::OEM_CHARSET},
    {3, "Courier", w16::OEM_CHARSET},        {4, "QTimes", w16::OEM_CHARSET},
    {5, "MS Sans Serif", w16::ANSI_CHARSET}, {6, "Chicago", w16::OEM_CHARSET},
    {7, "MS Sans Serif", w16::ANSI_CHARSET}, {125, "BtnFnt", w16::OEM_CHARSET},
    {126, "VertFnt", w16::OEM_CHARSET},
};
// A number outside the table gets the dialog face.
constexpr FaceEntry kDefaultFace = kFaces[0];

struct FontState {
  int fileLoaded = 0;
  DynamicArray* list = nullptr;
  // Repeats the font GetCachedFont last found or made, so a run of requests for the same font
  // skips the search.
  FontRecord last{};
};

FontState& Fonts() {
  static FontState state;
  return state;
}

const FaceEntry& FaceFor(std::int16_t number) {
  for (const FaceEntry& entry : kFaces)
    if (entry.number == number) return entry;
  return kDefaultFace;
}

bool HasDC() { return !w16::IsNull(CurrentDC()); }

}  // namespace

// Looks for the font file beside the program: "/opt/app/prog" is cut after its last slash and
// becomes "/opt/app/QCORVX.FON". When the module name is missing or has no slash, the bare file
// name is used.
void LoadFontFile() {
  FontState& s = Fonts();
  std::string path(kModulePathSize, '\0');
  int n = w16::GetModuleFileName(w16::HINSTANCE{}, path.data(), kModulePathSize);
  path.resize(static_cast<std::size_t>(n > 0 ? n : 0));
  std::size_t slash = path.rfind('/');
  path.resize(slash == std::string::npos ? 0 : slash + 1);
  path += kFontFileName;
  s.fileLoaded = w16::AddFontResource(path.c_str());
  delete s.list;
  // A count of 0 still reserves one grow step, so the first four fonts fit without a reallocation.
  s.list = new (std::nothrow) DynamicArray(0, sizeof(FontRecord), kFontGrowBy);
  s.last = {};
}

bool FontFileLoaded() { return Fonts().fileLoaded != 0; }

void DeleteFontObject(w16::HFONT font) {
  if (!w16::IsNull(font)) w16::DeleteObject(font);
}

void FreeFonts() {
  FontState& s = Fonts();
  if (s.list) {
    // The fonts go before the list, which holds their handles. The copy in last is cleared
    // afterwards because its font has been deleted too.
    for (std::int32_t i = 0; i < s.list->ArrayCount(); ++i) {
      DeleteFontObject(ArrayAt<FontRecord>(*s.list, i).handle);
    }
    delete s.list;
    s.list = nullptr;
  }
  s.last = {};
  w16::RemoveFontResource(kFontFileName);
  s.fileLoaded = 0;
}

w16::HFONT CreateFontForNumber(std::int16_t number, std::int16_t size, std::int16_t style) {
  const FaceEntry& face = FaceFor(number);
  // A negative height asks for the character height instead of the cell height, so size 12 is
  // passed as -12. The style is a set of bits, so bold, italic and underline can be combined.
  return w16::CreateFont(-size, 0, 0, 0, (style & kStyleBold) ? kBoldWeight : 0,
                         (style & kStyleItalic) ? 1 : 0, (style & kStyleUnderline) ? 1 : 0, 0, face.charSet, 0, 0, 0,
                         0, face.face);
}

// Tries the last font, then the list, and creates a font only when both miss. The handle may be
// handed out again for later requests, so callers must not delete it. It is null when creation
// fails, which SelectFont ignores.
w16::HFONT GetCachedFont(std::int16_t number, std::int16_t size, std::int16_t style) {
  if (number == 0) return w16::HFONT{w16::HandleWord(w16::GetStockObject(w16::SYSTEM_FONT))};
  FontState& s = Fonts();
  if (!w16::IsNull(s.last.handle) && s.last.number == number && s.last.size == size && s.last.style == style)
    return s.last.handle;
  w16::HFONT handle{};
  if (s.list) {
    for (std::int32_t i = 0; i < s.list->ArrayCount() && w16::IsNull(handle); ++i) {
      const FontRecord& record = ArrayAt<FontRecord>(*s.list, i);
      if (record.number == number && record.size == size && record.style == style) handle = record.handle;
    }
  }
  if (w16::IsNull(handle)) {
    handle = CreateFontForNumber(number, size, style);
    if (!w16::IsNull(handle)) {
      const FontRecord record{number, size, style, handle};
      // A font the list cannot keep would never be deleted: the system font
      // stands in for it.
      if (s.list && s.list->ArrayAppend(&record) < 0) {
        DeleteFontObject(handle);
        return w16::HFONT{w16::HandleWord(w16::GetStockObject(w16::SYSTEM_FONT))};
      }
    }
  }
  if (!w16::IsNull(handle)) s.last = {number, size, style, handle};
  return handle;
}

void SelectFont(w16::HFONT font) {
  // The font that comes out is not deleted, unlike the pens and brushes, because the cache may
  // still hold it.
  if (HasDC() && !w16::IsNull(font)) w16::SelectObject(CurrentDC(), font);
}

void SetFont(std::int16_t number, std::int16_t size, std::int16_t style) {
  if (HasDC()) SelectFont(GetCachedFont(number, size, style));
}

// Draws count bytes starting at offset first: "Hello" with 1 and 3 draws "ell". The text needs no
// terminating zero, but the range must lie inside it.
void DrawTextAt(const char* text, int first, int count, ScreenPoint at) {
  if (HasDC() && text && count > 0) w16::TextOut(CurrentDC(), at.x, at.y, text + first, count);
}

void DrawChar(char c, ScreenPoint at) {
  if (HasDC()) w16::TextOut(CurrentDC(), at.x, at.y, &c, 1);
}

// Measures with the font selected in the current DC, so SetFont has to come first. Without a DC,
// text or a positive count the width is 0.
int TextWidth(const char* text, int first, int count) {
  if (!HasDC() || !text || count <= 0) return 0;
  w16::SIZE size{};
  w16::GetTextExtentPoint(CurrentDC(), text + first, count, &size);
  return size.cx;
}

}  // namespace qc
