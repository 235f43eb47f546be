// The surface editor pane's commands, its "Surface" menu, its Edit commands
// and the features it writes to and reads from the program's clipboard.
#include <vector>

#include "editing/commit_pane_edit.h"
#include "editing/drawing_commands.h"
#include "editing/model_window.h"
#include "framework/program_clipboard.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "geometry/scale_factor.h"
#include "geometry/transform.h"
#include "documents/model_document.h"
#include "model/objects/model_object.h"
#include "model/records/texture_table_chunks.h"
#include "model/textures/texture_manager.h"
#include "model/undo/feature_undo_records.h"
#include "model/undo/undo_group.h"
#include "editors/surface/surface_editor_pane.h"
#include "editors/surface/surface_editor_window.h"

namespace qc {

namespace {

// Turns pane commands into undo groups and into a stream of tagged chunks that can be read back.
// Copy writes the selected features; Paste and Duplicate set the selection aside, read the stream
// into the emptied list and then place what arrived. BeginPlacing and PlaceAndCommit frame both
// kinds of placing: the list is emptied, records are made, the features become targets and the
// selection is filled again. Changes to the surface's features go through CommitPaneEdit, where
// nonzero means refused, so lists altered before a commit are put right after a failure. The
// selection list and each feature's hit state must agree throughout.
constexpr std::uint32_t kTagVersion = FourCharCode("VERS");
constexpr std::uint32_t kTagUnits = FourCharCode("UNIT");
constexpr std::uint32_t kTagFeature = FourCharCode("FEAT");
constexpr std::int32_t kCommandOpposite = FourCharCode("VOPP");
// Positive on purpose: Duplicate stops only on a negative copy status. With nothing selected it
// goes on, reads no feature back and returns this same 1.
constexpr std::int16_t kNothingThere = 1;
constexpr std::int16_t kKindRemoved = 4;
// The "Move" items and their drawing-order steps.
constexpr std::int16_t kFirstOrderItem = 5;
// Runs parallel to kOrderTexts and is indexed by item - kFirstOrderItem. Item 7 gives index 2, so
// "Move Back" goes with the step -1. A new entry needs both tables and the literal 4 in the menu
// code changed together.
constexpr std::int16_t kOrderSteps[] = {1, 32000, -1, -32000};
constexpr const char* kOrderTexts[] = {"Move Forward", "Move to Front", "Move Back", "Move to Back"};
constexpr std::int16_t kOrderMnemonic = 8;

// Takes a snapshot, so callers can empty or refill the list while they still walk the result. Null
// entries are dropped, so the result may be shorter than the list.
std::vector<EditableFeature*> Features(const DynamicArray* list) {
  std::vector<EditableFeature*> out;
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
    if (EditableFeature* f = PointerAt<EditableFeature>(list, i)) out.push_back(f);
  return out;
}

// Appending keeps the given order, so the front feature stays in front. Hit states and drawn
// handles are left alone; ReadClipboard sets those itself afterwards.
void SetSelection(SurfaceEditorPane& pane, const std::vector<EditableFeature*>& features) {
  if (pane.selection == nullptr) return;
  static_cast<void>(pane.selection->ArraySetCount(0));
  for (EditableFeature* f : features) static_cast<void>(AppendValue(*pane.selection, f));
}

void Tell(SurfaceEditorPane& pane, std::int16_t kind, std::int16_t code) {
  if (pane.owner != nullptr) pane.owner->Message(kind, code, 0);
}

// Features read from the clipboard that no side list took.
void FreeUnplaced(const std::vector<EditableFeature*>& features) {
  // A null surface pointer is the test for a feature not yet placed; one that already belongs to a
  // surface is skipped.
  for (EditableFeature* f : features)
    if (f->surface == nullptr) f->CleanupFeature();
}

// Null without an owner object; TransferSurfaceClipboard then keeps the units of a
// default-constructed ScaleFactor.
const ScaleFactor* OwnerUnits(const SurfaceEditorPane& pane) {
  return pane.ownerObject != nullptr ? EffectiveUnits(*pane.ownerObject) : nullptr;
}

// Writes a version chunk, a units chunk and one chunk for each feature. Each step runs only while
// result is 0, so the first error stops the rest and is returned. Units must come before the
// features, because the reader works out its scale when it meets them and applies it to the
// features that follow.
std::int16_t WriteFeatures(SurfaceEditorPane& pane, Stream& stream, const ScaleFactor& units) {
  const std::vector<EditableFeature*> features = Features(pane.selection);
  if (features.empty()) return kNothingThere;
  std::int16_t result = stream.StreamBeginWriteChunk(kTagVersion);
  if (result == 0) result = TransferStreamVersion(stream);
  if (result == 0) result = stream.StreamEndChunk();
  // The same Transfer call also reads units in ReadClipboardFeatures, so it works on a copy and
  // not on the const argument.
  ScaleFactor u;
  CopyScaleFactor(units, u);
  if (result == 0) result = stream.StreamBeginWriteChunk(kTagUnits);
  if (result == 0) result = u.Transfer(stream);
  if (result == 0) result = stream.StreamEndChunk();
  // The selection holds the last selected first; reading puts each at the
  // front again, so the paste keeps the order of selecting.
  for (auto f = features.begin(); f != features.end() && result == 0; ++f) {
    result = stream.StreamBeginWriteChunk(kTagFeature);
    if (result == 0) result = (*f)->Transfer(stream);
    if (result == 0) result = stream.StreamEndChunk();
  }
  return result;
}

// The side list the placed features go to: translucent and clear ones
// always through the surface.
FaceSide PlacementSide(SurfaceEditorPane& pane, const std::vector<EditableFeature*>& features) {
  // One feature below kOpaqueFrom decides for the whole batch, since a single side-list record
  // serves them all: with two opaque features and one translucent, all three go to kOpeningSide.
  for (const EditableFeature* f : features)
    if (f->opacity < kOpaqueFrom) return kOpeningSide;
  return EditTargetSide(pane);
}

// Layer, target and selection for each, one commit, and the window told.
// The selection's features (read or copied, in no list yet) taken out of
// it for placing, and the group that will place them; null, with any
// feature that cannot be placed freed, when there is nothing to place.
UndoGroup* BeginPlacing(SurfaceEditorPane& pane, const std::vector<EditableFeature*>& features) {
  // Callers must have taken their snapshot already. The list is emptied here because
  // PlaceAndCommit appends each feature again, and old entries would then appear twice.
  if (pane.selection != nullptr) static_cast<void>(pane.selection->ArraySetCount(0));
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (features.empty()) return nullptr;
  if (group == nullptr || pane.surface == nullptr) {
    FreeUnplaced(features);
    return nullptr;
  }
  return group;
}

// Callers make the group's records first and then hand over the features. Each gets the window's
// current layer, or none without a window, and appending keeps the selection in the order of the
// vector.
void PlaceAndCommit(SurfaceEditorPane& pane, UndoGroup& group, const std::vector<EditableFeature*>& features) {
  ModelWindow* window = pane.Window();
  for (EditableFeature* f : features) {
    SetFeatureLayer(*f, window != nullptr ? ModelWindowCurrentLayer(*window) : nullptr);
    AddUndoFeatureTarget(group, pane.surface, f);
    SetEditorFeatureHit(*f, kOutlineHitInside);
    if (pane.selection != nullptr) static_cast<void>(AppendValue(*pane.selection, f));
  }
  // The selection was filled before the outcome was known. After a refusal it has to be emptied,
  // or it would go on pointing at freed features.
  if (CommitPaneEdit(group) != 0) {
    // The group freed the features it held.
    if (pane.selection != nullptr) static_cast<void>(pane.selection->ArraySetCount(0));
    return;
  }
  if (auto* w = dynamic_cast<SurfaceEditorWindow*>(pane.owner)) ReportNewFeatures(*w);
}

// Returns 0 when features were written, kNothingThere for an empty selection and other values for
// errors. The tag goes ahead of the chunks because ClipboardHoldsFeatures checks it at position 0
// and ReadClipboard steps over it.
std::int16_t Copy(SurfaceEditorPane& pane) {
  Stream* clipboard = ProgramClipboard();
  if (clipboard == nullptr) return -1;
  clipboard->StreamReset(kStreamWrite);
  std::int16_t result = TransferOrCheckTag(*clipboard, kClipboardFeatures);
  if (result != 0) return result;
  return TransferSurfaceClipboard(pane, *clipboard);
}

// Returns -1 when there is nothing to remove or no undo record can be made, before any list is
// touched. A refused commit returns 0 with the selection restored from the snapshot.
std::int16_t Clear(SurfaceEditorPane& pane) {
  const std::vector<EditableFeature*> features = Features(pane.selection);
  if (features.empty() || pane.surface == nullptr) return -1;
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (group == nullptr || MakeUndoRecord(*group, kUndoRemoveObject) == nullptr) return -1;
  for (EditableFeature* f : features) AddUndoFeatureTarget(*group, pane.surface, f);
  // Both lists are emptied before the commit, so neither still points at a removed feature when
  // the messages go out.
  static_cast<void>(pane.selection->ArraySetCount(0));
  static_cast<void>(pane.actionObjects->ArraySetCount(0));
  if (CommitPaneEdit(*group) != 0) {
    SetSelection(pane, features);
    return 0;
  }
  Tell(pane, kKindRemoved, kNotifyChange);
  Tell(pane, kNotifyEdited, kNotifyAfterEdit);
  return 0;
}

// Reads the clipboard into an emptied selection. On failure the features
// read go and the selection set aside comes back with its handles.
std::int16_t ReadClipboard(SurfaceEditorPane& pane, const std::vector<EditableFeature*>& aside) {
  Stream* clipboard = ProgramClipboard();
  std::int16_t status = kNothingThere;
  if (clipboard != nullptr) {
    // Duplicate arrives here straight after Copy, with the stream still in write mode and at its
    // end, so mode and position are both set before reading.
    static_cast<void>(clipboard->StreamSetMode(kStreamRead));
    static_cast<void>(clipboard->StreamSeek(0));
    std::uint32_t code = 0;
    static_cast<void>(clipboard->StreamTransferValue(&code, 4));  // read, not compared
    status = TransferSurfaceClipboard(pane, *clipboard);
  }
  if (status != 0) {
    // A failed read may have left some features in the list. They are freed before SetSelection
    // overwrites the list, which holds the pointers to them. The hit states need setting again
    // too, because the callers' SelectFeature cleared them.
    FreeUnplaced(Features(pane.selection));
    SetSelection(pane, aside);
    for (EditableFeature* f : aside) SetEditorFeatureHit(*f, kOutlineHitInside);
    DrawSelectionHandles(pane, nullptr);
  }
  return status;
}

// The snapshot comes before SelectFeature, which empties the list. The list must be empty for the
// read, as ReadClipboardFeatures judges by its count whether anything arrived. The returned status
// is that of the read.
std::int16_t Paste(SurfaceEditorPane& pane) {
  const std::vector<EditableFeature*> aside = Features(pane.selection);
  SelectFeature(pane, nullptr, 0);
  pane.surfaceSelected = 0;
  const std::int16_t status = ReadClipboard(pane, aside);
  if (status == 0) {
    PlacePastedFeatures(pane);
    Tell(pane, kNotifyEdited, kNotifyChange);
    Tell(pane, kNotifyEdited, kNotifyAfterEdit);
  }
  return status;
}

// Repeats the offset between the last original and its copy. If the original lies at x = 10 and
// its copy was moved to 14, the step is 4 and the next copy lands at 18. Without a remembered
// source, or without both placements, PlaceDuplicates shifts by a grid step instead.
std::int16_t Duplicate(SurfaceEditorPane& pane) {
  const std::int16_t copied = Copy(pane);
  if (copied < 0) return copied;
  // Must be read before SelectFeature, which sets pane.duplicateSource to null.
  EditableFeature* source = pane.duplicateSource;
  const std::vector<EditableFeature*> aside = Features(pane.selection);
  EditableFeature* first = aside.empty() ? nullptr : aside.front();
  SelectFeature(pane, nullptr, 0);
  pane.surfaceSelected = 0;
  const std::int16_t status = ReadClipboard(pane, aside);
  if (status != 0) return status;
  if (source == nullptr || first == nullptr || source->placement == nullptr || first->placement == nullptr) {
    PlaceDuplicates(pane, nullptr, nullptr);
  } else {
    // The step from the last source to its copy, repeated.
    Transform step;
    ResetTransform(step);
    CopyTransform(step, *first->placement);
    ApplyInverseTransform(step, *source->placement);
    PlaceDuplicates(pane, &step, source);
  }
  Tell(pane, kNotifyEdited, kNotifyChange);
  // Set last for the same reason. It names the feature just copied, not the new copy; the copy is
  // now selected, so the next Duplicate measures from this one to it.
  pane.duplicateSource = first;
  return status;
}

// Undoing is a second commit of the same group after InvertUndoGroup has turned it round. A
// current group of another kind is left alone.
std::int16_t Undo(SurfaceEditorPane& pane) {
  UndoGroup* group = CurrentUndoGroup();
  if (group == nullptr || GetUndoGroupKind(*group) != kUndoFeatures) return 0;
  struct Target {
    Surface* surface;
    SurfaceFeature* feature;
  };
  // Surface and feature are noted from the first record of each list before the inversion and the
  // commit, and the loop afterwards works from these copies.
  std::vector<Target> targets;
  for (std::int32_t l = 0; l < UndoListCount(*group); ++l)
    if (auto* record = dynamic_cast<FeatureUndoRecord*>(PointerAt<UndoRecord>(UndoListAt(*group, l), 0)))
      targets.push_back({record->surface, record->feature});
  if (InvertUndoGroup(*group) != 0 || CommitPaneEdit(*group) != 0) {
    PaneInvalidate(pane);
    return 0;
  }
  for (const Target& t : targets) {
    // Another editor's surface keeps this selection as it is.
    if (t.surface != pane.surface || pane.selection == nullptr) continue;
    EditableFeature* f = AsEditableFeature(t.feature);
    // A null feature stands for the surface itself, as CommitStyleEdit adds it. Undoing such an
    // edit selects the surface and empties the feature list.
    if (t.feature == nullptr) {
      pane.surfaceSelected = 1;
      static_cast<void>(pane.selection->ArraySetCount(0));
    } else if (f != nullptr) {
      const EditableFeature* key = f;
      const std::int32_t at = pane.selection->ArrayIndexOf(&key);
      // The hit state left by the commit decides: none takes the feature out of the selection,
      // anything else puts it in front. The test of at keeps a feature from being listed twice.
      if (FeatureHit(*f) == kOutlineHitNone) {
        if (at >= 0) static_cast<void>(pane.selection->ArrayRemoveAt(at));
      } else if (at < 0) {
        static_cast<void>(pane.selection->ArrayInsertAt(0, &f));
      }
    }
  }
  PaneInvalidate(pane);
  Tell(pane, kNotifyEdited, kNotifyEditDone);
  Tell(pane, kNotifyEdited, kNotifyAfterEdit);
  return 0;
}

// One record carries the step for all selected features, so a single undo takes the whole move
// back.
void ReorderSelectedFeatures(SurfaceEditorPane& pane, std::int16_t step) {
  const std::vector<EditableFeature*> features = Features(pane.selection);
  if (features.empty() || pane.surface == nullptr) return;
  UndoGroup* group = BeginUndoGroup(kUndoFeatures);
  if (group == nullptr) return;
  if (auto* r = dynamic_cast<FeatureOrderUndoRecord*>(MakeUndoRecord(*group, kUndoDrawingOrder)))
    SetUndoFeatureOrderStep(*r, step);
  for (EditableFeature* f : features) AddUndoFeatureTarget(*group, pane.surface, f);
  if (CommitPaneEdit(*group) == 0) Tell(pane, kNotifyEdited, kNotifyChange);
}

void ShowOtherFace(SurfaceEditorPane& pane) {
  const bool inside = ViewType(pane.geometry) == kViewFlatSide0;
  const std::int16_t newType = inside ? kViewFlatSide2 : kViewFlatSide0;
  const FaceSide leaving = inside ? kInsideSide : kOutsideSide;
  if (pane.selection != nullptr && pane.surface != nullptr) {
    // Runs backwards because removing an entry shifts the later ones down. Only features on the
    // face being left are dropped; those on the opening side, or in no side list, stay selected.
    for (std::int32_t i = pane.selection->ArrayCount() - 1; i >= 0; --i) {
      EditableFeature* f = PointerAt<EditableFeature>(pane.selection, i);
      if (f == nullptr || FeatureSideIndex(*pane.surface, *f) != leaving) continue;
      SetEditorFeatureHit(*f, kOutlineHitNone);
      static_cast<void>(pane.selection->ArrayRemoveAt(i));
    }
  }
  // The two faces are shown mirrored, so a centre at x = 5 becomes -5 and the same spot of the
  // surface stays in the middle.
  pane.centrePoint.x = -pane.centrePoint.x;
  if (ModelWindow* window = pane.Window()) window->ChangeViewType(newType);
}

}  // namespace

// The zoom items and the separator come first, and the order items must begin at number
// kFirstOrderItem. Adding an item ahead of them means changing that constant.
SurfaceMenu::SurfaceMenu(Document* document) : Menu("Surface", document) {
  ZoomMenuItems(*this);
  static_cast<void>(MenuAppendSeparator(*this));
  for (const char* text : kOrderTexts) static_cast<void>(MenuAppendItem(text));
  for (std::int16_t item = kFirstOrderItem; item < kFirstOrderItem + 4; ++item)
    MenuSetItemMnemonicPosition(*this, item, kOrderMnemonic);
  MenuSetSortKey(*this, kSurfaceMenuSortKey);
}

void SurfaceMenu::DoCommand(std::int16_t item, std::int32_t modifiers) {
  if (pane == nullptr) return;
  if (item >= kFirstOrderItem && item < kFirstOrderItem + 4) ReorderSelectedFeatures(*pane, kOrderSteps[item - kFirstOrderItem]);
  else DesignMenuCommand(*pane, item, modifiers);
}

void SurfaceMenu::UpdateMenu() {
  if (pane != nullptr) DesignMenuUpdate(*this, *pane);
}

// While a drag is running each command is turned down with 0, so the view cannot change under the
// gesture. 1 means handled.
std::int32_t SurfaceEditorPane::Command(std::int32_t code, std::int32_t flags) {
  if (dragMode != kDragIdle) return 0;
  if (code == kCommandOpposite) {
    ShowOtherFace(*this);
    return 1;
  }
  return DrawingView::Command(code, flags);
}

std::int16_t SurfaceEditorPane::EditCommand(std::int32_t code, std::int32_t) {
  switch (code) {
    case kEditCodeCopy: return Copy(*this);
    case kEditCodeClear: return Clear(*this);
    case kEditCodeCut: {
      // Tested before Copy, which resets the clipboard stream before it finds out that nothing is
      // selected. An empty cut therefore leaves the clipboard as it was.
      if (ArrayCountOf(selection) == 0) return -1;
      const std::int16_t copied = Copy(*this);
      static_cast<void>(Clear(*this));
      return copied;
    }
    case kEditCodePaste: return Paste(*this);
    case kEditCodeDuplicate: return Duplicate(*this);
    case kEditCodeUndo: return Undo(*this);
    default: return 0;
  }
}

std::int16_t SurfaceEditorPane::ClipboardStream(Stream& stream) { return TransferSurfaceClipboard(*this, stream); }

// Null when the window's supervisor is not a ModelDocument; the clipboard transfer then goes on
// without textures.
TextureTable* PaneTextureTable(const SurfaceEditorPane& pane) {
  const ModelWindow* window = pane.Window();
  const auto* document = window != nullptr ? dynamic_cast<const ModelDocument*>(window->supervisor) : nullptr;
  return document != nullptr ? document->textureTable : nullptr;
}

// Serves both directions, chosen by the stream's mode, and expects the stream to stand just past
// the clipboard tag. The manager's begin and end calls must stay paired, which is why both
// branches run on to the single return.
std::int16_t TransferSurfaceClipboard(SurfaceEditorPane& pane, Stream& stream) {
  ScaleFactor ownUnits;
  if (const ScaleFactor* units = OwnerUnits(pane)) CopyScaleFactor(*units, ownUnits);
  TextureManager* manager = TheTextureManager();
  TextureTable* table = PaneTextureTable(pane);
  const bool textures = manager != nullptr && table != nullptr;
  if (textures) BeginTextureTableForClip(*manager, stream, *table);
  std::int16_t status = 0;
  if (stream.StreamMode() == kStreamWrite) {
    status = WriteFeatures(pane, stream, ownUnits);
    // The table chunk is written even when there were no features or writing them failed. The
    // features' status takes precedence over the table's.
    std::int16_t written = 0;
    if (textures) {
      written = TransferTextureTableChunk(*manager, stream);
    } else {
      // No textures to name: the table is empty.
      written = stream.StreamBeginWriteChunk(kTagTextureTable);
      if (written == 0) written = stream.StreamEndChunk();
    }
    if (status == 0) status = written;
  } else {
    const FaceSide target = EditTargetSide(pane);
    // Features are accepted only if they would land on the opening side or the face in view.
    // Otherwise they are read and dropped, and the empty selection makes the status kNothingThere.
    const bool taken = target == kOpeningSide || static_cast<std::int16_t>(target) == FlatViewSide(pane.geometry);
    status = pane.surface == nullptr || pane.selection == nullptr
                 ? kNothingThere
                 : ReadClipboardFeatures(stream, *pane.surface, *pane.selection, ownUnits, taken,
                                         textures ? manager : nullptr);
  }
  if (textures) EndTextureTableForClip(*manager);
  return status;
}

// Moves the batch as one, so distances between features are kept: with the first at (10, 10), the
// view's centre at (50, 30) and a grid of 4, everything moves by (40, 20). The point is turned
// into view terms for the comparison and the step is turned back before it is recorded.
void PlacePastedFeatures(SurfaceEditorPane& pane) {
  const std::vector<EditableFeature*> features = Features(pane.selection);
  UndoGroup* group = BeginPlacing(pane, features);
  if (group == nullptr) return;
  const FaceSide side = PlacementSide(pane, features);
  FixedPoint q = features[0]->placement != nullptr ? GetTransformTranslation2D(*features[0]->placement) : FixedPoint{0, 0};
  q = FlatViewPoint(pane.geometry, q.x, q.y);
  const FixedPoint c = KeepPointInView(pane, pane.centrePoint, true);
  FixedPoint d{c.x - q.x, c.y - q.y};
  if (const ModelWindow* window = pane.Window()) {
    const FixedPoint grid = ModelWindowGridSteps(*window);
    // The step is snapped, not the landing point, so a feature that lay off the grid keeps its
    // offset from it.
    d = SnapToGrid(d, grid.x, grid.y);
  }
  d = FlatViewPoint(pane.geometry, d.x, d.y);
  if (auto* r = dynamic_cast<FeatureGeometryUndoRecord*>(MakeUndoRecord(*group, kUndoMove)))
    SetUndoFeaturePoints(*r, {0, 0}, d);
  if (auto* r = dynamic_cast<FeatureSideListUndoRecord*>(MakeUndoRecord(*group, kUndoInsertObject)))
    SetUndoFeatureSideList(*r, side);
  PlaceAndCommit(pane, *group, features);
}

void PlaceDuplicates(SurfaceEditorPane& pane, const Transform* step, EditableFeature* source) {
  const std::vector<EditableFeature*> features = Features(pane.selection);
  UndoGroup* group = BeginPlacing(pane, features);
  if (group == nullptr) return;
  auto* add = dynamic_cast<FeatureSideListUndoRecord*>(MakeUndoRecord(*group, kUndoInsertObject));
  if (step != nullptr) {
    const std::optional<FaceSide> sourceSide = source != nullptr ? FeatureSideIndex(*pane.surface, *source) : std::nullopt;
    // The copies go to the source's own side list; if the source is in none, PlacementSide
    // chooses.
    if (add != nullptr) SetUndoFeatureSideList(*add, sourceSide.value_or(PlacementSide(pane, features)));
    for (EditableFeature* f : features) {
      if (f->placement == nullptr) continue;
      // The old placement is set aside because the step is written over it first and the old one
      // then applied to that. No move record is needed, as the copies enter the surface already in
      // position.
      Transform own;
      ResetTransform(own);
      CopyTransform(own, *f->placement);
      CopyTransform(*f->placement, *step);
      ApplyTransform(*f->placement, own);
      f->RefreshFeature();
    }
  } else {
    if (add != nullptr) SetUndoFeatureSideList(*add, PlacementSide(pane, features));
    FixedPoint g{FixedOne, FixedOne};
    if (const ModelWindow* window = pane.Window()) g = ModelWindowGridSteps(*window);
    g = FlatViewPoint(pane.geometry, g.x, g.y);
    if (auto* r = dynamic_cast<FeatureGeometryUndoRecord*>(MakeUndoRecord(*group, kUndoMove)))
      SetUndoFeaturePoints(*r, {0, 0}, g);
  }
  PlaceAndCommit(pane, *group, features);
}

std::int16_t ReadClipboardFeatures(Stream& stream, EditableSurface& surface, DynamicArray& selection,
                                   const ScaleFactor& units, bool taken, TextureManager* textures) {
  ScaleFactor clipUnits;
  // Starting from the surface's own units gives a ratio of 1, so features in a stream without a
  // units chunk keep their size.
  CopyScaleFactor(units, clipUnits);
  Fixed k = FixedFromDouble(ScaleFactorRatio(clipUnits, units));
  std::int16_t status = 0;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    if (tag == kTagVersion) {
      static_cast<void>(TransferStreamVersion(stream));
    } else if (tag == kTagUnits) {
      if (clipUnits.Transfer(stream) == 0) k = FixedFromDouble(ScaleFactorRatio(clipUnits, units));
    } else if (tag == kTagTextureTable && textures != nullptr) {
      static_cast<void>(TransferTextureTable(*textures, stream));  // a damaged table leaves the textures out
    } else if (tag == kTagFeature) {
      EditableFeature* feature = AsEditableFeature(surface.NewFeature());
      if (feature == nullptr) {
        status = kStreamOutOfMemory;
      } else {
        feature->InitFeature();
        status = feature->Transfer(stream);
        if (status != 0 || !taken) {
          // Neither a failed one nor one for the far face goes anywhere.
          feature->CleanupFeature();
        } else {
          ScaleFeature(*feature, k);
          // A feature the list cannot take is freed at once, as nothing else points to it, and
          // reading goes on.
          if (selection.ArrayInsertAt(0, &feature) < 0) feature->CleanupFeature();
        }
      }
    }
    // Runs for every tag, so a chunk of unknown kind is passed over and one read only in part is
    // closed before the next begins.
    static_cast<void>(stream.StreamEndChunk());
  }
  if (selection.ArrayCount() == 0 && status == 0) status = kNothingThere;
  return status;
}

// A position of 0 means nothing has been written. The check itself returns 1 for a match when
// reading, while Copy takes 0 as success when writing. Position and mode are put back afterwards,
// so asking does not disturb the stream.
std::int16_t ClipboardHoldsFeatures(Stream& clipboard) {
  if (clipboard.StreamPosition() <= 0) return 0;
  const std::int16_t mode = clipboard.StreamMode();
  const std::int32_t position = clipboard.StreamPosition();
  static_cast<void>(clipboard.StreamSetMode(kStreamRead));
  static_cast<void>(clipboard.StreamSeek(0));
  const std::int16_t holds = TransferOrCheckTag(clipboard, kClipboardFeatures) == 1 ? 1 : 0;
  static_cast<void>(clipboard.StreamSeek(position));
  static_cast<void>(clipboard.StreamSetMode(mode));
  return holds;
}

}  // namespace qc
