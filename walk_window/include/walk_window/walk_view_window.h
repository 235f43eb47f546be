// The walk window: the content of a window in which the user walks through
// the model. It owns the navigation pane that renders and steers the frame,
// keeps the palette panes its document lends it (record buttons with their
// pop-up, colour swatch, orientation preview, lens), the Record / Play /
// Stop state, applies the navigation and rendering preferences to the walk
// observer and turns the document's notifications into redraws.
#pragma once

#include <cstdint>
#include <iterator>

#include "documents/window_content.h"
#include "framework/fixed.h"

namespace qc {

class ColorSwatchPane;
class LensPane;
class ModelDocument;
class OrientationPreview;
class PopUpItemList;
class ToolButtonGroup;
class WalkNavigationPane;

// The panes a walk window asks its document for, and makes itself.
inline constexpr std::int16_t kPaneKindRecordPopUp = 4, kPaneKindSwatch = 7, kPaneKindOrientation = 20,
                              kPaneKindLens = 21, kPaneKindRecordButtons = 22, kPaneKindWalkNavigation = 31;
// The document's floating palette, which shows the palette panes.
inline constexpr std::int16_t kKindFloatingPalette = 1011;
// Record modes.
inline constexpr std::int16_t kWalkRecording = 1, kWalkPlaying = 2, kWalkStopped = 4;

class WalkViewWindow : public WindowContent {
 public:
  // Stopped; the navigation pane made, the palette panes asked of the
  // document (which keeps one of each kind).
  void Init(Document* owner) override;
  // The navigation pane goes with its window; the palette panes are the
  // document's.
  void Destroy() override;
  // Every event but 2 gives the palette panes this window as their target;
  // 3 puts the navigation pane into the window and titles it, 7 puts the
  // palette panes into the floating palette.
  void ChangeState(std::int16_t code) override;
  // The panes of the kinds above, and the record buttons (kind 22) that
  // the pop-up shows while this window is active; any other kind, none.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // The palette panes in a column.
  void PaneRect(ScreenRect* rect, std::int16_t kind) override;
  // 49 and 52: the navigation pane's window (else the document's answer);
  // 1011: the document's floating palette; other kinds none.
  Window* WindowForKind(std::int16_t kind) override;
  // Messages from the window's panes: handled, or passed to the document.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // The document's broadcast: redraws, and preferences applied again.
  void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // The navigation, rendering and unit records, when changed (always with
  // force), applied to the observer and the navigation pane.
  void ApplyPreferences(PreferenceSet* preferences, std::int16_t force) override;
  // The walk view as a picture: the navigation pane's snapshot for the
  // picture formats, 0 for the formats that write nothing, else -1.
  [[nodiscard]] std::int16_t Snapshot(Stream& target, std::int16_t format) override;
  // "Walk View", whatever the text.
  void SetTitle(const char* text) override;
  // Given before the window is initialised and again when the window,
  // already open, is brought to the front.
  void SetWalkObserver(PathObserver* walkObserver) override;
  void PlaceWalkObserver(const FixedVector3& position, const FixedVector3& angles) override;
  // The palette pane of that kind as the document lent it, or none.
  Pane* PalettePane(std::int16_t kind) const;

  ModelObject* subject = nullptr;        // the model root, taken when the palette panes are placed
  WalkNavigationPane* walkPane = nullptr;  // owned until its window takes it
  PathObserver* observer = nullptr;      // the document's
  PopUpItemList* buttonPopUp = nullptr;  // palette panes: the document's
  ColorSwatchPane* swatchPane = nullptr;
  OrientationPreview* orientationPane = nullptr;  // made by the installed maker
  LensPane* lensPane = nullptr;
  ToolButtonGroup* recordButtons = nullptr;
  std::int16_t recordMode = kWalkStopped;

 protected:
  ~WalkViewWindow() override = default;

 private:
  // The panes of kinds 4, 7, 20 and 21 as the document lent them: they go
  // into the floating palette and leave it with this window.
  static constexpr std::int16_t kPalettePaneKinds[] = {kPaneKindRecordPopUp, kPaneKindSwatch, kPaneKindOrientation,
                                                       kPaneKindLens};
  // The observer's roll, pitch and heading in the orientation preview.
  void ShowObserverAngles();
  // An immediate draw of the navigation pane.
  void RedrawWalkPane();
  void ShowPalettePanes();
  void TakePalettePanesBack();

  Pane* palettePanes_[std::size(kPalettePaneKinds)] = {};
  // Set once a window holds the navigation pane: from then on the window
  // destroys it, possibly before this content.
  bool paneInWindow_ = false;
};

// The maker the program installs with SetWalkWindowMaker.
WindowContent* MakeWalkViewWindow();
// Places the observer at the position and angles (1/256 turn), each rounded
// to the nearest whole value, halves up, within 16 bits.
void PlaceWalkObserver(WalkViewWindow& window, const FixedVector3& position, const FixedVector3& angles);
// The observer's options from the rendering record and the navigation
// pane's from the navigation record, changed or not.
void ApplyRenderPrefsToWalkView(WalkViewWindow& window);
std::int16_t WalkRecordMode(const WalkViewWindow& window);
// Record (1), play (2, back to stopped when playback ends) or stop (4).
void SetWalkRecordMode(WalkViewWindow& window, std::int16_t mode);
// Asks the document to switch the window to or from full screen.
void SetWalkFullScreen(WalkViewWindow& window, std::int16_t on);
// The window's supervisor as a model document, or none.
ModelDocument* WalkViewDocument(const WalkViewWindow& window);

}  // namespace qc
