#include "walk_window/walk_navigation_pane.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "walk_window/walk_menu.h"
#include "walk_window/walk_view_window.h"
#include "framework/application.h"
#include "framework/document.h"
#include "framework/drawing.h"
#include "framework/four_char_code.h"
#include "framework/graphics_port.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "framework/offscreen.h"
#include "framework/printer_port.h"
#include "framework/window.h"
#include "model/records/export_settings.h"
#include "model/records/preference_set.h"
#include "model/textures/texture_manager.h"
#include "render/path_observer.h"
#include "render/view_points.h"
#include "render/walk_frame.h"
#include "w16/kernel.h"

namespace qc {
namespace {

// Messages to the walk window.
constexpr std::int16_t kMessageView = 5;         // code 1015: the observer moved
constexpr std::int16_t kMessageSubject = 6;      // code 1021: open the lighting editor
constexpr std::int16_t kMessageOrientation = 7;  // 1015: the angles changed; 1020: show them
constexpr std::int16_t kCodeObserverMoved = 1015;
constexpr std::int16_t kCodeShowAngles = 1020;
constexpr std::int16_t kCodeLightingEditor = 1021;

constexpr std::int16_t kDrawRedraw = 1;

// A speed cell is a sixth of the half width and a seventh of the half height.
constexpr std::int16_t kCellsAcross = 6;
constexpr std::int16_t kCellsUp = 7;
constexpr std::int16_t kMaxSpeedCells = 6;

// The speeds are amounts per tenth of a second, the time a step took where
// the pace was one step a drawn frame. A stall counts three tenths at most,
// so that a step stays short enough for the collision test of each move.
constexpr std::uint32_t kPaceMs = 100;
constexpr std::uint32_t kMaxStepMs = 300;

// The overlays: the cross hair's black arms and white tips, the grid's
// white and black ticks, five rings of cells and the sixth only up and down.
constexpr int kCrossArm = 10;
constexpr int kCrossTip = 13;
constexpr int kWhiteTickBefore = 5;
constexpr int kWhiteTickAfter = 6;
constexpr int kBlackTickBefore = 3;
constexpr int kBlackTickAfter = 4;
constexpr int kGridRings = 5;

// The commands the pane answers.
constexpr std::int32_t kCommandLevel = static_cast<std::int32_t>(FourCharCode("TILT"));
constexpr std::int32_t kCommandLighting = static_cast<std::int32_t>(FourCharCode("ELIT"));
constexpr std::int32_t kCommandPrint = static_cast<std::int32_t>(FourCharCode("PRNT"));
constexpr std::int32_t kCommandGoHome = static_cast<std::int32_t>(FourCharCode("CTRO"));
constexpr std::int32_t kCommandSetHome = static_cast<std::int32_t>(FourCharCode("CTRV"));

// Esc leaves full screen through the menu's item with these modifiers.
constexpr std::int32_t kEscapeModifiers = 0x80;

constexpr std::int16_t kSnapshotBmp = 10;

constexpr RGBColor kBlackColor{0, 0, 0};
constexpr RGBColor kWhiteColor{0xFFFF, 0xFFFF, 0xFFFF};

SnapshotImageWriter gSnapshotWriter = nullptr;

std::int16_t Short(int value) { return static_cast<std::int16_t>(value); }

// The renderer places its points about the centre of the pane that draws.
bool CentreOfCurrentPane(ScreenPoint* centre) {
  const Pane* pane = CurrentPane();
  if (pane == nullptr) return false;
  *centre = pane->centre;
  return true;
}

PreferenceSet* PreferencesOf(const WalkNavigationPane& pane) {
  return pane.walkWindow != nullptr ? pane.walkWindow->PreferenceSetOf() : nullptr;
}

template <typename Record>
Record* RecordOf(const WalkNavigationPane& pane, std::int16_t kind) {
  PreferenceSet* set = PreferencesOf(pane);
  return set != nullptr ? static_cast<Record*>(GetPreferenceRecord(*set, kind)) : nullptr;
}

void Tell(WalkNavigationPane& pane, std::int16_t kind, std::int16_t code) {
  if (pane.walkWindow != nullptr) pane.walkWindow->Message(&pane, kind, code, 0);
}

PrinterPort* PrinterOf(const WalkNavigationPane& pane) {
  return pane.window != nullptr && pane.window->document != nullptr ? pane.window->document->printerPort : nullptr;
}

// 2^(|n| + shift) with the sign of n, |n| capped.
std::int16_t Speed(std::int16_t cells, int shift) {
  if (cells == 0) return 0;
  const int steps = std::min(std::abs(static_cast<int>(cells)), static_cast<int>(kMaxSpeedCells));
  const int speed = 1 << (steps + shift);
  return Short(cells < 0 ? -speed : speed);
}

void Line(int x0, int y0, int x1, int y1) {
  PenMoveTo(x0, y0);
  PenLineTo(x1, y1);
}

void DrawCrossHair(ScreenPoint c) {
  SetForeColor(kBlackColor);
  Line(c.x - kCrossArm, c.y, c.x + kCrossArm, c.y);
  Line(c.x, c.y - kCrossArm, c.x, c.y + kCrossArm);
  SetForeColor(kWhiteColor);
  Line(c.x - kCrossArm, c.y, c.x - kCrossTip, c.y);
  Line(c.x + kCrossArm, c.y, c.x + kCrossTip, c.y);
  Line(c.x, c.y - kCrossArm, c.x, c.y - kCrossTip);
  Line(c.x, c.y + kCrossArm, c.x, c.y + kCrossTip);
}

// The ticks above and below the centre at dy, and left and right at dx
// (none for dx 0).
void DrawTicks(ScreenPoint c, int dx, int dy, int before, int after) {
  Line(c.x - before, c.y - dy, c.x + after, c.y - dy);
  Line(c.x - before, c.y + dy, c.x + after, c.y + dy);
  if (dx == 0) return;
  Line(c.x - dx, c.y - before, c.x - dx, c.y + after);
  Line(c.x + dx, c.y - before, c.x + dx, c.y + after);
}

void DrawVelocityGrid(const WalkNavigationPane& pane) {
  const ScreenPoint c = pane.centre;
  for (int i = 1; i <= kGridRings + 1; ++i) {
    const int dx = i <= kGridRings ? i * pane.cellWidth : 0;
    const int dy = i * pane.cellHeight;
    SetForeColor(kWhiteColor);
    DrawTicks(c, dx, dy, kWhiteTickBefore, kWhiteTickAfter);
    SetForeColor(kBlackColor);
    DrawTicks(c, dx, dy, kBlackTickBefore, kBlackTickAfter);
  }
}

// The printed frame's longer side at most: sharp on the page, bounded in memory.
constexpr std::int32_t kPrintFrameLongSide = 2048;

// The print's offscreen: the page's aspect, its longer side capped.
ScreenRect PrintFrameRect(const ScreenRect& page) {
  const std::int32_t width = page.right - page.left;
  const std::int32_t height = page.bottom - page.top;
  const std::int32_t longer = std::max(width, height);
  if (longer <= kPrintFrameLongSide) return {0, 0, Short(width), Short(height)};
  return {0, 0, Short(std::max<std::int32_t>(1, width * kPrintFrameLongSide / longer)),
          Short(std::max<std::int32_t>(1, height * kPrintFrameLongSide / longer))};
}

// The renderer's rasterizers and texture mapper write the back buffer: the
// print's offscreen stands in for it while the frame renders.
class BackBufferStandIn {
 public:
  explicit BackBufferStandIn(Q_Offscreen& frame) : saved_(BackBuffer()) { SetBackBuffer(&frame); }
  ~BackBufferStandIn() { SetBackBuffer(saved_); }
  BackBufferStandIn(const BackBufferStandIn&) = delete;
  BackBufferStandIn& operator=(const BackBufferStandIn&) = delete;

