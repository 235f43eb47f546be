// A new user's object library, with the whole program in the headless
// harness: a chair copied in a Top View, File > Library... names a new
// library, which is made empty and opens beside the model; the chair pasted
// in, shown on its own preview and renamed; a second paste before it and its
// delete; the library closed and opened again from the command line with the
// same rows; Copy of the item and Paste in the Top View put the chair back
// in the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../documents/plan_view_session.h"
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
#include "framework/pop_up_item_list.h"
#include "walk_window/tool_button_group.h"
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

// The clipboard's leading code: whose objects it holds.
Bytes ClipboardCode() {
  const Bytes bytes = ClipboardBytes();
  constexpr std::size_t kCodeLength = 4;
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kCodeLength)));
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

// A house with a chair at (40, 30), its Tools window, Top View and walk
// window open.
void WriteChairHouse(const std::string& path) {
  test::DocumentPtr saved = test::NewDocument();
  AddChair(*saved, 40, 30);
  ModelDefaultsPrefs& defaults = *saved->preferences->modelDefaults;
  defaults.depthFrom = {test::F(-200), test::F(-200), 0};
  defaults.depthTo = {test::F(200), test::F(200), test::F(100)};
  WindowLayoutPrefs& layout = *saved->preferences->windowLayout;
  ClearWindowLayout(layout);
  AddWindowLayoutEntry(layout, test::kTools, FixedOne, 0, kLayoutTools);
  AddWindowLayoutEntry(layout, test::kDepth, FixedOne, 0, kLayoutDepth);
  AddWindowLayoutEntry(layout, test::kFrame, FixedOne, 0, kLayoutFrame);
  AddWindowLayoutEntry(layout, test::kWalk, FixedOne, 0, kLayoutWalk);
  AddWindowLayoutEntry(layout, test::kTop, FixedOne, 0, kLayoutTopView);
  WriteBytes(path, test::ModelFileBytes(*saved));
}

// Where the library's rows are pressed, and a hold past the 60 ticks that
// open a row's menu.
constexpr int kRowX = 30;
constexpr w16::DWORD kPastTheHold = 1100;

// The main tool palette's button of the pointer.
constexpr std::int32_t kPointerButton = 2;

// The Top View brought to the front with Ctrl+F6 (its panes are disabled
// while another window is in front: a click there does nothing).
void BringTopViewToFront(const EditorDocument& document, ViewWindow& top) {
  if (ActiveView(document) != &top) w16::testing::Chord("Ctrl+F6");
}

// The pointer chosen in the Tools window, which shows the palettes of the
// window in front, then a click at (x, y) of the Top View, as the user's
// mouse gives them.
void ClickWithThePointer(const EditorDocument& document, ViewWindow& top, double x, double y) {
  ASSERT_EQ(ActiveView(document), &top);
  ASSERT_NE(top.mainToolPalette, nullptr);
  ASSERT_NE(top.toolPane, nullptr);
  ScreenRect button{};
  ItemListItemRect(*top.mainToolPalette, kPointerButton, &button);
  w16::testing::MoveTo(top.toolPane->childWindow, (button.left + button.right) / 2, (button.top + button.bottom) / 2);
  w16::testing::Click();
  PlanView& plan = top.Plan();
  const ScreenPoint at = test::At(top, x, y);
  ASSERT_TRUE(at.x > 0 && at.y > 0 && at.x < plan.content.right && at.y < plan.content.bottom);
  w16::testing::MoveTo(plan.childWindow, at.x, at.y);
  w16::testing::Click();
}

std::vector<ModelObject*> Selected(ViewWindow& top) {
  std::vector<ModelObject*> list;
  for (std::int32_t i = 0; i < ArrayCountOf(top.Plan().selection); ++i)
    list.push_back(PointerAt<ModelObject>(top.Plan().selection, i));
  return list;
}

// The object's extent along x, y and z.
std::array<int, 3> Size(const ModelObject& object) {
  const auto& b = object.worldBounds;
  return {b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z};
}

// Runs the steps one after the other, each when the program next waits
// after the input the one before scripted; the last ends the run.
void RunSteps(std::vector<std::function<void()>>& steps, const std::vector<std::string>& files, int& ran) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i] = [&steps, &ran, i, step = std::move(steps[i])] {
      step();
      ++ran;
      if (i + 1 < steps.size()) w16::testing::WhenIdle(steps[i + 1]);
      else w16::testing::QuitRequest();
    };
  }
  w16::testing::Session session;
  w16::testing::WhenIdle(steps[0]);
  EXPECT_EQ(w16::testing::RunProgram(files), 0);
}

