// The plan view's Edit commands and the clipboard they share: the bytes a
// Copy writes, the units a Paste converts, where pasted and duplicated
// objects land, Delete and Undo, and the refusals that leave everything as
// it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editing/object_edit_table.h"
#include "editing/plan_view_commands.h"
#include "framework/program_clipboard.h"
#include "framework/typed_values.h"
#include "geometry/scale_factor.h"
#include "model/edits/object_refiling.h"
#include "model/objects/object_tree_chunks.h"
#include "model/records/preference_records.h"
#include "model/undo/undo_group.h"
#include "plan_edit_fixture.h"
#include "w16test/session.h"
#include "w16test/sound.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;
using test::F;

// Stands in for both window interfaces the view talks to, so one object can be given as its edit
// window and as its command window. The grid is one unit each way, which is the step Duplicate and
// Paste use below. There is no texture table, which is why the copied bytes end in an empty TXTB
// chunk.
class CommandWindow : public test::EditWindow, public PlanCommandWindow {
 public:
  void SetWindowViewType(std::int16_t type) override { types.push_back(type); }
  FixedPoint GridSteps() override { return grid; }
  TextureTable* DocumentTextures() override { return nullptr; }
  std::vector<std::int16_t> types;
  FixedPoint grid{FixedOne, FixedOne};
};

// Leaves the stream in read mode at the end, so a caller that wants to write on must set write
// mode again.
Bytes StreamBytes(Stream& stream) {
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  std::int32_t length = 0;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  Bytes bytes(static_cast<std::size_t>(length));
  // An empty vector may hand out a null data pointer, so an empty stream is not read at all.
  if (length > 0) {
    EXPECT_EQ(stream.StreamTransferBytesAt(bytes.data(), length, 0), 0);
  }
  return bytes;
}

void Append(Bytes& bytes, const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// Builds the expected chunk by hand: four tag bytes, the payload length as four bytes with the
// highest first, then the payload. Three payload bytes give a length of 3 but a chunk of 12 bytes,
// because of the padding.
Bytes Chunk(const char* tag, const Bytes& payload) {
  Bytes bytes(tag, tag + 4);
  const auto n = static_cast<std::uint32_t>(payload.size());
  Append(bytes, {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                 static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)});
  Append(bytes, payload);
  // An odd payload gets one zero byte to keep the next chunk at an even offset. The length written
  // above does not count it.
  if ((n & 1) != 0) bytes.push_back(0);
  return bytes;
}

void SetUnits(ModelObject& root, double metres) {
  root.units = std::make_unique<ScaleFactor>();
  SetScaleFactor(*root.units, metres);
}

class PlanClipboardTest : public test::PlanEditTest {
 protected:
  PlanClipboardTest() {
    // The same view on a window that also answers the commands.
    AttachPlanView(view, &owner, &commands, context);
    view.geometry = test::SceneView(kViewTop, test::kTopIndex);
    MakeViewOutlines(scene.Root(), view.geometry);
    owner.preferences.modelDefaults = std::make_unique<ModelDefaultsPrefs>();
    // The low z of -5 is the floor that the paste test expects the pasted box to stand on, and it
    // differs from the box's own z of 0 so that a paste left at its old height would show.
    Defaults().depthFrom = {F(-50), F(-50), F(-5)};
    Defaults().depthTo = {F(250), F(250), F(100)};
    SetProgramClipboard(&clipboard);
    SetUnits(scene.Root(), 0.0254);
    InstallObjectEdits();
  }
  // The object edits, the clipboard pointer and the undo list outlive a single test. They are
  // reset here, while the clipboard member and the scene of the base class still exist, so that
  // nothing global points into a finished fixture.
  ~PlanClipboardTest() override {
    SetObjectEdits(nullptr);
    SetProgramClipboard(nullptr);
    ReleaseUndoList();
  }
  ModelDefaultsPrefs& Defaults() { return *owner.preferences.modelDefaults; }
  // The array type takes only literals of four letters and their closing zero, so a code of the
  // wrong length does not compile.
  std::int16_t Edit(const char (&code)[5], std::int32_t flags = 0) {
    return view.EditCommand(static_cast<std::int32_t>(FourCharCode(code)), flags);
  }
  // A box straight in the model root, its origin at (x, y).
  EditableObject* BoxAt(double x, double y) {
    EditableObject* box = scene.Box(scene.Root(), scene.document.walls, 0, 0, 0, 4, 2, 3);
    SetObjectTranslation(*box, {F(x), F(y), 0});
    // Setting the translation is not enough: Origin reads the world placement, which has to be
    // brought up to date first.
    box->RebuildChanged();
    return box;
  }
  // Read from the world placement, so the result is in model coordinates even for an object inside
  // a room.
  FixedVector3 Origin(const ModelObject& object) { return GetTransformTranslation(*object.worldPlacement); }
  // The pane shows model x 0 to 400 and y -300 to 0 at zoom 1, so that the
  // last click's point stays where it is.
  void ShowPane() {
    view.content = {0, 0, 400, 300};
    view.modelExtent = {0, 0, 400, 300};
    view.SetZoom(1.0);
    view.origin = {0, F(300)};
    ComputeModelExtent(view, view.origin);
  }

