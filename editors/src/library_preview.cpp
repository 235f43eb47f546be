// The preview of a library item: its objects, moved so that the first one
// stands at the origin on the floor level and seen from 120 units back; or a
// feature on the floor's top, scaled from the item's units to inches.
#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "editors/library_document.h"
#include "editors/library_window.h"
#include "framework/four_char_code.h"
#include "framework/typed_values.h"
#include "geometry/scale_factor.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "model/objects/object_tree_chunks.h"
#include "model/records/texture_table_chunks.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_chunks.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_manager.h"

namespace qc {
namespace {

// The move that takes a value of the item's bytes back to 0; the most
// negative Fixed, which has no negation, goes as far as a Fixed can.
Fixed Opposite(Fixed value) {
  return value == std::numeric_limits<Fixed>::min() ? std::numeric_limits<Fixed>::max() : -value;
}

constexpr std::uint32_t kTagVersion = FourCharCode("VERS");
constexpr std::uint32_t kTagTextureTable = FourCharCode("TXTB");
constexpr std::int16_t kViewDistance = -120, kViewHeight = 66;
// A feature is drawn in inches; units this close to them are taken as such.
constexpr double kMetresPerInch = 0.0254;
// Ratios within this band count as equal units: 1.00005 leaves a feature unscaled, 1.001 scales
// it.
constexpr double kSameScaleLow = 0.999, kSameScaleHigh = 1.0001;
constexpr FaceSide kFeatureSide = static_cast<FaceSide>(1);
// Far enough to put the feature first of its side.
constexpr std::int32_t kToFront = -32000;

// Sets the whole part and keeps the 16 fraction bits: 66 with a fraction of 0x4000 gives 66.25.
Fixed WholeWithFraction(std::int16_t whole, Fixed fraction) {
  return static_cast<Fixed>(static_cast<std::uint32_t>(static_cast<std::int32_t>(whole)) << 16 |
                            (static_cast<std::uint32_t>(fraction) & 0xFFFFu));
}

// Holds an object until the model takes it, so that each early return in Object gives it up
// through Destroy.
struct ObjectDestroyer {
  void operator()(ModelObject* object) const {
    if (object != nullptr) object->Destroy();
  }
};
using ObjectPtr = std::unique_ptr<ModelObject, ObjectDestroyer>;

// Does the same for a feature that is not yet on a surface, through CleanupFeature.
struct FeatureCleaner {
  void operator()(SurfaceFeature* feature) const {
    if (feature != nullptr) feature->CleanupFeature();
  }
};

// Reads the chunks of one item into the document's model. What it learns on the way, the units and
// the offset, applies to the chunks that follow.
class BodyReader {
 public:
  BodyReader(LibraryWindow& window, LibraryDocument& document) : window_(window), document_(document) {}

  std::int16_t Read(Stream& stream) {
    for (;;) {
      const std::uint32_t tag = stream.StreamBeginReadChunk();
      if (tag == 0) return 0;
      const std::int16_t result = Chunk(tag, stream);
      // The chunk is closed even if reading it failed, so that begin and end stay paired. The
      // chunk's own error is reported ahead of one from closing it.
      const std::int16_t ended = stream.StreamEndChunk();
      if (result != 0) return result;
      if (ended != 0) return ended;
    }
  }

 private:
  std::int16_t Chunk(std::uint32_t tag, Stream& stream) {
    if (tag == kTagVersion) return TransferStreamVersion(stream);
    // Units and features are read when there is a floor to put the feature on. The units must come
    // before the feature in the stream, or it is added unscaled.
    if (tag == kTagUnits && window_.floor != nullptr) {
      units_ = std::make_unique<ScaleFactor>();
      return units_->Transfer(stream);
    }
    if (tag == kTagTextureTable) {
      TextureManager* textures = TheTextureManager();
      return textures != nullptr ? TransferTextureTable(*textures, stream) : 0;
    }
    if (tag == kTagShape || tag == kTagGroup) return Object(tag, stream);
    if (tag == kTagFeature && window_.floor != nullptr) return Feature(stream);
    // Unknown tags are no error: the chunk is closed by Read and the loop goes on.
    return 0;
  }

