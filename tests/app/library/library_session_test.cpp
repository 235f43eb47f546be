// A new user's object library, with the whole program in the headless
// harness: a chair on the clipboard (as the plan views' Copy will put it
// there), File > Library... names a new library, which is made empty and
// opens beside the model; the chair pasted in, shown on its own preview and
// renamed; a second paste before it and its delete; the library closed and
// opened again from the command line with the same rows; Copy of an item
// takes its bytes back to the clipboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../documents/program_script.h"
#include "library_bytes.h"
#include "app/document_menus.h"
#include "app/library_file_document.h"
#include "app/program_modules.h"
#include "framework/program_clipboard.h"
#include "editors/library_document.h"
#include "editors/library_window.h"
#include "framework/application.h"
#include "framework/four_char_code.h"
#include "framework/menu.h"
#include "framework/message_loop.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "model/edits/editable_object.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_tree_chunks.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "geometry/scale_factor.h"
#include "render/path_observer.h"
#include "walk_window/walk_navigation_pane.h"
#include "w16test/dialogs.h"
#include "w16test/input_script.h"
#include "w16test/menus.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace w16 {
// The program's own entry.
int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::InstallProgramModules();
  return qc::ApplicationMain(instance, previous, commandLine, show);
}
}  // namespace w16

