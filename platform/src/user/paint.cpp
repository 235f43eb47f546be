// Painting: visible regions, update regions, WM_PAINT synthesis, paint and
// window DCs, UpdateWindow, RedrawWindow and ScrollWindow. Windows draw
// straight into the virtual screen, clipped to what of them is visible.
#include <algorithm>
#include <cstring>
#include <functional>

#include "gdi/dc_internal.h"
#include "gdi/objects.h"
#include "gdi/virtual_screen.h"
#include "user/nonclient.h"
#include "user/user_state.h"
#include "user/window_dc.h"
#include "w16/gdi.h"

namespace w16 {

namespace detail {

namespace {

RegionData RectRegion(const RECT& r) { return RegionData::FromRect(r.left, r.top, r.right, r.bottom); }
RegionData And(const RegionData& a, const RegionData& b) { return RegionData::Combine(a, b, kRgnAnd); }
RegionData Or(const RegionData& a, const RegionData& b) { return RegionData::Combine(a, b, kRgnOr); }
RegionData Diff(const RegionData& a, const RegionData& b) { return RegionData::Combine(a, b, kRgnDiff); }
// Works on a copy. Adding a window's client origin takes a region from client to screen
// coordinates, subtracting it takes the region back.
RegionData Offset(RegionData r, POINT by) {
  r.Offset(by.x, by.y);
  return r;
}
// Starts at (0, 0) because update regions are kept in client coordinates.
RegionData ClientArea(const Window& w) {
  return RegionData::FromRect(0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top);
}
RegionData ScreenArea() { return RegionData::FromRect(0, 0, ScreenWidth(), ScreenHeight()); }
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Every window in painting order: top-level windows from the top, each
// window before its children, children from the top.
void ForEachInPaintOrder(const std::function<void(Window&)>& fn) {
  // Walks the live lists without copying them, so `fn` must not create, destroy or reorder
  // windows. The callers here only collect or mark in it and send messages afterwards.
  std::function<void(HWND)> visit = [&](HWND h) {
    Window* w = LiveWindow(h);
    if (!w) return;
    fn(*w);
    for (HWND c : w->children) visit(c);
  };
  for (HWND t : User().topLevel) visit(t);
}

void AddUpdate(Window& w, const RegionData& clientRegion, bool erase) {
  RegionData part = And(clientRegion, ClientArea(w));
  // A region wholly outside the client area leaves no mark and raises no QS_PAINT.
  if (part.IsEmpty()) return;
  w.update = Or(w.update, part);
  // Once asked for, an erase stays pending: a later invalidation without erase doesn't cancel it.
  w.eraseNeeded = w.eraseNeeded || erase;
  User().newQueueBits |= QS_PAINT;
}

// How far an invalidation reaches: ByStyle stops at a window with WS_CLIPCHILDREN, All ignores
// that style, None stays with the window itself.
enum class ToChildren { ByStyle, All, None };

// Adds to the update region; a window without WS_CLIPCHILDREN passes the
// invalidation on to the overlapped parts of its children.
void Invalidate(Window& w, const RegionData& clientRegion, bool erase, ToChildren children) {
  RegionData part = And(clientRegion, ClientArea(w));
  if (part.IsEmpty()) return;
  AddUpdate(w, part, erase);
  if (children == ToChildren::None || (children == ToChildren::ByStyle && (w.style & WS_CLIPCHILDREN))) return;
  for (HWND c : w.children) {
    Window* cw = LiveWindow(c);
    if (!cw || !cw->IsVisibleFlag()) continue;
    RegionData over = And(part, RectRegion(cw->rect));
    // From the parent's client coordinates to the child's own: with the child's client at (10,
    // 20), the parent's (15, 25)-(30, 40) becomes (5, 5)-(20, 20). What falls on the child's frame
    // drops out when the next call clips to its client area.
    if (!over.IsEmpty()) Invalidate(*cw, Offset(over, {-cw->client.left, -cw->client.top}), erase, children);
  }
}

// A null region validates everything. The pending erase ends only when no part of the update
// region is left.
void Validate(Window& w, const RegionData* clientRegion) {
  w.update = clientRegion ? Diff(w.update, *clientRegion) : RegionData();
  if (w.update.IsEmpty()) w.eraseNeeded = false;
}

RegionData RegionOfRect(const Window& w, const RECT* rect) {
  return rect ? RectRegion(*rect) : ClientArea(w);
}

// Makes a new brush at each call, which the caller has to delete.
HBRUSH SystemColourBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

void FillScreen(const RegionData& region, int colourIndex) {
  if (region.IsEmpty()) return;
  HDC dc = CreateScreenDC({0, 0}, region);
  if (IsNull(dc)) return;
  HBRUSH brush = SystemColourBrush(colourIndex);
  // The fill covers the whole screen; the DC's clip region gives it its shape.
  RECT all{0, 0, ScreenWidth(), ScreenHeight()};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  DeleteScreenDC(dc);
}

// A DC on the window's client area clipped to its visible part, and further
// to `clientClip` when given.
HDC ClientDC(const Window& w, const RegionData* clientClip) {
  POINT origin = ClientOrigin(w);
  RegionData visible = VisibleRegion(w);
  // The clip comes in client coordinates, the visible region is in screen coordinates.
  if (clientClip) visible = And(visible, Offset(*clientClip, origin));
  HDC dc = CreateScreenDC(origin, visible);
  if (IsNull(dc)) return dc;
  auto& known = User().dcWindows;
  // A DC handle that is already listed gets its window replaced, so BroadcastPaletteChanged finds
  // one window for each DC.
  auto it = std::find_if(known.begin(), known.end(), [dc](const auto& e) { return e.first == dc; });
  if (it != known.end()) it->second = w.self;
  else known.emplace_back(dc, w.self);
  return dc;
}

// Pixels that move on the screen: `destination` takes the pixels from `by`
// away. All sources are read before any destination is written.
struct PixelMove {
  // In screen coordinates; the pixel at (x, y) comes from (x - by.x, y - by.y).
  RegionData destination;
  POINT by;
};
int BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Index8: return 1;
    case PixelFormat::Rgb565:
    case PixelFormat::Rgb555: return 2;
    case PixelFormat::Rgb24: return 3;
    case PixelFormat::Rgb32: return 4;
    // 0 sends MoveScreenPixels down its pixel-by-pixel path.
    default: return 0;  // pixels smaller than a byte
  }
}

// Sources and destinations lie on the screen: both are parts of visible regions.
void MoveScreenPixels(const std::vector<PixelMove>& moves) {
  Surface& s = Screen().Pixels();
  int bpp = BytesPerPixel(s.Format());
  if (bpp) {
    // Whole row spans through a buffer.
    struct Span {
      int x, y;
      // An offset and not a pointer, because the buffer may be reallocated as later rows are
      // added.
      std::size_t bytes, offset;
    };
    std::vector<std::uint8_t> buffer;
    std::vector<Span> spans;
    for (const PixelMove& m : moves) {
      for (const RECT& r : m.destination.Rects()) {
        std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * static_cast<std::size_t>(bpp);
        for (int y = r.top; y < r.bottom; ++y) {
          // With `by.y` = -16, a scroll upwards, row 100 is read from row 116.
          const std::uint8_t* from = s.Row(y - m.by.y) + static_cast<std::ptrdiff_t>(r.left - m.by.x) * bpp;
          spans.push_back({r.left, y, bytes, buffer.size()});
          buffer.insert(buffer.end(), from, from + bytes);
        }
      }
    }
    // Writing starts only when all rows are buffered: destinations may overlap sources, of the
    // same move or of another, and would overwrite pixels still to be read.
    for (const Span& span : spans) {
      std::memcpy(s.Row(span.y) + static_cast<std::ptrdiff_t>(span.x) * bpp, buffer.data() + span.offset, span.bytes);
    }
    return;
  }
  struct Pixel {
    int x, y;
    std::uint32_t value;
  };
  // Here several pixels share a byte, so each goes through Get and Set, again with all reads
  // first.
  std::vector<Pixel> moved;
  for (const PixelMove& m : moves) {
    for (const RECT& r : m.destination.Rects()) {
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) moved.push_back({x, y, s.Get(x - m.by.x, y - m.by.y)});
      }
    }
  }
  for (const Pixel& p : moved) s.Set(p.x, p.y, p.value);
}

}  // namespace

