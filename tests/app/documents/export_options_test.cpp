// The DXF options run on the sample model open in the program, as a user
// would: the import's boxes clicked off and on, the export's surface type
// and line termination chosen and kept through Save and reopening, and
// Cancel storing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "documents/model_document.h"
#include "model/records/preference_set.h"
#include "program_script.h"
#include "settings/export_options.h"
#include "walk_window/walk_view_window.h"
#include "w16/controls.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

ExportSettingsRecord& Settings() { return *FrontModel()->content->preferences->snapshot; }

void ClickControl(ControlItem* item) {
  ASSERT_NE(item, nullptr);
  w16::testing::MoveTo(item->window, 5, 5);
  w16::testing::Click();
}

void ClickButton(int id) {
  const w16::HWND button = w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(id));
  ASSERT_FALSE(w16::IsNull(button));
  w16::testing::MoveTo(button, 5, 5);
  w16::testing::Click();
}

// The options of the format on the front model, with `whileShown` as the user.
std::int16_t RunOptions(std::int16_t format, std::int16_t mode, std::function<void(FormatOptionsDialog&)> whileShown) {
  auto* host = new FormatOptionsHost();
  w16::testing::WhenIdle([host, whileShown] {
    ASSERT_TRUE(host->content);
    whileShown(*host->content);
  });
  return BuildFormatOptionList(host, Settings(), nullptr, format, mode);
}

class ExportOptionsProgramTest : public ModelFilesTest {
 protected:
  void SetUp() override { SetWalkWindowMaker(&MakeWalkViewWindow); }
  void TearDown() override {
    SetWalkWindowMaker(nullptr);
    ModelFilesTest::TearDown();
  }
};

TEST_F(ExportOptionsProgramTest, TheDxfOptionsOfTheSampleAreStoredSavedAndReadBack) {
  const std::string model = Path("SAMPLE.CRV");
  std::filesystem::copy_file(SAMPLE_MODEL, model);
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([] {
      ASSERT_NE(FrontModel(), nullptr);
      Settings().dxfImportFlags = 15;
      EXPECT_EQ(RunOptions(kFormatDxf3D, 0,
                           [](FormatOptionsDialog& content) {
                             auto& d = dynamic_cast<DxfImportOptionsDialog&>(content);
                             for (CheckBoxItem* box : d.boxes) ClickControl(box);
                             w16::testing::WhenIdle([&d] {
                               for (CheckBoxItem* box : d.boxes) EXPECT_EQ(box->GetValue(), 0);
                               for (CheckBoxItem* box : d.boxes) ClickControl(box);
                               w16::testing::WhenIdle([] { ClickButton(w16::IDOK); });
                             });
                           }),
                1);
      EXPECT_EQ(Settings().dxfImportFlags, 15);
      EXPECT_EQ(RunOptions(kFormatDxf3D, kDxf3DExportMode,
                           [](FormatOptionsDialog& content) {
                             auto& d = dynamic_cast<Dxf3DOptionsDialog&>(content);
                             ClickControl(d.faceRadio);
                             ClickControl(d.unixRadio);
                             w16::testing::WhenIdle([] { ClickButton(w16::IDOK); });
                           }),
                1);
      EXPECT_EQ(Settings().dxfSurfaceType, 1);
      EXPECT_EQ(Settings().lineTermination, 3);
      // Changed again, then cancelled.
      EXPECT_EQ(RunOptions(kFormatDxf3D, kDxf3DExportMode,
                           [](FormatOptionsDialog& content) {
                             auto& d = dynamic_cast<Dxf3DOptionsDialog&>(content);
                             ClickControl(d.polylineRadio);
                             ClickControl(d.macintoshRadio);
                             w16::testing::WhenIdle([] { ClickButton(w16::IDCANCEL); });
                           }),
                0);
      EXPECT_EQ(Settings().dxfSurfaceType, 1);
      EXPECT_EQ(Settings().lineTermination, 3);
      // The options are no change of the model: Save writes them with one.
      EXPECT_EQ(FrontModel()->HasUnsavedChanges(), 0);
      FrontModel()->content->SetModified(1);
      EXPECT_EQ(FrontModel()->Write(kWriteSave), 0);
      // Only now: the session's end would close the model under the dialogs.
      w16::testing::QuitRequest();
    });
    ASSERT_EQ(w16::testing::RunProgram({model}), 0);
  }
  EXPECT_NE(ReadWholeFile(model), ReadWholeFile(SAMPLE_MODEL));
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([] {
      ASSERT_NE(FrontModel(), nullptr);
      EXPECT_EQ(Settings().dxfSurfaceType, 1);
      EXPECT_EQ(Settings().lineTermination, 3);
      EXPECT_EQ(Settings().dxfImportFlags, 15);
    });
    w16::testing::QuitRequest();
    ASSERT_EQ(w16::testing::RunProgram({model}), 0);
  }
}

}  // namespace
}  // namespace qc