TEST_F(LibrarySessionTest, ANewUserMakesALibraryFillsItAndTakesTheChairBack) {
  const std::string house = Path("HOUSE.CRV");
  WriteChairHouse(house);
  const std::string tools = Path("tools.crb");
  std::array<int, 3> chairSize{};
  std::vector<std::function<void()>> making{
      // The chair copied in the Top View.
      [&] {
        EditorDocument* document = test::FrontContent();
        ASSERT_NE(document, nullptr);
        ViewWindow* top = test::TopView(*document);
        ASSERT_NE(top, nullptr);
        BringTopViewToFront(*document, *top);
      },
      [&] {
        EditorDocument* document = test::FrontContent();
        ViewWindow* top = test::TopView(*document);
        ClickWithThePointer(*document, *top, 40, 30);
        w16::testing::Chord("Ctrl+C");
      },
      [&] {
        EditorDocument* document = test::FrontContent();
        ViewWindow* top = test::TopView(*document);
        ModelObject* chair = ChildAt(*document->ModelRoot(), 0);
        EXPECT_EQ(Selected(*top), (std::vector<ModelObject*>{chair}));
        chairSize = Size(*chair);
        EXPECT_EQ(ClipboardCode(), (Bytes{'P', 'R', 'S', 'M'}));
        w16::testing::AnswerFileDialog(tools);
        w16::testing::ChooseFromMenuBar("File/Library...");
      },
      [&] {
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
        // Paste, the only edit of an empty library.
        library->editMenu->UpdateMenu();
        EXPECT_EQ(EditPattern(*library->editMenu), "000010");
        w16::testing::Chord("Ctrl+V");
      },
      [&] {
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
        const ModelObject& shown = *ChildAt(*root, 0);
        EXPECT_EQ(ChildCount(shown), 2) << "seat and back";
        EXPECT_EQ(Size(shown), chairSize);
        EXPECT_EQ(shown.worldBounds.min.z, 0);
        EXPECT_EQ(shown.localPlacement->translation.x, 0);
        EXPECT_EQ(shown.localPlacement->translation.y, 0);

        // A hold on the row opens its menu: Change Name..., the name typed.
        LibraryItemListPane& list = *window->itemListPane;
        const int middle = list.ListRowHeight() / 2;
        w16::testing::AnswerMenuPath("Change Name...");
        w16::testing::MoveTo(list.childWindow, kRowX, middle);
        w16::testing::Press();
        w16::testing::Wait(kPastTheHold);
        w16::testing::MoveTo(list.childWindow, kRowX + 1, middle);
        w16::testing::Release();
      },
      // The prompt waits with the row's name, which the new one replaces.
      [&] {
        EXPECT_EQ(WaitingText(), "Object Name");
        w16::testing::KeyDown(w16::VK_BACK);
        w16::testing::Type("Chair");
        w16::testing::KeyDown(w16::VK_RETURN);
      },
      [&] {
        LibraryWindow* window = WindowOf(OpenLibrary());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Rows(*window), (Strings{"Chair"}));
        EXPECT_STREQ(LibraryItemName(*window->itemList->ItemAt(0)), "Chair");
        EXPECT_EQ(window->itemListPane->selected, 0);
        // Another paste, before the selected chair.
        w16::testing::ChooseFromMenuBar("Edit/Paste");
      },
      [&] {
        LibraryWindow* window = WindowOf(OpenLibrary());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Rows(*window), (Strings{"Object 2", "Chair"}));
        EXPECT_EQ(window->itemListPane->selected, 0);
        w16::testing::Chord("Delete");
      },
      [&] {
        LibraryWindow* window = WindowOf(OpenLibrary());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Rows(*window), (Strings{"Chair"}));
        w16::testing::Chord("Ctrl+F4");
      },
      [&] { EXPECT_EQ(OpenLibrary(), nullptr); },
  };
  int ran = 0;
  RunSteps(making, {house}, ran);
  EXPECT_EQ(ran, static_cast<int>(making.size()));

  std::vector<std::function<void()>> takingBack{
      [&] {
        EXPECT_EQ(OpenDocuments(), 2);
        LibraryWindow* window = WindowOf(OpenLibrary());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(Rows(*window), (Strings{"Chair"}));
        ProgramClipboard()->StreamReset(kStreamWrite);
        // Copy, and the library closed: the model comes to the front.
        w16::testing::Chord("Ctrl+C");
        w16::testing::Chord("Ctrl+F4");
      },
      [&] {
        EXPECT_EQ(OpenLibrary(), nullptr);
        EXPECT_EQ(ClipboardCode(), (Bytes{'P', 'R', 'S', 'M'}));
        EditorDocument* document = test::FrontContent();
        ASSERT_NE(document, nullptr);
        ViewWindow* top = test::TopView(*document);
        ASSERT_NE(top, nullptr);
        BringTopViewToFront(*document, *top);
      },
      [&] {
        EditorDocument* document = test::FrontContent();
        ViewWindow* top = test::TopView(*document);
        // A click on the floor beside the chair, then Paste.
        ClickWithThePointer(*document, *top, -60, -60);
        w16::testing::Chord("Ctrl+V");
      },
      [&] {
        EditorDocument* document = test::FrontContent();
        ASSERT_NE(document, nullptr);
        ViewWindow* top = test::TopView(*document);
        ModelObject* root = document->ModelRoot();
        ASSERT_EQ(ChildCount(*root), 2) << "the chair and the one taken back";
        ModelObject* back = ChildAt(*root, 1);
        EXPECT_EQ(Selected(*top), (std::vector<ModelObject*>{back}));
        EXPECT_TRUE(IsGroup(*back));
        EXPECT_EQ(ChildCount(*back), 2);
        EXPECT_EQ(Size(*back), chairSize);
        // The user leaves without saving.
        document->modified = 0;
      },
  };
  ran = 0;
  RunSteps(takingBack, {house, tools}, ran);
  EXPECT_EQ(ran, static_cast<int>(takingBack.size()));
}

// The Top View brought to the front over the walk window, then the program
// ends: the walk window, in front again as the Top View goes, leaves its
// palettes out of the Tools window, which goes with what it holds.
TEST_F(LibrarySessionTest, AModelWhoseTopViewCameToTheFrontCloses) {
  const std::string house = Path("HOUSE.CRV");
  WriteChairHouse(house);
  std::vector<std::function<void()>> steps{
      [] {
        EditorDocument* document = test::FrontContent();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(FindViewByKind(*document, kKindWalkView), nullptr);
        ASSERT_NE(ActiveView(*document), test::TopView(*document)) << "the walk window is in front";
        BringTopViewToFront(*document, *test::TopView(*document));
      },
      [] {
        EditorDocument* document = test::FrontContent();
        EXPECT_EQ(ActiveView(*document), test::TopView(*document));
      },
  };
  int ran = 0;
  RunSteps(steps, {house}, ran);
  EXPECT_EQ(ran, 2);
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