// The result is in screen coordinates: the window's rectangle on the screen, less what covers it.
// It is empty when the window or an ancestor is hidden.
RegionData VisibleRegion(const Window& w, bool wholeWindow) {
  if (!IsVisibleChain(w)) return {};
  RegionData visible = And(RectRegion(wholeWindow ? ScreenRect(w) : ScreenClientRect(w)), ScreenArea());
  // Without this style the children's area stays in, and the window draws beneath them; that is
  // why UpdateWindow paints parents first.
  if (w.style & WS_CLIPCHILDREN) {
    for (HWND c : w.children) {
      const Window* cw = LiveWindow(c);
      if (cw && cw->IsVisibleFlag()) visible = Diff(visible, RectRegion(ScreenRect(*cw)));
    }
  }
  // Climbs from the window to its top-level ancestor, clipping at each level.
  for (const Window* x = &w;;) {
    if (!x->IsChild()) {
      for (HWND t : User().topLevel) {
        // The list runs from the front, so the windows met before this one are those above it.
        if (t == x->self) break;
        const Window* above = LiveWindow(t);
        if (above && above->IsVisibleFlag()) visible = Diff(visible, RectRegion(ScreenRect(*above)));
      }
      break;
    }
    const Window* p = LiveWindow(x->parent);
    if (!p) return {};
    visible = And(visible, RectRegion(ScreenClientRect(*p)));
    // Asked of each window on the way up, so an ancestor's siblings also cut the region if that
    // ancestor has the style.
    if (x->style & WS_CLIPSIBLINGS) {
      for (HWND s : p->children) {
        if (s == x->self) break;
        const Window* above = LiveWindow(s);
        if (above && above->IsVisibleFlag()) visible = Diff(visible, RectRegion(ScreenRect(*above)));
      }
    }
    x = p;
  }
  return visible;
}