 private:
  Q_Offscreen* saved_;
};

// The frame rendered as the screen renders it (textures and all) into an
// offscreen of the screen's format, laid out as the pane at the page's
// aspect, then stretched over the page. False when the offscreen cannot be
// had.
bool PrintRenderedFrame(WalkNavigationPane& pane, GraphicsPort& page) {
  ScreenRect pageRect{};
  PortGetBounds(page, &pageRect);
  const ScreenRect frameRect = PrintFrameRect(pageRect);
  Q_Offscreen frame;
  // White where the frame does not reach, as the page is.
  if (OffscreenCreate(frame, frameRect, kDepthFromPort, &kWhiteColor, nullptr) != 0) return false;
  const ScreenRect content = pane.content;
  const ScreenPoint centre = pane.centre;
  pane.content = frameRect;
  pane.centre = {Short(frameRect.right / 2), Short(frameRect.bottom / 2)};
  LayoutWalkPane(pane);
  {
    const BackBufferStandIn standIn(frame);
    frame.Lock();
    RenderWalkFrame(*pane.observer, frame, 0);
    frame.Unlock();
  }
  pane.content = content;
  pane.centre = centre;
  LayoutWalkPane(pane);
  CopyPortRect(frame, page, frameRect, pageRect);
  return true;
}

// The printed frame: with "Print Fill" off the faces print white. The page
// is the job's own, so the preview word keeps the frame from opening a
// second one inside it. Without memory for the offscreen the frame is drawn
// on the page itself, flat.
void PrintFrame(WalkNavigationPane& pane, GraphicsPort& port) {
  PathObserver& observer = *pane.observer;
  const std::uint16_t kept = GetObserverOptions(observer, 0xFFFF);
  std::uint16_t word = kept;
  if (const auto* rendering = RecordOf<RenderPrefs>(pane, kPrefRendering); rendering && rendering->printWithoutFill)
    word = static_cast<std::uint16_t>((word | kOptionWhite) & ~(kOptionShaded | kOptionUnshaded));
  SetObserverOptions(observer, word);
  if (PrinterPort* printer = PrinterOf(pane)) {
    const std::int16_t previewWord = pane.previewWord;
    pane.previewWord = 1;
    PrinterStartPage(*printer);
    if (!PrintRenderedFrame(pane, port)) RenderWalkFrame(observer, port, 0);
    PrinterEndPage(*printer);
    pane.previewWord = previewWord;
  }
  SetObserverOptions(observer, kept);
}

// The snapshot's frame: the preset's size, or the record's own frame.
ShortSize SnapshotSize(const WalkNavigationPane& pane, const ExportSettingsRecord& settings) {
  ShortSize size{Short(settings.customFrame.right - settings.customFrame.left),
                 Short(settings.customFrame.bottom - settings.customFrame.top)};
  if (settings.sizePreset != kSizeCustom) FrameSizePreset(settings.sizePreset, &size, pane.window);
  return size;
}

}  // namespace

WalkNavigationPane::~WalkNavigationPane() { delete walkMenu; }

std::int16_t WalkNavigationPane::WantsContinuousTracking() { return MoveWithoutButton() ? 1 : 0; }

void WalkNavigationPane::Init(std::uint16_t paneFlags) {
  Pane::Init(paneFlags);
  cellWidth = 1;
  cellHeight = -1;
  fullScreen = 0;
  aspectWidth = aspectHeight = 0;
  lastDrawKind = 0;
  SetCurrentPaneCentreHook(&CentreOfCurrentPane);
  walkMenu = BuildWalkMenu();
  if (walkMenu == nullptr) return;
  if (menus == nullptr) menus = new (std::nothrow) OwnerMenuList;
  Menu* menu = walkMenu;
  // Without the list the menu only stays out of the bar.
  if (menus != nullptr) static_cast<void>(menus->ArrayAppend(&menu));
}

void WalkNavigationPane::Draw(std::int16_t reason, std::int16_t, std::int16_t) { DrawWalkPane(*this, reason); }

void WalkNavigationPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (walkWindow != nullptr) walkWindow->PaneRect(rect, kPaneKindWalkNavigation);
}