  w16::testing::Session session;
  Stream clipboard{kStreamWrite};
  CommandWindow commands;
};

TEST_F(PlanClipboardTest, CopyWritesTheCodeTheVersionTheObjectUnderTheRootsUnitsAndTheTextureTable) {
  // Copy with nothing selected reports kClipboardEmpty, yet the clipboard then holds the four code
  // bytes and nothing after them.
  ASSERT_EQ(Edit("COPY"), kClipboardEmpty);
  EXPECT_EQ(StreamBytes(clipboard), (Bytes{'P', 'R', 'S', 'M'})) << "nothing selected";

  EditableObject* box = BoxAt(10, 20);
  ASSERT_EQ(SelectObject(view, box, 0), 0);
  // The clipboard already holds the bytes of the empty copy and was left in read mode. The
  // comparison at the end holds only if Copy starts the stream afresh instead of adding to it.
  ASSERT_EQ(Edit("COPY"), 0);
  // The tree writer's bytes for the box while it carries the root's units.
  Stream expected(kStreamWrite);
  // The box has no units of its own, so it borrows the root's for the length of this write, as
  // Copy is expected to do.
  ConvertObjectUnits(*box, *scene.Root().units);
  ASSERT_EQ(box->Transfer(expected), 0);
  ClearObjectUnits(*box);
  const Bytes shape = StreamBytes(expected);
  // Finding the UNIT chunk inside the shape bytes shows that the units really are written.
  // Comparing the two outputs alone would also succeed if both left them out.
  const Bytes units{'U', 'N', 'I', 'T', 0, 0, 0, 8, 0x3F, 0x9A, 0x02, 0x75, 0x25, 0x46, 0x0A, 0xA6};
  EXPECT_NE(std::search(shape.begin(), shape.end(), units.begin(), units.end()), shape.end());

  // PRSM occurs twice: first as a bare code with no length, then as the tag of the chunk that
  // wraps the object's whole tree.
  Bytes want{'P', 'R', 'S', 'M'};
  Append(want, Chunk("VERS", {0x01, 0x00, 0x00, 0x00}));
  Append(want, Chunk("PRSM", shape));
  Append(want, Chunk("TXTB", {}));
  EXPECT_EQ(StreamBytes(clipboard), want);
  EXPECT_EQ(box->units, nullptr) << "the units were the root's only while written";
}