// To be taken before windows are shown, hidden, moved or restacked; InvalidateUncovered then
// compares it with the state after the change.
VisibilitySnapshot TakeVisibility() {
  VisibilitySnapshot snapshot;
  ForEachInPaintOrder(
      [&](Window& w) {
        snapshot.windows.push_back(
            {w.self, VisibleRegion(w), VisibleRegion(w, true), IsVisibleChain(w), ClientOrigin(w)});
      });
  return snapshot;
}

// Compares each window with its entry in `before`. The walk only collects pixel moves, update
// regions and frames; these are carried out afterwards in a fixed order.
void InvalidateUncovered(const VisibilitySnapshot& before, HWND changed, bool movedOrSized) {
  std::vector<std::pair<HWND, RegionData>> newly;
  std::vector<PixelMove> moves;
  std::vector<HWND> frames;  // windows whose non-client parts are to be drawn
  RegionData covered;
  ForEachInPaintOrder([&](Window& w) {
    if (!w.IsChild() && w.IsVisibleFlag()) covered = Or(covered, RectRegion(ScreenRect(w)));
    if (!IsVisibleChain(w)) return;
    // Stays null for a window that the snapshot doesn't list, such as one created since.
    const VisibilitySnapshot::Entry* was = nullptr;
    for (const auto& e : before.windows) {
      if (e.hwnd == w.self) was = &e;
    }
    POINT origin = ClientOrigin(w);
    RegionData now = VisibleRegion(w);
    // Equal rectangles mean that the window has no non-client part to draw.
    bool hasFrame = !SameRect(w.rect, w.client);
    if (hasFrame && (!was || (IsAncestorOrSelf(changed, w.self) && movedOrSized) ||
                     !Diff(VisibleRegion(w, true), was->visibleWhole).IsEmpty())) {
      frames.push_back(w.self);
    }
    // Returns for any window without an entry, so the branch below can use `was` without a test.
    if (IsAncestorOrSelf(changed, w.self) && (!was || !was->shown)) {
      // Appeared: painted whole, also where it lies off the screen.
      newly.emplace_back(w.self, ClientArea(w));
      return;
    }
    if (IsAncestorOrSelf(changed, w.self) && movedOrSized) {
      // Moved or sized: the visible pixels go along; the rest is painted again.
      POINT by{origin.x - was->origin.x, origin.y - was->origin.y};
      // What was visible before and still is at the new place. A client moved from x 100 to 130
      // that showed 100 to 300 shifts to 130 to 330; if only 130 to 320 is visible now, that much
      // is carried.
      RegionData carried = And(Offset(was->visible, by), now);
      moves.push_back({carried, by});
      newly.emplace_back(w.self, Diff(ClientArea(w), Offset(carried, {-origin.x, -origin.y})));
      return;
    }
    // A window that did not move itself needs painting only where it was hidden before.
    if (was) now = Diff(now, was->visible);
    if (!now.IsEmpty()) newly.emplace_back(w.self, Offset(now, {-origin.x, -origin.y}));
  });
  // Must come before any drawing: the sources still hold the old picture, which frames or
  // background would overwrite.
  MoveScreenPixels(moves);
  for (auto& [h, region] : newly) {
    if (Window* w = LiveWindow(h)) AddUpdate(*w, region, true);
  }
  for (HWND h : frames) PaintNonClient(h);
  // The screen no window covers shows the background colour.
  UserState& s = User();
  RegionData background = Diff(ScreenArea(), covered);
  // Only the background that newly came into view is filled; the rest was filled by an earlier
  // call and remembered below.
  FillScreen(Diff(background, s.backgroundPainted), COLOR_BACKGROUND);
  s.backgroundPainted = background;
}