void WalkNavigationPane::AfterLayout() { LayoutWalkPane(*this); }

void WalkNavigationPane::MouseDown(ScreenPoint, std::int32_t) {
  if (!(navOptions & kWalkButtonDown)) Tell(*this, kMessageOrientation, kCodeShowAngles);
  // A walk by the button starts at the press: its first step goes the time since.
  walking = true;
  lastStepTick = w16::GetTickCount();
}

void WalkNavigationPane::MouseUp(ScreenPoint, std::int32_t) {
  if (navOptions & kWalkButtonDown) Tell(*this, kMessageOrientation, kCodeShowAngles);
}

std::int16_t WalkNavigationPane::Key(std::uint16_t key, std::int32_t modifiers) {
  return WalkPaneKey(*this, key, modifiers);
}

std::int32_t WalkNavigationPane::Command(std::int32_t code, std::int32_t) { return WalkPaneDoCommand(*this, code); }

void WalkNavigationPane::MouseMoved(ScreenPoint point, std::int32_t mouseFlags, bool inside) {
  StepWalkObserver(*this, point, mouseFlags, inside);
}

// The step sets the cursor; the area under the pointer changes nothing here.
void WalkNavigationPane::Cursor(ScreenPoint, std::int32_t) {}

void SetWalkPaneTargets(WalkNavigationPane& pane, WalkViewWindow* window, PathObserver* observer) {
  pane.walkWindow = window;
  pane.observer = observer;
  if (pane.walkMenu != nullptr) SetWalkMenuWindow(*pane.walkMenu, window);
}

