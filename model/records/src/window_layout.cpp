/*
 * Keeps the saved layout of the program's windows: a list of rectangles, each with a zoom and a
 * number. SetDefaults fills it from the current screen and document, and Transfer streams it
 * together with the bounds of the screens it was made on. When reading finds that the stored
 * screens differ from the present ones, FitWindowLayout moves and shrinks the rectangles until
 * they can be reached on the largest screen.
 */
#include "model/records/window_layout.h"

#include <algorithm>
#include <new>

#include "framework/document.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "framework/screen_services.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "w16/user.h"

namespace qc {
namespace {

constexpr std::int16_t kTypedWordPair = 102;
constexpr std::int16_t kTypedRect = 103;

constexpr std::int16_t kSmallestWindow = 72;  // pixels each way, when fitting
constexpr std::int16_t kVisibleEdge = 28;     // of a window beside the screen's edge
constexpr std::int16_t kVisibleTop = 8;       // of a window's caption above the bottom
constexpr std::int16_t kToolsLeft = 8, kToolsTop = 36, kToolsWidth = 75, kToolsBottomGap = 4, kFrameGap = 4;
constexpr Fixed kTopViewZoom = FixedOne / 2;

// Narrows without clamping: 40000 would become -25536, so the sums passed in have to stay within
// 16-bit screen coordinates.
std::int16_t Short(int v) { return static_cast<std::int16_t>(v); }

// The system is asked when an object of this type is made, so each layout pass works with the
// metrics of that moment.
struct FrameMetrics {
  int frameWidth = w16::GetSystemMetrics(w16::SM_CXFRAME);
  int frameHeight = w16::GetSystemMetrics(w16::SM_CYFRAME);
  int caption = w16::GetSystemMetrics(w16::SM_CYCAPTION);
};

// Serves both directions, so the field order here is the stored format. After a failure the
// remaining fields are left alone.
std::int16_t StreamEntry(WindowLayoutEntry& entry, Stream& stream) {
  std::int16_t result = TransferTypedField(stream, &entry.rect, kTypedRect);
  if (result == kStreamOk) result = TransferTypedField(stream, entry.position, kTypedWordPair);
  if (result == kStreamOk) result = TransferTypedField(stream, &entry.zoom, kTypedFixed);
  if (result == kStreamOk) result = stream.StreamTransferValue(&entry.number, kWordType);
  return result;
}

// The order of the devices counts: Transfer compares this list element by element, so the same
// screens listed in another order are taken as a change.
std::vector<ScreenRect> ScreenBounds() {
  std::vector<ScreenRect> bounds;
  for (Q_Offscreen* device = FirstScreenDevice(); device != nullptr; device = NextScreenDevice(device)) {
    bounds.push_back(device->bounds);
  }
  return bounds;
}

// The window inside the frame half, less the frame edges and the caption.
ScreenRect InsideHalf(ScreenRect half, const FrameMetrics& m) {
  return {Short(half.left + m.frameWidth), Short(half.top + m.frameHeight + m.caption),
          Short(half.right - m.frameWidth), Short(half.bottom - m.frameHeight)};
}

}  // namespace

void AddWindowLayoutEntry(WindowLayoutPrefs& record, const ScreenRect& rect, Fixed zoom, std::int32_t /*unused*/,
                          std::int16_t number) {
  auto entry = std::make_unique<WindowLayoutEntry>();
  entry->zoom = zoom;
  entry->rect = rect;
  entry->number = number;
  record.entries.push_back(std::move(entry));
}

void ClearWindowLayout(WindowLayoutPrefs& record) { record.entries.clear(); }

// Appends without clearing, so the caller empties the list first, as SetDefaults does.
void DefaultWindowLayout(WindowLayoutPrefs& record) {
  const FrameMetrics m;
  ScreenRect screen{};
  ScreenRectLimited(&screen);
  const std::int16_t toolsLeft = Short(screen.left + kToolsLeft);
  const ScreenRect tools{toolsLeft, kToolsTop, Short(toolsLeft + kToolsWidth), Short(screen.bottom - kToolsBottomGap)};
  AddWindowLayoutEntry(record, tools, FixedOne, 0, kLayoutTools);

  ScreenRect frame{};
  if (const Document* document = CurrentDocument()) DocumentFrameRect(&frame, *document);
  // Keeps the frame clear of the tools: with the screen's left at 0 the tools end at 83, and a
  // frame width of 4 gives at least 83 + 4 + 4 = 91. A frame that starts further right stays.
  frame.left = std::max<std::int16_t>(frame.left, Short(tools.right + kFrameGap + m.frameWidth));
  AddWindowLayoutEntry(record, frame, FixedOne, 0, kLayoutFrame);

  // An odd pixel goes to the right half: a width of 801 splits into 400 and 401.
  const std::int16_t half = Short((frame.right - frame.left) / 2);
  const ScreenRect left{frame.left, frame.top, Short(frame.left + half), frame.bottom};
  const ScreenRect right{Short(frame.left + half), frame.top, frame.right, frame.bottom};
  AddWindowLayoutEntry(record, InsideHalf(left, m), kTopViewZoom, 0, kLayoutTopView);
  AddWindowLayoutEntry(record, InsideHalf(right, m), FixedOne, 0, kLayoutWalk);
}

void FitWindowLayout(WindowLayoutPrefs& record) {
  const Q_Offscreen* largest = FindLargestDevice();
  if (largest == nullptr) return;
  const FrameMetrics m;
  const ScreenRect d = largest->bounds;
  for (const auto& entry : record.entries) {
    ScreenRect& r = entry->rect;
    // The minimum comes first, so an empty or inverted rectangle gets a real size: left 100 and
    // right 90 become 100 and 172.
    r.right = std::max<std::int16_t>(r.right, Short(r.left + kSmallestWindow));
    r.bottom = std::max<std::int16_t>(r.bottom, Short(r.top + kSmallestWindow));
    // Width and height are taken before any edge moves, because the edges below are rebuilt from
    // them.
    const int w = std::min(r.right - r.left, d.right - d.left - 2 * m.frameWidth);
    const int h = std::min(r.bottom - r.top, d.bottom - d.top - m.caption - 2 * m.frameHeight);
    // Keeps the caption reachable. On a screen from 0 to 768 with a frame height of 4 and a
    // caption of 20, a top of -50 becomes 24 and a top of 900 becomes 760.
    r.top = Short(std::min(std::max<int>(r.top, d.top + m.frameHeight + m.caption), d.bottom - kVisibleTop));
    r.bottom = Short(r.top + h);
    // A window ending left of the screen's right edge is held by its right side: on a screen from
    // 0 to 1024, -300 .. -100 becomes -172 .. 28, leaving 28 pixels in view.
    if (r.right < d.right) {
      r.right = Short(std::max<int>(r.right, d.left + kVisibleEdge));
      r.left = Short(r.right - w);
    } else {
      // Otherwise the left side holds it: 1100 .. 1300 becomes 996 .. 1196, again with 28 pixels
      // in view.
      r.left = Short(std::min(std::max<int>(r.left, d.left), d.right - kVisibleEdge));
      r.right = Short(r.left + w);
    }
  }
}

void WindowLayoutPrefs::SetDefaults() {
  PreferenceRecord::SetDefaults();
  entries.clear();
  DefaultWindowLayout(*this);
}

std::int16_t WindowLayoutPrefs::Transfer(Stream& stream) {
  if (stream.StreamMode() != kStreamRead) {
    std::int16_t count = Short(static_cast<int>(entries.size()));
    std::int16_t result = stream.StreamTransferValue(&count, kWordType);
    for (const auto& entry : entries) {
      if (result == kStreamOk) result = StreamEntry(*entry, stream);
    }
    std::vector<ScreenRect> screens = ScreenBounds();
    std::int16_t screenCount = Short(static_cast<int>(screens.size()));
    if (result == kStreamOk) result = stream.StreamTransferValue(&screenCount, kWordType);
    for (ScreenRect& bounds : screens) {
      if (result == kStreamOk) result = TransferTypedField(stream, &bounds, kTypedRect);
    }
    return result;
  }
  std::uint16_t count = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&count, kWordType); result != kStreamOk) return result;
  // An empty stored list keeps the entries already present, such as the defaults.
  if (count == 0) return kStreamOk;
  // From here on a failure leaves the list with just the entries read so far.
  ClearWindowLayout(*this);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::unique_ptr<WindowLayoutEntry> entry(new (std::nothrow) WindowLayoutEntry);
    if (!entry) return kOutOfMemory;
    if (const std::int16_t result = StreamEntry(*entry, stream); result != kStreamOk) return result;
    entries.push_back(std::move(entry));
  }
  std::uint16_t screenCount = 0;
  if (const std::int16_t result = stream.StreamTransferValue(&screenCount, kWordType); result != kStreamOk) {
    return result;
  }
  std::vector<ScreenRect> stored;
  for (std::uint16_t i = 0; i < screenCount; ++i) {
    ScreenRect bounds{};
    if (const std::int16_t result = TransferTypedField(stream, &bounds, kTypedRect); result != kStreamOk) return result;
    stored.push_back(bounds);
  }
  // On unchanged screens the rectangles stay exactly as saved, even one that hangs over an edge.
  if (stored != ScreenBounds()) FitWindowLayout(*this);
  return kStreamOk;
}

}  // namespace qc