  std::int16_t Object(std::uint32_t tag, Stream& stream) {
    ModelRootHolder* holder = document_.rootHolder;
    if (holder == nullptr || document_.modelRoot == nullptr) return 0;
    ObjectPtr object(holder->NewRootObject());
    if (object == nullptr) return kArrayOutOfMemory;
    object->Init(holder);
    const std::int16_t read = tag == kTagGroup ? StreamGroup(*object, stream) : object->Transfer(stream);
    if (read != 0) return read;
    // An incomplete object is dropped and reading continues; it does not set the offset either.
    if (!IsObjectComplete(*object)) return 0;
    // The first complete object fixes the offset for the whole item, so the later ones keep their
    // places relative to it.
    if (first_) {
      first_ = false;
      const FixedVector3 at = object->localPlacement != nullptr ? object->localPlacement->translation : FixedVector3{};
      // x and y come from the object's placement, z from the bottom of its bounds in whole units.
      // A placement at (10, -4) with a bottom at 12 gives the offset (-10, 4, -12), which puts the
      // underside at height 0.
      offset_ = {Opposite(at.x), Opposite(at.y),
                 Opposite(static_cast<Fixed>(static_cast<std::int32_t>(object->worldBounds.min.z) * FixedOne))};
      FixedVector3 position{};
      FixedVector3 angles{};
      DocumentCameraState(document_, position, angles);
      // Centers the camera on x and zeroes its angles, while y and z keep their fractions.
      DocumentCameraMove(document_,
                         {0, WholeWithFraction(kViewDistance, position.y), WholeWithFraction(kViewHeight, position.z)},
                         FixedVector3{});
    }
    TranslateObject(*object, offset_);
    // If the insertion fails, the pointer still owns the object and destroys it on return.
    if (const std::int16_t inserted = InsertIntoContainer(*document_.modelRoot, *object); inserted != 0)
      return inserted;
    static_cast<void>(object.release());  // the model's now
    return 0;
  }

  std::int16_t Feature(Stream& stream) {
    std::unique_ptr<SurfaceFeature, FeatureCleaner> feature(new (std::nothrow) SurfaceFeature);
    if (feature == nullptr) return kArrayOutOfMemory;
    feature->InitFeature();
    if (const std::int16_t read = feature->Transfer(stream); read != 0) return read;
    if (!IsValidFeature(*feature)) return 0;
    if (units_ != nullptr) {
      ScaleFactor inches;
      SetScaleFactor(inches, kMetresPerInch);
      // Without a units chunk this is skipped and the feature keeps its size. Otherwise the item's
      // units are compared with inches and scaling is left out when they agree.
      const double ratio = ScaleFactorRatioInverse(inches, *units_);
      if (ratio < kSameScaleLow || ratio > kSameScaleHigh) ScaleFeature(*feature, ratio);
    }
    // The floor's last face is taken as its top. If it has no surface, the feature is cleaned up
    // and the item still counts as read.
    Surface* top = ObjectSurface(*window_.floor, TotalFaceCount(*window_.floor) - 1);
    if (top == nullptr) return 0;
    // Ownership is given up before the surface takes the feature, or it would be cleaned up while
    // still in use there.
    SurfaceFeature& adopted = *feature.release();
    AddSurfaceFeature(*top, adopted, kFeatureSide);
    // The feature has to be on the surface before it can be moved within its order.
    ReorderSurfaceFeature(*top, adopted, kToFront, kFeatureSide);
    return 0;
  }

  LibraryWindow& window_;
  LibraryDocument& document_;
  std::unique_ptr<ScaleFactor> units_;
  bool first_ = true;
  FixedVector3 offset_{};
};

}  // namespace

std::int16_t ReadLibraryItemBody(LibraryWindow& window, Stream& stream) {
  // A window whose supervisor is null or some other kind of document reads nothing and reports
  // success.
  auto* document = dynamic_cast<LibraryDocument*>(window.supervisor);
  if (document == nullptr) return 0;
  // A new reader for each call starts without units or offset, so nothing carries over from the
  // item read before.
  return BodyReader(window, *document).Read(stream);
}

}  // namespace qc
