#include "render/openings.h"

#include <algorithm>

#include "frame_helpers.h"
#include "framework/drawing.h"
#include "framework/offscreen.h"
#include "framework/typed_array.h"
#include "model/surfaces/feature_walk_paint.h"
#include "model/objects/model_object.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/textures/texture_entry.h"
#include "render/texture_mapper.h"
#include "render/eye_space.h"
#include "render/region_drawing.h"
#include "render/region_ops.h"
#include "render/textured_faces.h"
#include "render/view_points.h"

namespace qc {

namespace {

using frame::Elements;
using frame::kWhite;
using frame::ThreeQuarters;

constexpr std::uint16_t kOpaque = 0xFFFF;
constexpr std::int16_t kRoleOwn = 0;
constexpr std::int16_t kRoleContent = 1;

ObjectRenderData* DataOf(ModelObject* object) { return object == nullptr ? nullptr : object->renderData; }

// (a x b + 0x7FFF) >> 16: a product of two 16-bit fractions, rounded.
std::uint32_t Scale16(std::uint32_t a, std::uint32_t b) { return (a * b + 0x7FFFu) >> 16; }
std::uint16_t Saturate(std::uint32_t v) { return static_cast<std::uint16_t>(std::min<std::uint32_t>(v, 0xFFFFu)); }

std::int16_t RoleOf(std::int16_t own) { return own != 0 ? kRoleOwn : kRoleContent; }
// The side a pass stands for: own faces are seen from side 0, contents from
// side 2.
FaceSide SideOf(std::int16_t own, std::int16_t pass) {
  const auto side = static_cast<FaceSide>(pass);
  return own != 0 ? side : OppositeSide(side);
}

// Looking out of a space through one of its faces: the space the face's
// partners resolve to (stopping at the object the face is seen through),
// else the space around the face's object.
SpaceBehind OutwardView(const Surface* surface, ObjectRenderData& faceData, const Observer& o) {
  SpaceBehind behind;
  if (surface != nullptr && surface->stacks[0] != nullptr) {
    behind.target = DataOf(surface->resolvedSpace);
    behind.stopAt = DataOf(surface->resolvedObject);
    behind.links = surface->stacks[0];
    behind.linkCount = surface->stackPosition;
  } else {
    behind.target = faceData.owner == nullptr ? nullptr : DataOf(ContainingShape(*faceData.owner));
    behind.stopAt = &faceData;
  }
  if (o.seeThrough == 0) {
    behind.links = nullptr;
    behind.linkCount = 0;
  }
  if (o.seeOut == 0) {
    behind.target = nullptr;
    behind.stopAt = nullptr;
  }
  return behind;
}

// Looking into an object through one of its faces from outside.
SpaceBehind InwardView(const Surface* surface, ObjectRenderData& faceData) {
  SpaceBehind behind;
  behind.target = &faceData;
  behind.links = surface == nullptr ? nullptr : surface->stacks[1];
  behind.linkCount = ArrayCountOf(behind.links);
  return behind;
}

RenderItem* ItemOf(const Surface* surface) {
  return surface == nullptr || SurfaceItemCount(*surface) == 0 ? nullptr : SurfaceItemAt(*surface, 0);
}

// One partner of a face, behind its opening: its space seen through its own
// face's outline.
void RenderPartner(const DynamicArray& links, std::int32_t index, Observer& o, Region* region,
                   const ObjectRenderData* stopAt, RenderTint tint) {
  const SurfaceLink link = ArrayAt<SurfaceLink>(links, index);
  ObjectRenderData* space = DataOf(link.object);
  const RenderItem* via = ItemOf(link.surface);
  if (space != nullptr && via != nullptr) RenderSpace(*space, o, region, stopAt, via, tint);
}

// The far side of the face whose traversal brought the frame here: its
// features and partners there are behind everything the opening showed.
void ContinueThroughOuterFace(RenderItem& outer, std::int16_t outerOwn, Observer& o, Region* region,
                              RenderTint tint) {
  const Surface* surface = outer.surface;
  if (surface == nullptr) return;
  const std::size_t far = SideIndex(outerOwn != 0 ? kOutsideSide : kInsideSide);
  if (surface->features[far] != nullptr || surface->seeThrough[far][RoleOf(outerOwn)] != 0)
    TraverseSpace(outer, o, region, outerOwn, kPassFar, tint);
}

// Counts one level of openings for as long as it lives.
class OpeningLevel {
 public:
  explicit OpeningLevel(Observer& o) : o_(o) { ++o_.openingDepth; }
  ~OpeningLevel() { --o_.openingDepth; }
  OpeningLevel(const OpeningLevel&) = delete;
  OpeningLevel& operator=(const OpeningLevel&) = delete;