void SetWalkPaneFullScreen(WalkNavigationPane& pane, std::int32_t value) {
  pane.fullScreen = value;
  // The menu's "Full Screen" follows the window, whoever switched it (and a
  // refused switch leaves it as the window is).
  if (pane.walkMenu == nullptr) return;
  pane.walkMenu->fullScreenState = value != 0 ? 1 : 0;
  MenuCheckItem(*pane.walkMenu, kWalkItemFullScreen, value != 0);
}

std::int16_t SetWalkPaneAspect(WalkNavigationPane& pane, std::int16_t width, std::int16_t height) {
  if (width < 1 || height < 1) width = height = 0;
  if (width == pane.aspectWidth && height == pane.aspectHeight) return 0;
  pane.aspectWidth = width;
  pane.aspectHeight = height;
  LayoutWalkPane(pane);
  return 1;
}

void SetWalkPaneOptions(WalkNavigationPane& pane, std::uint16_t word) { pane.navOptions = word; }

std::uint16_t WalkPaneOption(const WalkNavigationPane& pane, std::uint16_t mask) {
  return static_cast<std::uint16_t>(pane.navOptions & mask);
}

std::int16_t MoveSpeed(std::int16_t cells) { return Speed(cells, 1); }
std::int16_t TurnSpeed(std::int16_t cells) { return Speed(cells, -1); }

void LayoutWalkPane(WalkNavigationPane& pane) {
  const ScreenRect bounds{0, 0, Short(pane.content.right - pane.content.left),
                          Short(pane.content.bottom - pane.content.top)};
  const ScreenPoint c = pane.centre;
  pane.cellWidth = Short(c.x / kCellsAcross < 1 ? 1 : c.x / kCellsAcross);
  pane.cellHeight = Short(-c.y / kCellsUp > -1 ? -1 : -c.y / kCellsUp);
  pane.frameRect = bounds;
  pane.barRectA = pane.barRectB = ScreenRect{};
  const std::int32_t w = pane.aspectWidth, h = pane.aspectHeight;
  if (w != 0 && h != 0) {
    const std::int32_t a = w * bounds.bottom;
    const std::int32_t b = h * bounds.right;
    pane.barRectA = pane.barRectB = bounds;
    if (a < b) {
      const std::int32_t f = (a + h / 2) / h;
      pane.frameRect.left = Short(c.x - f / 2);
      pane.frameRect.right = Short(pane.frameRect.left + f);
      pane.barRectA.right = pane.frameRect.left;
      pane.barRectB.left = pane.frameRect.right;
    } else {
      const std::int32_t f = (b + w / 2) / w;
      pane.frameRect.top = Short(c.y - f / 2);
      pane.frameRect.bottom = Short(pane.frameRect.top + f);
      pane.barRectA.bottom = pane.frameRect.top;
      pane.barRectB.top = pane.frameRect.bottom;
    }
  }
  if (pane.observer != nullptr)
    SetObserverViewSize(*pane.observer, Short(pane.frameRect.right - c.x), Short(pane.frameRect.bottom - c.y));
}