namespace qc {
namespace {

constexpr std::int16_t kFileLibraryItem = 13;
constexpr std::uint32_t kPaste = FourCharCode("PAST"), kCopy = FourCharCode("COPY"), kClear = FourCharCode("CLER");

Bytes Written(const std::function<void(Stream&)>& write) {
  Stream stream(kStreamWrite);
  write(stream);
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  return bytes;
}

const Bytes kVersion{0x01, 0, 0, 0};

// A square feature of side 10 at (10, 10), in the units given (none: no "UNIT").
Bytes FeatureItem(double metresPerUnit) {
  SurfaceFeature* feature = NewInitializedFeature();
  DynamicArray points(0, sizeof(FixedPoint), 4);
  for (const FixedPoint& p : {FixedPoint{0, 0}, {0, test::F(10)}, {test::F(10), test::F(10)}, {test::F(10), 0}})
    EXPECT_GE(points.ArrayAppend(&p), 0);
  EXPECT_EQ(MakePolygonFeature(*feature, points, test::F(10), test::F(10)), 0);
  const Bytes payload = Written([&](Stream& stream) { EXPECT_EQ(feature->Transfer(stream), 0); });
  feature->CleanupFeature();
  Bytes body = Concat({Bytes{'F', 'E', 'A', 'T'}, Chunk("VERS", kVersion)});
  if (metresPerUnit > 0) {
    ScaleFactor units;
    SetScaleFactor(units, metresPerUnit);
    body = Concat({body, Chunk("UNIT", Written([&](Stream& stream) { EXPECT_EQ(units.Transfer(stream), 0); }))});
  }
  return Concat({body, Chunk("FEAT", payload)});
}

void FillClipboard(const Bytes& bytes) {
  Stream* clipboard = ProgramClipboard();
  ASSERT_NE(clipboard, nullptr);
  clipboard->StreamReset(kStreamWrite);
  Bytes copy = bytes;
  ASSERT_EQ(clipboard->StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
}

Bytes ClipboardBytes() {
  Stream* clipboard = ProgramClipboard();
  std::int32_t length = 0;
  EXPECT_EQ(clipboard->StreamGetLength(length), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  const std::int16_t mode = clipboard->StreamMode();
  EXPECT_EQ(clipboard->StreamSetMode(kStreamRead), 0);
  if (length > 0) {
    EXPECT_EQ(clipboard->StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  EXPECT_EQ(clipboard->StreamSetMode(mode), 0);
  return bytes;
}

LibraryFileDocument* OpenLibrary() {
  for (std::int32_t i = 0; i < OpenDocuments(); ++i)
    if (auto* library = dynamic_cast<LibraryFileDocument*>(PointerAt<Document>(GlobalDocumentList(), i)))
      return library;
  return nullptr;
}

LibraryWindow* WindowOf(LibraryFileDocument* library) {
  LibraryDocument* content = library != nullptr ? LibraryContent(*library) : nullptr;
  return content != nullptr ? content->libraryWindow : nullptr;
}

constexpr std::int16_t kEditPasteItem = 6;

// Undo, Cut, Copy, Duplicate, Paste, Delete: '1' enabled.
std::string EditPattern(const Menu& menu) {
  std::string pattern;
  for (const std::int16_t item : {1, 3, 4, 5, 6, 7})
    pattern += (MenuItemAt(menu, item)->state & kMenuItemEnabled) != 0 ? '1' : '0';
  return pattern;
}

Strings Rows(const LibraryWindow& window) {
  Strings rows;
  for (std::int32_t i = 0; i < window.itemListPane->ListItemCount(); ++i)
    rows.push_back(LibraryRowName(*LibraryRowAt(*window.itemListPane, i)));
  return rows;
}

class LibrarySessionTest : public ModelFilesTest {};

TEST_F(LibrarySessionTest, ANewUserMakesALibraryFillsItAndTakesTheChairBack) {
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string tools = Path("tools.crb");
  const Bytes chair = ChairClipboard();
  int steps = 0;  // the script's steps that ran
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([&] {
      ++steps;
      FillClipboard(chair);
      w16::testing::AnswerFileDialog(tools);
      ASSERT_NE(FrontModel(), nullptr);
      FrontModel()->fileMenu->DoCommand(kFileLibraryItem, 0);
    });
    w16::testing::WhenIdle([&] {
      ++steps;
      LibraryFileDocument* library = OpenLibrary();
      ASSERT_NE(library, nullptr);
      EXPECT_EQ(OpenDocuments(), 2) << "beside the model";
      EXPECT_EQ(ReadWholeFile(tools), (Bytes{'C', 'A', 'T', ' ', 0, 0, 0, 4, 'Q', 'C', 'L', 'P'}));
      EXPECT_STREQ(library->title, "tools.crb");
      library->fileMenu->UpdateMenu();
      EXPECT_FALSE(MenuItemAt(*library->fileMenu, kFileLibraryItem)->state & kMenuItemEnabled);

      LibraryWindow* window = WindowOf(library);
      ASSERT_NE(window, nullptr);
      EXPECT_STREQ(window->title, "");
      EXPECT_EQ(window->CanPaste(*ProgramClipboard()), 1);
      // Edit > Paste, the only edit of an empty library.
      library->editMenu->UpdateMenu();
      EXPECT_EQ(EditPattern(*library->editMenu), "000010");
      library->editMenu->DoCommand(kEditPasteItem, 0);
    });
    w16::testing::WhenIdle([&] {
      ++steps;
      LibraryFileDocument* library = OpenLibrary();
      LibraryWindow* window = WindowOf(library);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(Rows(*window), (Strings{"Object 1"}));
      library->editMenu->UpdateMenu();
      EXPECT_EQ(EditPattern(*library->editMenu), "011111");
      const PathObserver& observer = *LibraryContent(*library)->walkObserver;
      EXPECT_EQ(observer.x, 0);
      EXPECT_EQ(observer.y, -120);
      EXPECT_EQ(observer.z, 66);
      // The chair stands at the origin, on the floor level.
      ModelObject* root = LibraryContent(*library)->modelRoot;
      ASSERT_EQ(ChildCount(*root), 1);
      EXPECT_EQ(ChildAt(*root, 0)->worldBounds.min.z, 0);
      EXPECT_EQ(ChildAt(*root, 0)->localPlacement->translation.x, 0);

      SetLibraryRowName(*LibraryRowAt(*window->itemListPane, 0), "Chair");
      window->LibraryPaneNotify(kKindRowRenamed, kCodeLibraryRows);
      EXPECT_STREQ(LibraryItemName(*window->itemList->ItemAt(0)), "Chair");

      ListSelect(*window->itemListPane, 0);
      EXPECT_EQ(window->LibraryWindowCommand(kPaste, 0), 0);
      EXPECT_EQ(Rows(*window), (Strings{"Object 2", "Chair"}));
      EXPECT_EQ(window->itemListPane->selected, 0);
      EXPECT_EQ(window->LibraryWindowCommand(kClear, 0), 0);
      EXPECT_EQ(Rows(*window), (Strings{"Chair"}));
      EXPECT_EQ(DocumentCloseIfSaved(library), 1);
      ++steps;
    });
    w16::testing::WhenIdle([] { EXPECT_EQ(OpenLibrary(), nullptr); });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({house}), 0);
  }
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([&] {
      EXPECT_EQ(OpenDocuments(), 2);
      LibraryWindow* window = WindowOf(OpenLibrary());
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(Rows(*window), (Strings{"Chair"}));
      ProgramClipboard()->StreamReset(kStreamWrite);
      EXPECT_EQ(window->LibraryWindowCommand(kCopy, 0), 0);
      // The clipboard holds the chair as it was pasted, named.
      const Bytes copied = ClipboardBytes();
      EXPECT_GT(copied.size(), chair.size());
      EXPECT_EQ(Bytes(copied.begin(), copied.begin() + 4), Bytes(chair.begin(), chair.begin() + 4));
      ++steps;
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({house, tools}), 0);
  }
  EXPECT_EQ(steps, 5);
}

TEST_F(LibrarySessionTest, AFeatureLiesOnTheFloorInInchesAndAnEmptyLibraryRefusesCopyAndClear) {
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string shelf = Path("SHELF.CRB");
  // No units, inches, within a ten-thousandth of inches, feet.
  WriteBytes(shelf, LibraryOf({FeatureItem(0), FeatureItem(0.0254), FeatureItem(0.02540001), FeatureItem(0.3048)}));
  int steps = 0;
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([&] {
      LibraryFileDocument* library = OpenLibrary();
      LibraryWindow* window = WindowOf(library);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(Rows(*window), (Strings{"Object 1", "Object 2", "Object 3", "Object 4"}));
      // One window holds the column and the walk view beside it.
      ASSERT_NE(window->walkPane->window, nullptr);
      EXPECT_EQ(window->objectsPane->window, window->walkPane->window);
      EXPECT_EQ(window->itemListPane->window, window->walkPane->window);
      EXPECT_EQ(window->walkPane->frame.left - window->itemListPane->frame.left, kLibraryListWidth);
      const double scales[] = {1, 1, 1, 12};
      for (std::int32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        window->ShowLibraryItem(i);
        ASSERT_NE(window->floor, nullptr);
        Surface* top = ExistingObjectSurface(*window->floor, TotalFaceCount(*window->floor) - 1);
        ASSERT_NE(top, nullptr);
        const FaceSide side = static_cast<FaceSide>(1);
        ASSERT_EQ(SurfaceFeatureCount(*top, side), 1);
        const SurfaceFeature& feature = *SurfaceFeatureAt(*top, side, 0);
        const FixedPoint corner = ArrayAt<FixedPoint>(*feature.outline, 2);
        EXPECT_NEAR(corner.x / 65536.0, 10 * scales[i], 0.01);
        EXPECT_NEAR(feature.placement->translation.x / 65536.0, 10 * scales[i], 0.01);
      }
      // Only shapes and groups are pasted: a feature on the clipboard is not.
      FillClipboard(FeatureItem(0));
      EXPECT_EQ(window->CanPaste(*ProgramClipboard()), 0);
      EXPECT_EQ(window->LibraryWindowCommand(kPaste, 0), kLibraryCommandRefused);
      EXPECT_EQ(ReadWholeFile(Path("SHELF.CRB")).size(), LibraryOf({FeatureItem(0), FeatureItem(0.0254),
                                                                     FeatureItem(0.02540001), FeatureItem(0.3048)})
                                                            .size());
      // Full screen leaves the walk view the whole window.
      ScreenRect rect{0, 0, 400, 300};
      window->LibraryPaneRect(&rect, kPaneKindWalkNavigation);
      EXPECT_EQ(rect.left, kLibraryListWidth);
      LibraryContent(*library)->fullScreen = 1;
      rect = {0, 0, 400, 300};
      window->LibraryPaneRect(&rect, kPaneKindWalkNavigation);
      EXPECT_EQ(rect.left, 0);
      LibraryContent(*library)->fullScreen = 0;

      for (int i = 0; i < 4; ++i) EXPECT_EQ(window->LibraryWindowCommand(kClear, 0), 0);
      EXPECT_TRUE(Rows(*window).empty());
      EXPECT_EQ(ReadWholeFile(shelf), (Bytes{'C', 'A', 'T', ' ', 0, 0, 0, 4, 'Q', 'C', 'L', 'P'}));
      EXPECT_EQ(window->LibraryWindowCommand(kClear, 0), kLibraryCommandRefused);
      EXPECT_EQ(window->LibraryWindowCommand(kCopy, 0), kLibraryCommandRefused);
      EXPECT_EQ(ChildCount(*LibraryContent(*library)->modelRoot), 0) << "an empty preview";
      ++steps;
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({house, shelf}), 0);
  }
  EXPECT_EQ(steps, 1);
}

TEST_F(LibrarySessionTest, ADamagedLibraryIsRefusedWithTheLoadError) {
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string shelf = Path("BROKEN.CRB");
  // The catalog claims more than the file holds.
  WriteBytes(shelf, {'C', 'A', 'T', ' ', 0, 0, 0, 40, 'Q', 'C', 'L', 'P'});
  Strings shown;
  int steps = 0;
  {
    w16::testing::Session session;
    Answer(w16::IDOK, &shown);
    w16::testing::WhenIdle([&] {
      EXPECT_EQ(OpenLibrary(), nullptr);
      EXPECT_EQ(OpenDocuments(), 1);
      ++steps;
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({house, shelf}), 0);
  }
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(shown, (Strings{"Error in loading file \"BROKEN.CRB.\""}));
}

TEST_F(LibrarySessionTest, AReadOnlyLibraryCopiesButRefusesEdits) {
  const std::string house = Model("HOUSE.CRV", 1);
  const std::string shelf = Path("SHELF.CRB");
  const Bytes chair = ChairClipboard();
  const Bytes library = LibraryOf({Concat({Bytes{'P', 'R', 'S', 'M'}, Chunk("VERS", kVersion)})});
  WriteBytes(shelf, library);
  std::filesystem::permissions(shelf, std::filesystem::perms::owner_read);
  Strings shown;
  int steps = 0;
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([&] {
      LibraryFileDocument* document = OpenLibrary();
      LibraryWindow* window = WindowOf(document);
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->LibraryWindowCommand(kCopy, 0), 0);
      EXPECT_EQ(ClipboardBytes(), (Bytes{'P', 'R', 'S', 'M', 'V', 'E', 'R', 'S', 0, 0, 0, 4, 1, 0, 0, 0}));
      FillClipboard(chair);
      EXPECT_EQ(window->LibraryWindowCommand(kPaste, 0), 0);
      // The paste's new row went with the edit.
      EXPECT_EQ(Rows(*window), (Strings{"Object 1"}));
      EXPECT_EQ(window->itemList->ArrayCount(), 1);
      EXPECT_EQ(window->LibraryWindowCommand(kClear, 0), 0);
      EXPECT_EQ(Rows(*window), (Strings{"Object 1"}));
      EXPECT_EQ(ReadWholeFile(shelf), library);

      ++steps;
    });
    // The read-only alerts of the paste and the delete.
    Answer(w16::IDOK, &shown);
    Answer(w16::IDOK, &shown);
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({house, shelf}), 0);
  }
  std::filesystem::permissions(shelf, std::filesystem::perms::owner_all);
  EXPECT_EQ(steps, 1);
  const std::string readOnly = "\"SHELF.CRB\" is a read-only file, changes cannot be saved to it.";
  EXPECT_EQ(shown, (Strings{readOnly, readOnly}));
}

// Closing the library's window closes the library, as a model's last window
// closes the model: the file stays as it is, the model keeps its frame and
// windows, and File > Library... opens the library again with its rows.
TEST_F(LibrarySessionTest, ClosingTheLibraryWindowClosesTheLibraryAndItOpensAgain) {
  const std::string house = Model("HOUSE.CRV", 1);
  const Bytes chair = ChairClipboard();
  // Each close, as the user gives it with the library window in front.
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const Case cases[] = {
      // The close box of the (maximised) window: its system menu's Close.
      {"the close box", [] {
         w16::testing::WhenIdle([] {
           LibraryWindow* window = WindowOf(OpenLibrary());
           ASSERT_NE(window, nullptr);
           ASSERT_NE(window->walkPane->window, nullptr);
           w16::SendMessage(window->walkPane->window->handle, w16::WM_SYSCOMMAND, w16::SC_CLOSE, 0);
         });
       }},
      {"Ctrl+F4", [] { w16::testing::Chord("Ctrl+F4"); }},
      {"File > Close", [] { w16::testing::ChooseFromMenuBar("File/Close"); }},
      {"Ctrl+W", [] { w16::testing::Chord("Ctrl+W"); }},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tools = Path("tools" + std::to_string(index++) + ".crb");
    Bytes filled;
    std::int32_t modelWindows = -1;
    int steps = 0;
    w16::testing::Session session;
    w16::testing::WhenIdle([&] {
      FillClipboard(chair);
      w16::testing::AnswerFileDialog(tools);
      ASSERT_NE(FrontModel(), nullptr);
      modelWindows = ArrayCountOf(FrontModel()->windows);
      FrontModel()->fileMenu->DoCommand(kFileLibraryItem, 0);
    });
    w16::testing::WhenIdle([&] {
      LibraryWindow* window = WindowOf(OpenLibrary());
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->LibraryWindowCommand(kPaste, 0), 0);
      filled = ReadWholeFile(tools);
      ++steps;
    });
    c.close();
    w16::testing::WhenIdle([&] {
      EXPECT_EQ(OpenLibrary(), nullptr);
      ASSERT_EQ(OpenDocuments(), 1);
      ModelFileDocument* model = FrontModel();
      ASSERT_NE(model, nullptr);
      EXPECT_FALSE(w16::IsNull(model->frameWindow));
      // The Tools palette, next in line, gives the activation back: the keys
      // reach the model's menus.
      EXPECT_EQ(w16::GetActiveWindow(), model->frameWindow);
      EXPECT_EQ(CurrentFrameWindow(), model->frameWindow);
      EXPECT_EQ(ArrayCountOf(model->windows), modelWindows);
      EXPECT_EQ(ReadWholeFile(tools), filled);
      model->fileMenu->UpdateMenu();
      EXPECT_TRUE(MenuItemAt(*model->fileMenu, kFileLibraryItem)->state & kMenuItemEnabled);
      w16::testing::AnswerFileDialog(tools);
      model->fileMenu->DoCommand(kFileLibraryItem, 0);
      ++steps;
    });
    w16::testing::WhenIdle([&] {
      LibraryWindow* window = WindowOf(OpenLibrary());
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(Rows(*window), (Strings{"Object 1"}));
      ++steps;
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({house}), 0);
    EXPECT_EQ(steps, 3);
  }
}

}  // namespace
}  // namespace qc
