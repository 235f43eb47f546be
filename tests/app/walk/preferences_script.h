// Helpers of the tests that drive the preferences dialog in the whole
// program: the dialog once it waits, the save question answered, the front
// model's preferences and its Top View.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../documents/program_script.h"
#include "app/program_documents.h"
#include "documents/model_document.h"
#include "editing/editor_document.h"
#include "editing/view_window.h"
#include "framework/message_loop.h"
#include "geometry/view_geometry.h"
#include "settings/preference_pages.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"

namespace qc {

inline PreferencesDialog* WaitingPreferences() {
  Window* window = WindowFromHandle(w16::testing::FindTopLevel(kWindoidClass, "Preferences"));
  return window ? dynamic_cast<PreferencesDialog*>(WindowPaneAt(*window, 0)) : nullptr;
}

// Runs `inside` once the dialog waits; the program may be idle before the
// command opens it.
inline void WhenPreferencesWait(const std::function<void(PreferencesDialog&)>& inside, bool* ran, int tries = 100) {
  w16::testing::WhenIdle([inside, ran, tries] {
    PreferencesDialog* dialog = WaitingPreferences();
    if (dialog == nullptr) {
      ASSERT_GT(tries, 0) << w16::testing::DescribeWindows();
      WhenPreferencesWait(inside, ran, tries - 1);
      return;
    }
    *ran = true;
    inside(*dialog);
  });
}

// Answers "&No" to the question once it waits.
inline void AnswerNoWhenAsked(int* asked, int tries = 100) {
  w16::testing::WhenIdle([asked, tries] {
    const w16::HWND no =
        w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(w16::IDNO));
    if (w16::IsNull(no)) {
      ASSERT_GT(tries, 0) << w16::testing::DescribeWindows();
      AnswerNoWhenAsked(asked, tries - 1);
      return;
    }
    ++*asked;
    w16::SendMessage(w16::GetParent(no), w16::WM_COMMAND, static_cast<w16::WPARAM>(w16::IDNO),
                     w16::MAKELONG(w16::HandleWord(no), w16::BN_CLICKED));
  });
}

// Opens the dialog by `open` (the Edit menu unless told otherwise) and runs
// `inside` once it waits; the dialog has ended when this returns.
inline void WithPreferences(const std::function<void(PreferencesDialog&)>& inside,
                            const std::function<void()>& open = [] {
                              w16::testing::ChooseFromMenuBar("Edit/Preferences...");
                            }) {
  bool ran = false;
  WhenPreferencesWait(inside, &ran);
  open();
  w16::testing::Pump();
  EXPECT_TRUE(ran);
  EXPECT_EQ(WaitingPreferences(), nullptr) << "the dialog ended";
}

inline void ShowPage(PreferencesDialog& dialog, std::int16_t page) {
  SetPreferencesPage(dialog, page);
  PaneRedraw(dialog, kDrawFirst);
}

inline PreferenceSet& FrontPreferences() { return *FrontModel()->content->PreferenceSetOf(); }

inline EditorDocument* FrontEditor() {
  ModelFileDocument* frame = FrontModel();
  return frame != nullptr ? dynamic_cast<EditorDocument*>(frame->content) : nullptr;
}

// The front model's Top View, null without one.
inline ViewWindow* FrontTopView() {
  EditorDocument* document = FrontEditor();
  if (document == nullptr) return nullptr;
  for (std::int32_t i = 0; i < ArrayCountOf(document->windows); ++i)
    if (auto* view = dynamic_cast<ViewWindow*>(PointerAt<WindowContent>(document->windows, i));
        view != nullptr && ViewType(*view->viewGeometry) == kViewTop)
      return view;
  return nullptr;
}

}  // namespace qc
