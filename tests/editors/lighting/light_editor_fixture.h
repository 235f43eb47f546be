// A lighting editor in the stand-in frame: the document it asks for its
// shared panes, its window and the Tools window, and a subject in a model
// of its own.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../walk_window/palette_fixture.h"
#include "../tumble/preview_fixture.h"
#include "editing/tool_palettes.h"
#include "editors/lighting/light_editor_window.h"
#include "editors/lighting/light_list_pane.h"
#include "editors/lighting/light_orientation_pane.h"
#include "framework/dialog_item.h"
#include "framework/dynamic_array.h"
#include "geometry/fixed_matrix.h"
#include "framework/item_list.h"
#include "framework/pop_up_item_list.h"
#include "framework/program_clipboard.h"
#include "framework/stream.h"
#include "framework/window.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/records/preference_set.h"
#include "walk_window/color_swatch_pane.h"
#include "w16test/input_script.h"
#include "w16test/running.h"
#include "w16test/windows.h"

namespace qc::testing {

// The document as the editor sees it: one shared object per pane kind, a
// window per editor, one Tools window, and the notifications passed on.
class EditorsDocument : public WindowContent {
 public:
  Streamable* CreatePane(WindowContent* requester, std::int16_t kind) override {
    if (kind == 1) return nullptr;  // the Tools window is ready
    if (auto found = shared.find(kind); found != shared.end()) return found->second;
    Streamable* made = requester->CreatePane(requester, kind);
    if (made != nullptr) shared[kind] = made;
    return made;
  }
  Window* WindowForKind(std::int16_t kind) override {
    if (kind == 1011) {
      if (tools == nullptr) tools = WindowTest_MakeWindow({420, 10, 520, 300});
      return tools;
    }
    if (kind != kKindLightingEditor) return nullptr;
    Window* window = WindowTest_MakeWindow({10, 10, 310, 250});
    editorWindows.push_back(window);
    return window;
  }
  void Message(Streamable*, std::int16_t kind, std::int16_t code, std::int16_t) override {
    passedOn.push_back({kind, code});
  }
  PreferenceSet* PreferenceSetOf() override { return &preferences; }

  static Window* WindowTest_MakeWindow(ScreenRect client) {
    auto* window = new Window();
    WindowCreate(*window, client, "Window", {50, 50}, {600, 440}, {0, 0}, kDocumentWindowStyle, kCloseDestroys);
    WindowShow(*window);
    return window;
  }
  // The shared panes as a document frees them: the pop-up lets its buttons
  // go first, the panes in a window go with it.
  void Release() {
    auto* popUp = dynamic_cast<PopUpItemList*>(shared[kLightButtonPaneKind]);
    if (popUp != nullptr) ItemListSetOwner(*popUp, nullptr);
    delete dynamic_cast<ToggleButtonGroup*>(shared[kLightAxisButtonsKind]);
    for (const std::int16_t kind : {kLightSubjectPaneKind, kLightSwatchPaneKind, kLightListPaneKind, kLightButtonPaneKind}) {
      auto* pane = dynamic_cast<Pane*>(shared[kind]);
      if (pane != nullptr && pane->window == nullptr) pane->Destroy();
    }
    if (tools != nullptr) WindowDestroy(tools);
    shared.clear();
  }