TEST_F(PlanClipboardTest, APasteIntoAModelOfOtherUnitsScalesTheObjectAndOneWithoutUnitsReadsAsInches) {
  EditableObject* box = BoxAt(10, 20);
  ASSERT_EQ(SelectObject(view, box, 0), 0);
  ASSERT_EQ(Edit("COPY"), 0);
  // The root's unit doubles after the copy, from 0.0254 to 0.0508 metres. To keep its real size
  // the pasted box needs 0.0254 / 0.0508 = 0.5 times the numbers.
  SetUnits(scene.Root(), 0.0508);
  ASSERT_EQ(clipboard.StreamSetMode(kStreamRead), 0);
  // The stream is handed over behind its four code bytes, at the first chunk.
  ASSERT_EQ(clipboard.StreamSeek(4), 0);
  ASSERT_EQ(SelectObject(view, nullptr, 1), 0);
  ASSERT_EQ(PlanViewClipboardStream(view, clipboard), 0);
  ASSERT_EQ(Selected().size(), 1u);
  ModelObject* read = Selected()[0];
  ASSERT_NE(read->units, nullptr);
  EXPECT_DOUBLE_EQ(read->units->value, 0.0508);
  EXPECT_EQ(read->extent1, box->extent1 / 2) << "half the units";

  // The same box written without units: inches.
  Stream bare(kStreamWrite);
  ASSERT_EQ(TransferOrCheckTag(bare, kPlanClipboardCode), 0);
  ASSERT_EQ(bare.StreamBeginWriteChunk(kTagShape), 0);
  // The box has no units at this point, so its tree is written without a UNIT chunk. The stream
  // also has no version and no texture table, and the read is still expected to succeed.
  ASSERT_EQ(box->Transfer(bare), 0);
  ASSERT_EQ(bare.StreamEndChunk(), 0);
  ASSERT_EQ(bare.StreamSetMode(kStreamRead), 0);
  ASSERT_EQ(bare.StreamSeek(4), 0);
  // Numbers without units count as inches, and an inch holds two units of 0.0127 metres, so the
  // extent doubles.
  SetUnits(scene.Root(), 0.0127);
  // Empties only the list. The first object stays alive through the pointer kept in read, and the
  // next read object can again be found as the sole entry.
  static_cast<void>(view.selection->ArraySetCount(0));
  ASSERT_EQ(PlanViewClipboardStream(view, bare), 0);
  ASSERT_EQ(Selected().size(), 1u);
  EXPECT_EQ(Selected()[0]->extent1, box->extent1 * 2);
  // The test frees both read objects itself, as it never puts them into the model.
  read->Destroy();
  Selected()[0]->Destroy();
}

TEST_F(PlanClipboardTest, AReadWhoseLastObjectFailsFreesWhatItReadAndTheSelectionComesBack) {
  EditableObject* box = BoxAt(10, 20);
  ASSERT_EQ(SelectObject(view, box, 0), 0);
  ASSERT_EQ(Edit("COPY"), 0);
  // A second object whose chunk holds no shape: it cannot be read whole.
  ASSERT_EQ(clipboard.StreamSetMode(kStreamWrite), 0);
  std::int32_t end = 0;
  // Copy's bytes stay in place and the empty chunk goes behind them, so the first object reads
  // correctly before the second one fails.
  ASSERT_EQ(clipboard.StreamGetLength(end), 0);
  ASSERT_EQ(clipboard.StreamSeek(end), 0);
  ASSERT_EQ(clipboard.StreamBeginWriteChunk(kTagShape), 0);
  ASSERT_EQ(clipboard.StreamEndChunk(), 0);
  const std::int32_t before = ChildCount(scene.Root());
  // The sanitizer build finds the first object if it is left in no list.
  EXPECT_EQ(Edit("PAST"), 0);
  // Both the list and the box's own hit mark must return: a box that is listed but no longer
  // marked would be only half selected.
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{box}));
  EXPECT_EQ(HitPart(*box), kHitWhole);
  EXPECT_EQ(ChildCount(scene.Root()), before);
}