 private:
  Observer& o_;
};

bool TooDeep(const Observer& o) { return o.openingDepth >= kMaxOpeningDepth; }

FeatureRenderOptions FeatureOptions(const Observer& o) {
  return {o.frame != 0, o.fill != 0, o.shaded != 0, o.white != 0, o.blackFrames != 0, o.blendedTranslucency != 0};
}

// A feature is textured as a face is: textures on, an image, the edge form,
// a back buffer the spans write, and coordinates that followed its clipping.
FaceTexturing FeatureTexturingOf(const SurfaceFeature& f, const Observer& o, const Region* region) {
  FaceTexturing t;
  const Q_Offscreen* backBuffer = BackBuffer();
  if (o.textures == 0 || region == nullptr || region->direct == 0 || !TextureHasImage(f.texture) ||
      backBuffer == nullptr || !TexturedSpansReach(*backBuffer))
    return t;
  const std::int32_t n = ArrayCountOf(f.screenPoints);
  if (ArrayCountOf(f.clippedTexCoords) != n || ArrayCountOf(f.screenVertices) < n) return t;
  t.textured = true;
  t.transparent = f.texture->settings.transparentTexels != 0;
  return t;
}

// How a feature is seen: its paint, and the tint it hands to what lies
// behind it (its colour gathered into the incoming tint when translucency is
// blended; none otherwise).
struct FeatureLook {
  FeatureWalkPaint paint;
  RenderTint passed;
};

FeatureLook LookOfFeature(const SurfaceFeature& feature, const Observer& o, std::int16_t ownView, RenderTint tint) {
  TranslucencyTint gathered{{tint.red, tint.green, tint.blue}, tint.opacity};
  const bool blending = o.blendedTranslucency != 0 && o.white == 0;
  FeatureLook look;
  look.paint = FeatureWalkColors(feature, FeatureOptions(o), ownView != 0, blending ? &gathered : nullptr);
  look.passed = blending ? RenderTint{gathered.color.red, gathered.color.green, gathered.color.blue, gathered.opacity}
                         : RenderTint{};
  return look;
}

// What lies behind a feature shows unless the feature is opaque or a texture
// without see-through texels covers it.
bool SeenThrough(const FeatureWalkPaint& paint, const FaceTexturing& texturing) {
  return paint.seeThrough && !(texturing.textured && !texturing.transparent);
}

// The feature's outline within `region`, as what lies behind it is drawn
// through it. Seen from inside, its points run the other way round.
Region* FeatureRegion(const Region* region, const SurfaceFeature& feature, std::int16_t ownView) {
  return RegionFromPolygon(region,
                           ScreenPointsFromArray(Elements<ScreenPoint>(*feature.screenPoints), ownView != 0 ? 0 : 1));
}

// Whether the list of 32-bit stack indices names `value`.
bool Lists(const DynamicArray* list, std::int32_t value) {
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
    if (ArrayAt<std::int32_t>(*list, i) == value) return true;
  return false;
}

// Whether the contents list (ObjectRenderData*) holds `entry`.
bool Holds(const DynamicArray* contents, const ObjectRenderData* entry) {
  for (std::int32_t i = 0; i < ArrayCountOf(contents); ++i)
    if (ArrayAt<ObjectRenderData*>(*contents, i) == entry) return true;
  return false;
}

// Two openings whose Regions' corners lie this close are one: what tells
// them apart is the rounding of narrowing by the other face first.
constexpr Fixed kSameOpeningTolerance = FixedOne / 64;

// Whether an opening of the face's own, drawn after the partners' features,
// shows the partner of stack entry k through `partnerOpening` with the tint
// `passed` again: the same door cut in both faces of a linked pair. The
// partner's space, drawn through the partner's feature first, would then be
// drawn over, so it is entered once, through the face's opening, as with a
// door in that face alone; entered through both, every room along a row of
// such doors was drawn once for each of the 2^n ways through the doors
// before it.
bool OwnOpeningShowsPartner(RenderItem& item, Observer& o, Region* region, std::int16_t own, const SpaceBehind& behind,
                            std::int32_t k, const Region& partnerOpening, RenderTint passed, RenderTint tint) {
  const Surface& surface = *item.surface;
  const std::int16_t role = RoleOf(own);
  const std::int32_t linkCount = behind.links == nullptr ? 0 : std::min(behind.linkCount, behind.links->ArrayCount());
  if (behind.links != surface.stacks[role] || k >= linkCount) return false;
  const SurfaceLink link = ArrayAt<SurfaceLink>(*behind.links, k);
  const ObjectRenderData* space = DataOf(link.object);
  const RenderItem* via = ItemOf(link.surface);
  // Drawn along the link, the space stops at the face's stop object: alike
  // only when that is none of its contents.
  if (space == nullptr || via == nullptr || Holds(space->contents, behind.stopAt)) return false;
  const DynamicArray* features = surface.features[SideIndex(SideOf(own, kPassThrough))];
  const std::int8_t outcode = item.renderData == nullptr ? 0 : item.renderData->outcode;
  for (std::int32_t i = 0; i < ArrayCountOf(features); ++i) {
    SurfaceFeature& feature = *PointerAt<SurfaceFeature>(features, i);
    if (!Lists(feature.partners[role].get(), k) || PrepareFeatureForFrame(feature, o, outcode) == 0) continue;
    const FeatureLook look = LookOfFeature(feature, o, own, tint);
    if (!SeenThrough(look.paint, FeatureTexturingOf(feature, o, region)) || look.passed != passed) continue;
    Region* opening = FeatureRegion(region, feature, own);
    Region* through = opening == nullptr || opening->empty != 0 ? nullptr : frame::RegionThroughFace(opening, *via);
    const bool same = through != nullptr && through->empty == 0 &&
                      RegionsCoincide(*through, partnerOpening, kSameOpeningTolerance);
    FreeRegion(through);
    FreeRegion(opening);
    if (same) return true;
  }
  return false;
}

// The cover of a partner's feature that leads into the partner's space from
// outside: 0 when the face's own opening draws that space over it later.
std::uint16_t PartnerFeatureCover(SurfaceFeature& feature, RenderItem& item, Observer& o, Region* region,
                                  Region* use, std::int16_t own, const SpaceBehind& behind, std::int32_t k,
                                  const SpaceBehind& next, RenderTint tint) {
  const std::uint16_t cover = feature.coverage[kRoleContent];
  if (cover == 0 || next.target == nullptr || TooDeep(o)) return cover;
  const FeatureLook look = LookOfFeature(feature, o, 0, tint);
  if (!SeenThrough(look.paint, FeatureTexturingOf(feature, o, use))) return cover;
  Region* opening = FeatureRegion(use, feature, 0);
  const bool shown = opening != nullptr && opening->empty == 0 &&
                     OwnOpeningShowsPartner(item, o, region, own, behind, k, *opening, look.passed, tint);
  FreeRegion(opening);
  return shown ? 0 : cover;
}

// The linked faces of the item and their features, then its own features on
// the pass's side.
void TraverseLinksAndFeatures(RenderItem& item, Observer& o, Region* region, std::int16_t own, std::int16_t pass,
                              const SpaceBehind& behind, RenderTint tint) {
  Surface& surface = *item.surface;
  const std::int16_t role = RoleOf(own);
  const std::size_t side = SideIndex(SideOf(own, pass));
  const DynamicArray* stack = surface.stacks[role];
  const bool through = pass == kPassThrough;
  if (stack != nullptr && surface.seeThrough[side][role] != 0 && item.renderData != nullptr &&
      item.renderData->screenPoints != nullptr && item.clippedList != nullptr) {
    // The partners are seen only within this face's outline.
    Region* narrow = nullptr;
    Region* use = region;
    if (own != 0) {
      narrow = RegionFromPolygon(region, ScreenPointsFromIndices(Elements<ScreenPoint>(*item.renderData->screenPoints),
                                                                 Elements<std::int16_t>(*item.clippedList), 0));
      use = narrow;
    }
    if (use != nullptr && use->empty == 0) {
      for (std::int32_t k = 0; k < stack->ArrayCount(); ++k) {
        const SurfaceLink link = ArrayAt<SurfaceLink>(*stack, k);
        ObjectRenderData* data = DataOf(link.object);
        RenderItem* partner = ItemOf(link.surface);
        if (data == nullptr || partner == nullptr || RenderObjectStep(*data, o) == 0) continue;
        // Partners from the split on lie inside the space: they are seen
        // from inside their own objects.
        const std::int16_t inner = own != 0 && k >= surface.stackPosition ? 1 : 0;
        const std::size_t partnerSide = SideIndex(SideOf(inner, pass));
        const std::int16_t partnerRole = RoleOf(inner);
        SpaceBehind next;
        if (through && partner->renderData != nullptr) {
          if (inner != 0) next = OutwardView(link.surface, *partner->renderData, o);
          else if ((own != 0 && o.seeThrough != 0) || (own == 0 && o.seeIn != 0))
            next = InwardView(link.surface, *partner->renderData);
          if (partner->clippedAway == 0 && partner->opacity < kTintOpaque)
            TraverseOpening(*partner, o, use, inner, next, link.surface->coverage[partnerRole], item, own, tint);
        }
        const DynamicArray* features = link.surface->features[partnerSide];
        const std::int32_t n = ArrayCountOf(features);
        for (std::int32_t i = 0; i < n; ++i) {
          SurfaceFeature* feature = PointerAt<SurfaceFeature>(features, pass == kPassFar ? n - 1 - i : i);
          if (PrepareFeatureForFrame(*feature, o, data->outcode) == 0) continue;
          // A feature of an outer partner leads into the partner's space from
          // outside, which the face's own opening may show as well.
          const std::uint16_t cover =
              through && inner == 0 ? PartnerFeatureCover(*feature, item, o, region, use, own, behind, k, next, tint)
                                    : feature->coverage[partnerRole];
          TraverseFeatures(*feature, o, use, inner, next, cover, feature->partners[partnerRole].get(), item, own,
                           tint);
        }
      }
    }
    FreeRegion(narrow);
  }
  const DynamicArray* features = surface.features[side];
  const std::int32_t n = ArrayCountOf(features);
  const std::int8_t outcode = item.renderData == nullptr ? 0 : item.renderData->outcode;
  for (std::int32_t i = 0; i < n; ++i) {
    SurfaceFeature* feature = PointerAt<SurfaceFeature>(features, pass == kPassFar ? n - 1 - i : i);
    if (PrepareFeatureForFrame(*feature, o, outcode) == 0) continue;
    TraverseFeatures(*feature, o, region, own, behind, feature->coverage[role], feature->partners[role].get(),
                     item, own, tint);
  }
}

// The flat drawing of a face once what lies behind it is drawn: opaque,
// as a screen door, as its frame alone, or nothing. 1 when nothing is drawn.
std::int16_t DrawFaceOverWhatLiesBehind(const RenderItem& item, const Observer& o, Region* region,
                                        const FacePaint& paint, std::int16_t forward) {
  std::int16_t mode = static_cast<std::int16_t>(o.drawMode);
  std::int16_t fillPattern = 0;
  if (paint.opacity < kTintMinOpacity) {
    // A clear face shows only its frame.
    if (o.frame == 0) return 1;
    mode = kDrawFrame;
  } else if (paint.opacity < kTintOpaque && o.fill != 0) {
    if (o.blendedTranslucency != 0 || o.white != 0) {
      // What lies behind already carries the face's colour.
      if (o.frame == 0) return 1;
      mode = kDrawFrame;
    } else {
      // A screen door straight into the bits, a solid fill through GDI.
      fillPattern = kPatternSolid;
    }
  }
  return DrawIndexedPolygonInRegion(region, Elements<ScreenPoint>(*item.renderData->screenPoints),
                                    Elements<std::int16_t>(*item.clippedList), mode, fillPattern, kPatternSolid,
                                    &paint.fill, &paint.frame, forward);
}

// The flat drawing of a feature by its paint.
std::int16_t DrawFeatureFlat(const SurfaceFeature& feature, const Observer& o, Region* region,
                             const FeatureWalkPaint& paint, std::int16_t forward) {
  std::int16_t mode = static_cast<std::int16_t>(o.drawMode);
  std::int16_t fillPattern = 0;
  switch (paint.drawing) {
    case FeatureDrawing::kNothing:
      return 1;
    case FeatureDrawing::kFillAndFrame:
      break;
    case FeatureDrawing::kScreenDoorAndFrame:
      fillPattern = kPatternSolid;
      break;
    case FeatureDrawing::kFrameOnly:
      mode = kDrawFrame;
      break;
  }
  return DrawPolygonInRegion(region, Elements<ScreenPoint>(*feature.screenPoints), mode, fillPattern, kPatternSolid,
                             &paint.fill, &paint.frame, forward);
}

// Maps the feature's texture over what the frame drew, in the shade of the
// side it is seen from.
std::int16_t MapFeatureTexture(SurfaceFeature& f, const Observer& o, const Region& region, std::int16_t ownView) {
  Q_Offscreen* backBuffer = BackBuffer();
  if (o.fill == 0 || backBuffer == nullptr) return 0;
  ShadeTableSet set;
  TextureParams params;
  if (!TextureParamsAtLevel(*f.texture, ownView != 0 ? f.shadeLevelA : f.shadeLevelB, &set, &params)) return 0;
  const DynamicArray& coords = *f.clippedTexCoords;
  const AttributedPoints polygon = ScreenPointsWithAttributes(
      Elements<ScreenPoint>(*f.screenPoints), static_cast<const VertexAttributes*>(f.screenVertices->ArrayData()),
      static_cast<const PoolPair*>(coords.ArrayData()), TextureTurnHeight(*f.texture), ownView != 0 ? 0 : 1);
  TextureEntryImageQuery(*f.texture);
  return DrawPerspectiveTexturedPolygon(*backBuffer, polygon.texCoords, polygon.points, polygon.attributes, region,
                                        params);
}

}  // namespace

FacePaint PaintOfFace(const RenderItem& item, const Observer& o, std::int16_t ownView, RenderTint tint) {
  FacePaint paint{kWhite, kBlack, item.opacity, {}};
  if (o.white != 0) return paint;
  const RGBColor flat = ownView != 0 ? item.insideColor : item.outsideColor;
  paint.fill = o.shaded == 0 ? flat : (ownView != 0 ? item.litInsideColor : item.litOutsideColor);
  if (o.blendedTranslucency != 0) {
    const std::uint16_t op = paint.opacity;
    if (tint.opacity < kTintMinOpacity) {
      paint.tint = {static_cast<std::uint16_t>(Scale16(flat.red, op)), static_cast<std::uint16_t>(Scale16(flat.green, op)),
                    static_cast<std::uint16_t>(Scale16(flat.blue, op)), op};
    } else if (tint.opacity < kTintOpaque) {
      // The share of the light the tint still lets through that this face takes.
      const std::uint32_t c = Scale16(op, tint.opacity ^ 0xFFFFu);
      const auto gather = [c](std::uint16_t colour, std::uint16_t under) { return Saturate(Scale16(c, colour) + under); };
      paint.tint = {gather(flat.red, tint.red), gather(flat.green, tint.green), gather(flat.blue, tint.blue),
                    Saturate(c + tint.opacity)};
      paint.fill = {gather(paint.fill.red, tint.red), gather(paint.fill.green, tint.green),
                    gather(paint.fill.blue, tint.blue)};
    } else {
      paint.opacity = kOpaque;
      paint.fill = {tint.red, tint.green, tint.blue};
      paint.tint = tint;
    }
  }
  if (o.blackFrames == 0) paint.frame = ThreeQuarters(paint.fill);
  return paint;
}

std::int16_t TraverseSpace(RenderItem& item, Observer& o, Region* region, std::int16_t ownFaces, std::int16_t pass,
                           RenderTint tint) {
  Surface* surface = item.surface;
  SpaceBehind behind;
  std::int16_t result = 1;
  if (pass == kPassThrough) {
    if (ownFaces != 0) {
      if (item.renderData != nullptr) behind = OutwardView(surface, *item.renderData, o);
      // A space entered from outside in this frame is not looked out of
      // again when nothing is filled (nothing would hide the way back).
      if (o.fill == 0 && behind.stopAt != nullptr && behind.stopAt->enteredSerial == frame::ViewSerial(o)) {
        behind.target = nullptr;
        behind.stopAt = nullptr;
      }
    } else if (o.seeIn != 0 && item.renderData != nullptr) {
      behind = InwardView(surface, *item.renderData);
      item.renderData->enteredSerial = frame::ViewSerial(o);
    }
    const std::uint16_t cover = surface == nullptr ? 1 : surface->coverage[RoleOf(ownFaces)];
    result = TraverseOpening(item, o, region, ownFaces, behind, cover, item, ownFaces, tint);
  }
  if (result != 0 && surface != nullptr) TraverseLinksAndFeatures(item, o, region, ownFaces, pass, behind, tint);
  return pass == kPassThrough ? result : 1;
}

std::int16_t TraverseOpening(RenderItem& item, Observer& o, Region* region, std::int16_t ownView,
                             const SpaceBehind& behind, std::uint16_t cover, RenderItem& outerItem,
                             std::int16_t outerOwn, RenderTint tint) {
  const ObjectRenderData* data = item.renderData;
  if (data == nullptr || data->screenPoints == nullptr || item.clippedList == nullptr) return 0;
  const auto points = Elements<ScreenPoint>(*data->screenPoints);
  const auto list = Elements<std::int16_t>(*item.clippedList);
  // Seen from inside, a face's points run the other way round on the screen.
  const std::int16_t forward = ownView != 0 ? 0 : 1;
  // The side near to the outer view carries the texture, if any.
  const FaceTexturing texturing = region != nullptr ? FaceTexturingOf(item, o, *region, outerOwn != 0) : FaceTexturing{};
  FacePaint paint = PaintOfFace(item, o, ownView, tint);
  // A texture without see-through texels hides whatever lies behind.
  if (paint.opacity < kTintOpaque && !(texturing.textured && !texturing.transparent)) {
    if ((behind.target == nullptr && behind.links == nullptr) || TooDeep(o)) {
      paint.opacity = kOpaque;
    } else {
      Region* narrow = RegionFromPolygon(region, ScreenPointsFromIndices(points, list, forward));
      if (narrow == nullptr || narrow->empty != 0) {
        FreeRegion(narrow);
        return 0;
      }
      {
        const OpeningLevel level(o);
        if (behind.target != nullptr && cover != 0)
          RenderSpace(*behind.target, o, narrow, behind.stopAt, nullptr, paint.tint);
        if (behind.links != nullptr) {
          const std::int32_t count = std::min(behind.linkCount, behind.links->ArrayCount());
          for (std::int32_t k = count - 1; k >= 0; --k)
            RenderPartner(*behind.links, k, o, narrow, behind.stopAt, paint.tint);
        }
        ContinueThroughOuterFace(outerItem, outerOwn, o, narrow, paint.tint);
      }
      FreeRegion(narrow);
    }
  }
  const std::int16_t result = SkipsFlatPolygon(texturing, paint.opacity)
                                   ? 1
                                   : DrawFaceOverWhatLiesBehind(item, o, region, paint, forward);
  const DynamicArray* attributes = data->vertexAttributes.get();
  if (result != 0 && texturing.textured && attributes != nullptr &&
      attributes->ArrayCount() >= data->screenPoints->ArrayCount())
    MapFaceTexture(item, texturing, o, points, static_cast<const VertexAttributes*>(attributes->ArrayData()), *region,
                   ownView != 0, outerOwn != 0);
  return result;
}

std::int16_t TraverseFeatures(SurfaceFeature& feature, Observer& o, Region* region, std::int16_t ownView,
                              const SpaceBehind& behind, std::uint16_t cover,
                              const DynamicArray* featureLinks, RenderItem& outerItem, std::int16_t outerOwn,
                              RenderTint tint) {
  if (feature.screenPoints == nullptr) return 0;
  const std::int16_t forward = ownView != 0 ? 0 : 1;
  const FeatureLook look = LookOfFeature(feature, o, ownView, tint);
  FeatureWalkPaint paint = look.paint;
  const RenderTint passed = look.passed;
  // The partners behind the feature: those of the face's that it names.
  const std::int32_t linkCount = behind.links == nullptr ? 0 : std::min(behind.linkCount, behind.links->ArrayCount());
  const bool partnersBehind = linkCount > 0 && ArrayCountOf(featureLinks) > 0;
  const FaceTexturing texturing = FeatureTexturingOf(feature, o, region);
  if (SeenThrough(paint, texturing)) {
    if ((behind.target == nullptr && !partnersBehind) || TooDeep(o)) {
      paint.drawing = FeatureDrawing::kFillAndFrame;
    } else {
      Region* narrow = FeatureRegion(region, feature, ownView);
      if (narrow == nullptr || narrow->empty != 0) {
        FreeRegion(narrow);
        return 0;
      }
      {
        const OpeningLevel level(o);
        if (behind.target != nullptr && cover != 0)
          RenderSpace(*behind.target, o, narrow, behind.stopAt, nullptr, passed);
        // Stack indices ascend: the farthest partner is drawn first.
        for (std::int32_t i = ArrayCountOf(featureLinks) - 1; partnersBehind && i >= 0; --i) {
          const std::int32_t k = ArrayAt<std::int32_t>(*featureLinks, i);
          if (k >= 0 && k < linkCount) RenderPartner(*behind.links, k, o, narrow, behind.stopAt, passed);
        }
        ContinueThroughOuterFace(outerItem, outerOwn, o, narrow, passed);
      }
      FreeRegion(narrow);
    }
  }
  std::int16_t result = 1;
  if (!SkipsFlatPolygon(texturing, paint.opacity)) result = DrawFeatureFlat(feature, o, region, paint, forward);
  if (result != 0 && texturing.textured) MapFeatureTexture(feature, o, *region, ownView);
  return result;
}

}  // namespace qc