  std::map<std::int16_t, Streamable*> shared;
  Window* tools = nullptr;
  std::vector<Window*> editorWindows;
  std::vector<std::pair<std::int16_t, std::int16_t>> passedOn;
  PreferenceSet preferences;
};

using EditorsDocumentPtr = std::unique_ptr<EditorsDocument, ContentEnder>;

// A model of its own: a room under the root, with the root's lights.
struct SubjectModel {
  SubjectModel() {
    EXPECT_EQ(holder.InitModelRootHolder(), 0);
    room = holder.NewRootObject();
    room->Init(&holder);
    // A box: an object of no kind joins no container.
    DynamicArray outline(0, sizeof(FixedPoint), 4);
    for (const FixedPoint& p : {FixedPoint{0, 0}, {0, 10 * FixedOne}, {10 * FixedOne, 10 * FixedOne}, {10 * FixedOne, 0}})
      EXPECT_GE(outline.ArrayAppend(&p), 0);
    EXPECT_EQ(MakePrism(*room, static_cast<std::uint8_t>(AxisZ), kFormPlain, outline, 10 * FixedOne, 0), 0);
    EXPECT_EQ(InsertIntoContainer(*holder.Root(), *room), 0);
    EXPECT_EQ(room->container, holder.Root());
  }
  ModelRootHolder holder{nullptr};
  ModelObject* room = nullptr;
};

// The preview's faces are filled through the Region module.
class LightEditorTest : public RegionModuleFirst, public PalettePaneTest {
 protected:
  void SetUp() override {
    PalettePaneTest::SetUp();
    document_.reset(new EditorsDocument);
    document_->Init(nullptr);
    ASSERT_EQ(MakePreferenceSet(document_->preferences), 0);
    SetProgramClipboard(&clipboard_);
  }
  void TearDown() override {
    for (LightEditorWindow* editor : std::vector<LightEditorWindow*>(open_)) Close(editor);
    document_->Release();
    document_.reset();
    SetProgramClipboard(nullptr);
    PalettePaneTest::TearDown();
  }

  // Opened as the factory opens it, and made active.
  LightEditorWindow* Open(ModelObject* subject) {
    auto* editor = static_cast<LightEditorWindow*>(MakeLightEditorWindow(nullptr, subject));
    SetSupervisor(*editor, document_.get());
    WindowContentSetKind(*editor, kKindLightingEditor);
    editor->Init(nullptr);
    editor->ChangeState(kStateJustMade);
    editor->ChangeState(kStateActivatedOtherKind);
    open_.push_back(editor);
    w16::testing::Pump();
    return editor;
  }
  // Closed as the user closes it: the window goes with its panes, then the
  // content. The question, if asked, gets the answer (its button's id).
  std::vector<std::string> Close(LightEditorWindow* editor, int answer = kCancelId) {
    std::vector<std::string> asked;
    w16::testing::WhenIdle([&asked, answer] {
      const w16::HWND dialog = w16::testing::FindTopLevel(kWindoidClass);
      if (w16::IsNull(dialog)) return;
      Window* window = WindowFromHandle(dialog);
      Pane* pane = window != nullptr ? WindowPaneAt(*window, 0) : nullptr;
      for (std::int32_t i = 0; pane != nullptr && pane->items != nullptr && i < pane->items->ArrayCount(); ++i)
        if (auto* text = dynamic_cast<StaticTextItem*>(ItemListAt(*pane->items, i))) asked.push_back(text->text);
      const w16::HWND button = w16::testing::FindChild(dialog, static_cast<w16::WORD>(answer));
      ASSERT_FALSE(w16::IsNull(button));
      w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(answer),
                       w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
    });
    Window* window = editor->WindowForKind(kKindLightingEditor);
    if (window != nullptr) WindowDestroy(window);
    editor->Destroy();
    w16::testing::Pump();
    std::erase(open_, editor);
    return asked;
  }
  LightListPane& List() { return *dynamic_cast<LightListPane*>(document_->shared[kLightListPaneKind]); }
  Stream& Clipboard() { return clipboard_; }

  static constexpr int kApplyId = kDefaultControlId;
  static constexpr int kCancelId = w16::IDCANCEL;

  EditorsDocumentPtr document_;
  std::vector<LightEditorWindow*> open_;
  Stream clipboard_{kStreamWrite};
};

// A light of that kind and colour.
inline std::unique_ptr<Light> MakeLight(ShortVector3 direction, RGBColor color = {0x8000, 0x8000, 0x8000}) {
  auto light = std::make_unique<Light>();
  light->direction = direction;
  light->color = color;
  return light;
}

// The object's own lights as the model file stores them.
inline std::vector<std::uint8_t> LightBytes(ModelObject& object) {
  Stream stream(kStreamWrite);
  if (object.lights != nullptr) {
    EXPECT_EQ(object.lights->Transfer(stream), 0);
  }
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  return bytes;
}

}  // namespace qc::testing