TEST_F(PlanClipboardTest, APasteLandsOnTheClickInWholeGridStepsOnTheDepthBoxFloor) {
  ShowPane();
  // The fractions .3 and .6 lie off the grid on purpose, to tell a move by whole steps from a snap
  // of the origin onto the grid.
  EditableObject* box = BoxAt(10.3, 4.6);
  ASSERT_EQ(SelectObject(view, box, 0), 0);
  ASSERT_EQ(Edit("COPY"), 0);
  view.centrePoint = {F(20), F(10)};
  // Checks the premise: if the click were pulled to another point, the landing place worked out
  // below would be wrong.
  ASSERT_EQ(KeepPointInView(view, view.centrePoint, true), view.centrePoint);
  const std::int32_t before = ChildCount(scene.Root());
  ASSERT_EQ(Edit("PAST"), 1);
  ASSERT_EQ(ChildCount(scene.Root()), before + 1);
  ASSERT_EQ(Selected().size(), 1u);
  ModelObject* pasted = Selected()[0];
  EXPECT_EQ(pasted->container, &scene.Root());
  // From (10.3, 4.6) to the click at (20, 10) is 9.7 and 5.4. The box moves 9 and 5 whole steps of
  // one unit, to (19.3, 9.6). The tolerance is there because these fractions have no exact value
  // in 16.16 fixed point.
  EXPECT_NEAR(Origin(*pasted).x / 65536.0, 19.3, 0.001);
  EXPECT_NEAR(Origin(*pasted).y / 65536.0, 9.6, 0.001);
  FixedVector3 min{}, max{};
  ObjectTreeBounds(*pasted, min, max);
  EXPECT_EQ(min.z, F(-5)) << "on the depth box's floor";
  EXPECT_EQ(owner.messages.back(), (test::WindowMessage{kMessageEdit, kCodeSelectionLook}));

  // Paste, Undo, Undo: gone, then back and selected.
  ASSERT_EQ(Edit("UNDO"), 1);
  EXPECT_EQ(ChildCount(scene.Root()), before);
  EXPECT_TRUE(Selected().empty());
  // The second Undo reverses the first. The pointer comparison below shows that the same object
  // returns, not a new copy.
  ASSERT_EQ(Edit("UNDO"), 1);
  EXPECT_EQ(ChildCount(scene.Root()), before + 1);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{pasted}));
}

TEST_F(PlanClipboardTest, DuplicateStepsOnceThenRepeatsTheMoveUntilAnotherClick) {
  EditableObject* box = BoxAt(10, 10);
  ASSERT_EQ(SelectObject(view, box, 0), 0);
  ASSERT_EQ(Edit("DUPL"), 1);
  ASSERT_EQ(Selected().size(), 1u);
  ModelObject* first = Selected()[0];
  // With no earlier move to repeat, the copy goes one grid step each way, from (10, 10) to (11,
  // 11).
  EXPECT_EQ(Origin(*first), (FixedVector3{F(11), F(11), 0}));
  EXPECT_EQ(commands.step, box);
  // The copy moved by (5, 0), as a drag would, and duplicated again.
  SetObjectTranslation(*first, {F(16), F(11), 0});
  first->RebuildChanged();
  ASSERT_EQ(Edit("DUPL"), 1);
  ModelObject* second = Selected()[0];
  // The repeated move is the whole distance from the box to its copy, (16, 11) - (10, 10) = (6,
  // 1), so the first step counts as well as the drag. Added to (16, 11) it gives (22, 12).
  EXPECT_EQ(Origin(*second), (FixedVector3{F(22), F(12), 0}));
  // A click on another object in between: one grid step again.
  ASSERT_EQ(SelectObject(view, box, 1), 0);
  ASSERT_EQ(Edit("DUPL"), 1);
  EXPECT_EQ(Origin(*Selected()[0]), (FixedVector3{F(11), F(11), 0}));
}

TEST_F(PlanClipboardTest, ACopyOfAnObjectInAMovedRoomLandsBesideIt) {
  EditableObject* room = scene.Box(scene.Root(), scene.document.walls, 0, 0, 0, 100, 100, 50);
  SetObjectTranslation(*room, {F(300), F(300), 0});
  room->RebuildChanged();
  EditableObject* chair = scene.Box(*room, scene.document.furniture, 320, 320, 0, 330, 330, 10);
  // Checks the premise: if the local and world placements were equal, the test would also pass for
  // a copy that ignored the room.
  ASSERT_NE(GetTransformTranslation(*chair->localPlacement), Origin(*chair)) << "its placement is the room's";
  ASSERT_EQ(SelectObject(view, chair, 0), 0);
  ASSERT_EQ(Edit("DUPL"), 1);
  ASSERT_EQ(Selected().size(), 1u);
  const FixedVector3 at = Origin(*chair);
  // A copy that took the chair's translation within the room for one in the model would land away
  // from the chair by the room's own offset.
  EXPECT_EQ(Origin(*Selected()[0]), (FixedVector3{at.x + FixedOne, at.y + FixedOne, at.z}));
}

