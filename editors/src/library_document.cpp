// The library's content document: its one window, the library file it
// shows, and the preview model each shown item gets.
#include "editors/library_document.h"

#include <new>

#include "editors/library/library_file.h"
#include "editors/library_window.h"
#include "framework/file.h"
#include "framework/typed_array.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/prism.h"
#include "model/records/preference_set.h"
#include "model/textures/texture_entry.h"
#include "render/path_observer.h"

namespace qc {
namespace {

// The observer stands this far back from the item, on the y axis.
constexpr std::int16_t kPreviewDistance = -120;
// Passed to SetObjectColor where a color is set and the opacity must stay as it is; both the floor
// and the sky color use it.
constexpr std::uint16_t kOpacityUnchanged = 0xFFFF;  // opacity -1: the colour alone
constexpr std::uint8_t kFloorAxis = 3;               // along z
constexpr std::uint8_t kFloorForm = 1;
constexpr double kFloorExtent0 = 350.0, kFloorExtent1 = 249.0;
constexpr std::int16_t kFloorOutline[][2] = {{0, 120}, {120, 120}, {120, -120}, {0, -120}};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

// Puts whole in the upper 16 bits and keeps the lower 16 bits of fraction. With -120 and a
// fraction of 0x8000 the result is 0xFF888000, which reads as -119.5: the fraction adds upward,
// also for a negative whole. The shift is done unsigned so that a negative whole is well defined.
Fixed WholeWithFraction(std::int16_t whole, Fixed fraction) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)) << 16 |
                            (static_cast<std::uint32_t>(fraction) & 0xFFFFu));
}

// Entries are taken from the end, and the loop ends because each destroyed entry lowers
// ArrayCount. The table itself goes last.
void DestroyTable(TextureTable* table) {
  if (table == nullptr) return;
  // Each entry leaves the table as it goes.
  while (table->ArrayCount() > 0) DestroyTextureEntry(TextureAt(*table, table->ArrayCount() - 1));
  delete table;
}

// Builds the floor slab in the current preview model and returns it, or null if a step fails. The
// caller must have checked modelRoot, which is dereferenced here without a test.
ModelObject* MakeFloor(LibraryDocument& content) {
  ModelObject* floor = content.rootHolder->NewRootObject();
  if (floor == nullptr) return nullptr;
  floor->Init(content.rootHolder);
  ArrayPtr outline(NewArrayOf<FixedPoint>(4));
  // Once made turns false, the short-circuit skips the remaining steps, so outline is not
  // dereferenced when its allocation failed.
  bool made = outline != nullptr;
  for (const auto& point : kFloorOutline) {
    FixedPoint p{static_cast<Fixed>(point[0]) * FixedOne, static_cast<Fixed>(point[1]) * FixedOne};
    made = made && outline->ArrayAppend(&p) >= 0;
  }
  made = made && MakePrism(*floor, kFloorAxis, kFloorForm, *outline, FixedFromDouble(kFloorExtent0),
                           FixedFromDouble(kFloorExtent1)) == 0;
  if (made) {
    SetObjectColor(*floor, kWhite, kOpacityUnchanged, kObjectBothSides);
    made = InsertIntoContainer(*content.modelRoot, *floor) == 0;
  }
  // A floor that could not be finished or inserted is destroyed here, since the caller gets null
  // and could not release it.
  if (!made) {
    floor->Destroy();
    return nullptr;
  }
  return floor;
}

}  // namespace

std::int16_t LibraryDocument::Transfer(Stream& stream) {
  return libraryWindow != nullptr ? libraryWindow->Transfer(stream) : kLibraryDamaged;
}

void LibraryDocument::Init(qc::Document* frame) {
  // An existing context is kept. After a failed allocation it stays null, which
  // NewLibraryPreviewModel tests for.
  if (context == nullptr) context = new (std::nothrow) WindowContextBlock;
  ModelDocument::Init(frame);
  if (textureTable != nullptr) TextureTableSetOwner(*textureTable, 0);
  FixedVector3 position{};
  FixedVector3 angles{};
  DocumentCameraState(*this, position, angles);
  // Replaces the whole part of y and keeps the fraction the camera already had; x, z and the
  // angles go back unchanged.
  position.y = WholeWithFraction(kPreviewDistance, position.y);
  DocumentCameraMove(*this, position, angles);
  // Both start out null. Until MakeWalkWindow supplies a window, Transfer answers kLibraryDamaged.
  libraryFile = nullptr;
  libraryWindow = nullptr;
}

Window* LibraryDocument::WindowForKind(std::int16_t windowKind) {
  // A child window of the frame, as the walk view's, not a floating palette.
  return ModelDocument::WindowForKind(windowKind == kKindLibraryWalkView ? kKindWalkView : windowKind);
}

std::int16_t LibraryDocument::IsEmpty() { return LibraryWindowEmpty(libraryWindow); }

WindowContent* LibraryDocument::MakeWalkWindow() {
  // The pointer is kept as well as returned, because Transfer and IsEmpty work through it. It is
  // null when memory runs out.
  libraryWindow = new (std::nothrow) LibraryWindow;
  return libraryWindow;
}

void SetLibraryFile(LibraryDocument& content, File* file) {
  content.libraryFile = file;
  // A null file clears the pointer but leaves the last title standing.
  if (file != nullptr) content.WindowContent::SetTitle(FileFormatName(*file).c_str());
}

// Replaces the texture table and the model with fresh ones and hooks the observer and the context
// to them. Returns the floor, or null when none was asked for or it could not be made. Pointers
// into the former model are invalid after this call.
ModelObject* NewLibraryPreviewModel(LibraryDocument& content, bool withFloor) {
  DestroyTable(content.textureTable);
  content.textureTable = new (std::nothrow) TextureTable;
  if (content.textureTable != nullptr) TextureTableSetOwner(*content.textureTable, 0);
  // The observer stands in the old model until it is attached to the new one.
  if (content.walkObserver != nullptr) DetachObserverFromModel(*content.walkObserver);
  delete content.rootHolder;
  // Cleared at once, so that no pointer into the deleted model remains if the new holder can't be
  // made or initialized.
  content.modelRoot = nullptr;
  content.rootHolder = content.MakeRootHolder();
  // If initialization fails, rootHolder is set but modelRoot stays null, so the steps below test
  // modelRoot.
  if (content.rootHolder != nullptr && content.rootHolder->InitModelRootHolder() == 0)
    content.modelRoot = content.rootHolder->Root();
  ModelObject* floor = nullptr;
  if (content.modelRoot != nullptr) {
    if (content.preferences != nullptr)
      SetObjectColor(*content.modelRoot, content.preferences->lighting->skyColor, kOpacityUnchanged,
                     kObjectBothSides);
    if (withFloor) floor = MakeFloor(content);
  }
  // Copied even when null, or the context would keep pointing into the deleted model.
  if (content.context != nullptr) content.context->modelRoot = content.modelRoot;
  if (content.walkObserver != nullptr) {
    // The new holder must be in place before the observer is attached, since the old one is
    // already deleted.
    content.walkObserver->rootHolder = content.rootHolder;
    AttachObserverToModel(*content.walkObserver);
  }
  // Sent after the context and the observer have been switched over, so that receivers find the
  // new model in both.
  content.Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  if (content.modelRoot != nullptr) ClearObjectUnits(*content.modelRoot);
  return floor;
}

}  // namespace qc