void StepWalkObserver(WalkNavigationPane& pane, ScreenPoint point, std::int32_t mouseFlags, bool inside) {
  const bool wasWalking = pane.walking;
  pane.walking = false;
  if (!inside || pane.observer == nullptr) return;
  SetCursorShape(kNavigationCursor);
  const bool held = (mouseFlags & kMouseButtonHeld) != 0;
  if ((pane.navOptions & kWalkButtonDown) ? !held : held) return;
  const std::uint32_t now = w16::GetTickCount();
  // A walk without a press starts at its first step, which goes nowhere.
  const std::uint32_t elapsed = wasWalking ? std::min(now - pane.lastStepTick, kMaxStepMs) : 0;
  pane.walking = true;
  pane.lastStepTick = now;
  const auto cx = Short((point.x - pane.centre.x) / pane.cellWidth);
  const auto cy = Short((point.y - pane.centre.y) / pane.cellHeight);
  std::int16_t forward = 0, sideways = 0, rise = 0, heading = 0, pitch = 0, roll = 0;
  if (mouseFlags & kMouseRight) {
    sideways = MoveSpeed(cx);
    rise = MoveSpeed(cy);
  } else if (mouseFlags & kMouseMiddle) {
    pitch = TurnSpeed(cy);
    roll = TurnSpeed(cx);
  } else {
    forward = MoveSpeed(cy);
    heading = Short(-TurnSpeed(cx));
  }
  // Amounts per tenth of a second, for the time this step stands for.
  const auto scaled = [elapsed](std::int16_t perPace) {
    return static_cast<Fixed>(static_cast<std::int64_t>(perPace) * FixedOne * elapsed / kPaceMs);
  };
  pane.observer->StepObserver(FixedVector3{scaled(forward), scaled(sideways), scaled(rise)},
                              FixedVector3{scaled(heading), scaled(pitch), scaled(roll)},
                              (pane.navOptions & kWalkCollisions) != 0);
  Tell(pane, kMessageView, kCodeObserverMoved);
}

void DrawWalkPane(WalkNavigationPane& pane, std::int16_t kind) {
  if (pane.observer == nullptr) return;
  pane.Lock();
  TextureManager* textures = TheTextureManager();
  if (textures != nullptr) AcquireTexturePixels(*textures);
  // Printing and pictures draw into the port the pane is redirected to.
  GraphicsPort* port = pane.redirect != nullptr ? pane.redirect : static_cast<GraphicsPort*>(BackBuffer());
  if (port != nullptr) {
    if (kind == kDrawPrinting) {
      PrintFrame(pane, *port);
    } else if (kind == kDrawPicture) {
      RenderWalkFrame(*pane.observer, *port, 0);
    } else {
      RenderWalkFrame(*pane.observer, *port, ApplicationStarted() ? 1 : 0);
      ScreenRect copy = pane.frameRect;
      const bool frameOnly =
          kind == kDrawRedraw && pane.lastDrawKind == kDrawRedraw && !(pane.navOptions & kWalkVelocityGrid);
      if (!frameOnly) {
        SetForeColor(kBlackColor);
        PaintRect(pane.barRectA);
        PaintRect(pane.barRectB);
        copy = pane.content;
      }
      if (pane.navOptions & kWalkCrossHair) DrawCrossHair(pane.centre);
      if (pane.navOptions & kWalkVelocityGrid) DrawVelocityGrid(pane);
      PaneDrawFromOffscreen(pane, copy);
    }
  }
  if (textures != nullptr) ReleaseTexturePixels(*textures);
  pane.Unlock();
  pane.lastDrawKind = kind;
}