void BroadcastPaletteChanged(HDC realizedOn) {
  HWND source{};
  for (const auto& [dc, h] : User().dcWindows) {
    if (dc == realizedOn && LiveWindow(h)) source = h;
  }
  // A copy, since a window procedure may create or destroy top-level windows while the message
  // goes round.
  std::vector<HWND> windows = User().topLevel;
  for (HWND t : windows) Send(t, WM_PALETTECHANGED, HandleWord(source), 0);
}

void ScreenResized() {
  RefillFrames();
  // Forgets what was filled, so that the whole uncovered background is drawn again.
  User().backgroundPainted = RegionData();
  // An empty snapshot makes each visible window count as new: frames are drawn and no pixels are
  // moved.
  InvalidateUncovered(VisibilitySnapshot{}, HWND{}, false);
  InvalidateRect(HWND{}, nullptr, TRUE);
}

// The first match in painting order wins, so a parent comes before its children. Hidden windows
// keep their update region but are passed over.
HWND WindowNeedingPaint(HWND filter) {
  HWND found{};
  ForEachInPaintOrder([&](Window& w) {
    if (!IsNull(found) || w.update.IsEmpty() || !IsVisibleChain(w)) return;
    if (IsNull(filter) || filter == w.self) found = w.self;
  });
  return found;
}

LRESULT DefaultPaint(HWND h) {
  PAINTSTRUCT ps;
  // BeginPaint does the work here: it empties the update region, without which the window would go
  // on needing paint, and has the background erased.
  BeginPaint(h, &ps);
  EndPaint(h, &ps);
  return 0;
}

LRESULT EraseBackground(HWND h, HDC dc) {
  Window* w = LiveWindow(h);
  // 0 says that nothing was erased, and BeginPaint then leaves fErase TRUE.
  if (!w || IsNull(w->cls->background)) return 0;
  WORD value = HandleWord(w->cls->background);
  // 1 to 21 name a system colour + 1.
  bool system = value >= 1 && value <= 21;
  // A class background of 6 gives colour 5, COLOR_WINDOW. Only such a brush is made here and
  // deleted below; the class keeps its own.
  HBRUSH brush = system ? SystemColourBrush(value - 1) : w->cls->background;
  RECT all{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
  FillRect(dc, &all, brush);
  if (system) DeleteObject(brush);
  return 1;
}

HDC WindowDC(HWND h) {
  Window* w = LiveWindow(h);
  return w ? ClientDC(*w, nullptr) : HDC{};
}

}  // namespace detail

