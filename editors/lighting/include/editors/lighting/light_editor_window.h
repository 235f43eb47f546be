// The lighting editor: the lights of one object, its subject, edited on a
// working copy that lights a preview cube of the editor's own, and copied
// onto the subject only when applied. Its window shows the preview; while
// it is active the document's Tools window shows its subject button, the
// colour swatch, the light list and the axis buttons. Nothing of it goes
// through the undo group.
#pragma once

#include <cstdint>

#include "documents/window_content.h"
#include "framework/button_list.h"
#include "framework/pane.h"

namespace qc {

class ColorSwatchPane;
class LightListPane;
class LightOrientationPane;
class ModelObject;
class PopUpItemList;
class ToggleButtonGroup;

// The shared panes the editor asks its document for.
inline constexpr std::int16_t kLightSubjectPaneKind = 25;
inline constexpr std::int16_t kLightSwatchPaneKind = 7;
inline constexpr std::int16_t kLightButtonPaneKind = 4;
inline constexpr std::int16_t kLightAxisButtonsKind = 12;
inline constexpr std::int16_t kLightSubjectPaneHeight = 20;
inline constexpr std::int16_t kLightSwatchHeight = 15;

inline constexpr const char* kLightEditorTitle = "Light";
inline constexpr const char* kApplyLightsQuestion = "Apply changes to Lighting Model?";

class LightEditorWindow : public WindowContent {
 public:
  // InitLightEditorWindow: the orientation pane, the shared panes, no light
  // selected.
  void Init(Document* owner) override;
  // DeleteLightEditorWindow: asks whether to apply what is pending (the
  // window closes either way), then lets every shared pane go.
  void Destroy() override;
  // SetLightEditorPending: the editor alone is marked, not the document.
  void SetModified(std::int16_t flag) override;
  // LightEditorWindowEvent.
  void ChangeState(std::int16_t code) override;
  // LightEditorCreatePane: kinds 25, 7, 24, 4 and 12.
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override;
  // LightEditorPaneRect.
  void PaneRect(ScreenRect* rect, std::int16_t kind) override;
  // LightEditorWindowFor: 50 and 1011.
  Window* WindowForKind(std::int16_t kind) override;
  // IsLightEditorSubject.
  std::int16_t ShowsObject(ModelObject* object) override;
  // LightEditorNotify: the panes' notifications.
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // The document's broadcast changes nothing here.
  void Notify(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override;
  // 1 while a light row is selected, so that the Edit menu offers the
  // light list's commands.
  std::int16_t SelectionCount() override;

  LightOrientationPane* orientationPane = nullptr;  // the editor's until its window takes it
  class LightSubjectPane* subjectPane = nullptr;    // the document's shared panes
  ColorSwatchPane* colorSwatch = nullptr;
  LightListPane* lightList = nullptr;
  ToggleButtonGroup* axisButtons = nullptr;
  PopUpItemList* buttonPane = nullptr;
  ModelObject* subject = nullptr;  // not owned
  std::int16_t pending = 0;
  std::int16_t selectedIndex = -1;

 protected:
  ~LightEditorWindow() override = default;

 private:
  bool paneInWindow_ = false;  // from then on the window destroys the pane
};

// The window factory's call, before the init.
void SetLightEditorSubject(LightEditorWindow& editor, ModelObject* object);
// The maker of content kind 50: an editor of the subject's lights.
WindowContent* MakeLightEditorWindow(ModelObject* model, void* subject);
// The working copy: loaded from the subject, applied to it.
void LoadLightEditorCopy(LightEditorWindow& editor);
void ApplyLightEditorCopy(LightEditorWindow& editor);
// An Edit command posted to the editor's window goes to the light list
// while the list shows the editor's lights; 0 when it is not the list's.
std::int32_t LightEditorEditCommand(WindowContent* editor, std::int32_t code, std::int32_t extra);
// The orientation pane, going: what is pending is asked about while the
// working copy is still there, and the shared panes let the copy go.
void LightEditorOrientationGone(WindowContent& editor, const LightOrientationPane& pane);

// The "Subject" button above the swatch: pressed, the subject is edited.
class LightSubjectPane : public Pane {
 public:
  // InitLightSubjectPane: the button look and the "Subject" text.
  void Init(std::uint16_t paneFlags) override;
  // DrawLightSubjectPane: a pop-up button, pressed while selected.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The owner's rectangle for kind 25.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  // The click sound, and the owner hears (10, -1).
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  // The arrow.
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;

  WindowContent* owner = nullptr;
  ItemList buttonLook;  // one record of the blank glyph
  std::int16_t selected = 1;
};

void SetSubjectPaneOwner(LightSubjectPane& pane, WindowContent* editor);
// Draws the pane again when the flag changes.
void SetSubjectSelected(LightSubjectPane& pane, std::int16_t flag);

}  // namespace qc