std::int16_t WalkPaneKey(WalkNavigationPane& pane, std::uint16_t key, std::int32_t flags) {
  if ((flags & kMouseButtonHeld) || pane.fullScreen == 0 || pane.walkMenu == nullptr) return 0;
  if (key == w16::VK_SPACE) {
    w16::POINT at{};
    w16::GetCursorPos(&at);
    w16::ScreenToClient(pane.childWindow, &at);
    const std::int16_t item = PopUpMenuAt(*pane.walkMenu, pane, {Short(at.x), Short(at.y)});
    if (item != 0) WalkMenuCommand(*pane.walkMenu, item, flags);
    PaneRedraw(pane, kDrawRedraw);
    return 1;
  }
  if (key == w16::VK_ESCAPE) {
    WalkMenuCommand(*pane.walkMenu, kWalkItemFullScreen, kEscapeModifiers);
    return 1;
  }
  return 0;
}

std::int32_t WalkPaneDoCommand(WalkNavigationPane& pane, std::int32_t code) {
  PathObserver* observer = pane.observer;
  switch (code) {
    case kCommandLevel:
      if (observer != nullptr) observer->LevelObserver();
      Tell(pane, kMessageOrientation, kCodeObserverMoved);
      return 1;
    case kCommandLighting:
      Tell(pane, kMessageSubject, kCodeLightingEditor);
      return 1;
    case kCommandPrint:
      if (PrinterPort* printer = PrinterOf(pane)) {
        PanePrintInto(pane, *printer);
        LayoutWalkPane(pane);  // back from the page's layout
      }
      return 1;
    case kCommandGoHome:
      if (const auto* defaults = RecordOf<ModelDefaultsPrefs>(pane, kPrefModelDefaults); defaults && observer)
        MoveObserverTo(*observer, defaults->observerHome, FixedVector3{});
      Tell(pane, kMessageView, kCodeObserverMoved);
      return 1;
    case kCommandSetHome:
      if (auto* defaults = RecordOf<ModelDefaultsPrefs>(pane, kPrefModelDefaults); defaults && observer) {
        FixedVector3 angles{};
        ObserverPlacementRadians(*observer, defaults->observerHome, angles);
      }
      return 1;
    default:
      return 0;
  }
}

std::int16_t WalkPaneSnapshot(WalkNavigationPane& pane, Stream& target, std::int16_t format) {
  if (format != kSnapshotBmp) return 0;
  const auto* settings = RecordOf<ExportSettingsRecord>(pane, kPrefTransfer);
  if (settings == nullptr || gSnapshotWriter == nullptr || pane.observer == nullptr) return -1;
  const ShortSize size = SnapshotSize(pane, *settings);
  // A frame of no size would still get a bitmap (of one mono pixel).
  if (size.width < 1 || size.height < 1) return -1;
  auto* source = new (std::nothrow) Q_Offscreen;
  if (source == nullptr) return -1;
  if (OffscreenCreate(*source, {0, 0, size.width, size.height}, kDepthFromPort, nullptr, nullptr) != 0) {
    delete source;
    return -1;
  }
  source->kind = kPortPicture;
  const std::int16_t result = gSnapshotWriter(pane, *source, target, *settings);
  delete source;
  LayoutWalkPane(pane);  // back from the picture's layout
  return result;
}

void SetSnapshotImageWriter(SnapshotImageWriter writer) { gSnapshotWriter = writer; }
SnapshotImageWriter InstalledSnapshotImageWriter() { return gSnapshotWriter; }

}  // namespace qc