using namespace detail;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (IsNull(hwnd)) {
    // Everything.
    ForEachInPaintOrder([&](Window& w) { AddUpdate(w, ClientArea(w), erase != FALSE); });
    return TRUE;
  }
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  Invalidate(*w, RegionOfRect(*w, rect), erase != FALSE, ToChildren::ByStyle);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  RegionData r = RegionOfRect(*w, rect);
  // Without a rectangle the null clears the whole update region, not just the part within the
  // client area.
  Validate(*w, rect ? &r : nullptr);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  if (erase && w->eraseNeeded && !w->update.IsEmpty()) {
    HDC dc = ClientDC(*w, &w->update);
    if (Send(w, WM_ERASEBKGND, HandleWord(dc), 0)) {
      // Looked up again because the erase handler may have destroyed the window; `w` would then
      // dangle.
      if ((w = LiveWindow(hwnd))) w->eraseNeeded = false;
    }
    DeleteScreenDC(dc);
    if (!(w = LiveWindow(hwnd))) return FALSE;
  }
  if (rect) *rect = w->update.Bounds();
  return w->update.IsEmpty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!ps) return HDC{};
  // Cleared even for a dead window: the EndPaint that follows must find no DC to release.
  *ps = PAINTSTRUCT{};
  Window* w = LiveWindow(hwnd);
  if (!w) return HDC{};
  // Copied because the next step empties it, while rcPaint and the DC's clip still need it.
  RegionData update = w->update;
  bool erase = w->eraseNeeded;
  // Done before WM_ERASEBKGND is sent, so that whatever the handler invalidates stays pending for
  // the next paint.
  Validate(*w, nullptr);
  ps->rcPaint = update.Bounds();
  ps->hdc = ClientDC(*w, &update);
  ps->fErase = erase ? TRUE : FALSE;
  if (erase && !IsNull(ps->hdc)) {
    // fErase stays TRUE when the window did not erase: it has to itself.
    ps->fErase = Send(w, WM_ERASEBKGND, HandleWord(ps->hdc), 0) ? FALSE : TRUE;
  }
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  // The window isn't needed: the DC to release is the one BeginPaint stored in `ps`.
  DeleteScreenDC(ps->hdc);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  if (!IsVisibleChain(*w)) return TRUE;
  std::function<void(HWND)> paint = [&](HWND h) {
    Window* x = LiveWindow(h);
    if (!x || !IsVisibleChain(*x)) return;
    // Sent straight to the window procedure, without passing through the queue.
    if (!x->update.IsEmpty()) Send(x, WM_PAINT, 0, 0);
    // The paint handler may have destroyed the window.
    if (!(x = LiveWindow(h))) return;
    // A copy, as painting a child may change the list; children that died meanwhile are skipped at
    // the top of `paint`.
    std::vector<HWND> children = x->children;
    for (HWND c : children) paint(c);
  };
  paint(hwnd);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  // RDW_NOCHILDREN wins when both flags are given.
  ToChildren children = (flags & RDW_NOCHILDREN)    ? ToChildren::None
                        : (flags & RDW_ALLCHILDREN) ? ToChildren::All
                                                    : ToChildren::ByStyle;
  if (flags & RDW_INVALIDATE) {
    RegionData region = RegionOfRect(*w, rect);
    if (!IsNull(rgn)) {
      const RegionObject* r = FindRegion(rgn);
      if (!r) return FALSE;
      // A region given by the caller replaces the rectangle instead of being combined with it.
      region = r->data;
    }
    Invalidate(*w, region, (flags & RDW_ERASE) != 0, children);
  }
  // Comes after the invalidation, so one call with both flags paints the new region at once.
  if (flags & RDW_UPDATENOW) {
    if (children == ToChildren::None) {
      if (IsVisibleChain(*w) && !w->update.IsEmpty()) Send(w, WM_PAINT, 0, 0);
    } else {
      UpdateWindow(hwnd);
    }
  }
  return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
  Window* w = LiveWindow(hwnd);
  if (!w) return FALSE;
  POINT origin = ClientOrigin(*w);
  // A null rectangle stands for the whole client area. Pixels neither leave this area nor enter it
  // from outside.
  RegionData area = And(RegionOfRect(*w, scrollRect), RegionOfRect(*w, clipRect));
  RegionData visible = Offset(VisibleRegion(*w), {-origin.x, -origin.y});
  // Pixels whose source and destination are both visible move; the rest of
  // the area is painted again.
  RegionData carried = And(And(Offset(And(area, visible), {dx, dy}), area), visible);
  MoveScreenPixels({{Offset(carried, origin), {dx, dy}}});
  RegionData moving = And(w->update, area);
  // Pending updates travel with the pixels, or stale ones would pass for painted at their new
  // place: rows 50 to 60 waiting for paint become 34 to 44 when dy is -16.
  w->update = Or(Diff(w->update, moving), And(Offset(moving, {dx, dy}), area));
  if (w->update.IsEmpty()) w->eraseNeeded = false;
  // Children move only when the whole client area scrolls, not when a rectangle is given.
  if (!scrollRect) {
    for (HWND c : w->children) {
      if (Window* cw = LiveWindow(c)) {
        // Both rectangles are relative to the parent's client area, so they shift together and the
        // child keeps its frame and size.
        for (RECT* r : {&cw->rect, &cw->client}) {
          r->left += dx;
          r->right += dx;
          r->top += dy;
          r->bottom += dy;
        }
      }
    }
  }
  // Children that moved with the pixels are painted again where theirs could
  // not come along.
  Invalidate(*w, Diff(area, carried), true, scrollRect ? ToChildren::ByStyle : ToChildren::All);
  return TRUE;
}

}  // namespace w16