TEST_F(PlanClipboardTest, DeleteNeedsASelectionAndUndoPutsTheObjectBackSelected) {
  // With nothing selected Delete and Cut return -1, unlike the 0 of a refused Paste and the 1 of
  // an edit that was done.
  EXPECT_EQ(Edit("CLER"), -1);
  EXPECT_EQ(Edit("CUTT"), -1);
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  ASSERT_EQ(Edit("CLER"), 1);
  // The deleted table has left its container but has not been freed: Undo needs the same object to
  // put back into the room.
  EXPECT_EQ(scene.table->container, nullptr);
  EXPECT_TRUE(Selected().empty());
  ASSERT_EQ(Edit("UNDO"), 1);
  EXPECT_EQ(scene.table->container, scene.room);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
  // Undo without an objects' group does nothing.
  ASSERT_NE(BeginUndoGroup(kUndoEmpty), nullptr);
  EXPECT_EQ(Edit("UNDO"), 0);
  EXPECT_EQ(scene.table->container, scene.room);
}

TEST_F(PlanClipboardTest, ARefusedLayerStopsPasteAndDuplicate) {
  ASSERT_EQ(SelectObject(view, scene.table, 0), 0);
  ASSERT_EQ(Edit("COPY"), 0);
  // Set only after the copy, so that the clipboard has something to paste and the refusal alone
  // can stop the command.
  commands.layerAllowed = 0;
  const std::int32_t before = ChildCount(scene.Root());
  EXPECT_EQ(Edit("PAST"), 0);
  EXPECT_EQ(Edit("DUPL"), 0);
  EXPECT_EQ(ChildCount(scene.Root()), before);
  EXPECT_EQ(Selected(), (std::vector<ModelObject*>{scene.table}));
}

// A commit that fails halfway: the model root's children cannot grow.
TEST_F(PlanClipboardTest, AFailedPasteCommitBeepsLeavesNothingToUndoAndFreesThePastedObjects) {
  EditableObject* a = BoxAt(10, 10);
  EditableObject* b = BoxAt(30, 10);
  ASSERT_EQ(SelectObject(view, a, 0), 0);
  ASSERT_EQ(SelectObject(view, b, 0), 0);
  ASSERT_EQ(Edit("COPY"), 0);
  DynamicArray& children = *scene.Root().children;
  // Full, so that the next insertion has to move the block, and locked.
  while (children.ArrayCount() < children.ArrayCapacity()) BoxAt(100, 100);
  const std::int32_t count = children.ArrayCount();
  static_cast<void>(children.ArrayLock());
  // The beeps are a running count, so the test compares it with the count from before the paste.
  const int beeps = w16::testing::Beeps();
  owner.messages.clear();
  view.EditCommand(static_cast<std::int32_t>(FourCharCode("PAST")), 0);
  // Unlocked before the checks, so that a failing assertion cannot leave the model's child list
  // locked during teardown.
  children.ArrayUnlock();
  EXPECT_EQ(children.ArrayCount(), count);
  EXPECT_EQ(w16::testing::Beeps(), beeps + 1);
  EXPECT_TRUE(Selected().empty()) << "the pasted objects are gone";
  EXPECT_TRUE(owner.messages.empty());
  ASSERT_NE(CurrentUndoGroup(), nullptr);
  // What remains is an empty group, on which Undo does nothing, so no step points at the freed
  // objects.
  EXPECT_EQ(GetUndoGroupKind(*CurrentUndoGroup()), kUndoEmpty);
}

}  // namespace
}  // namespace qc
