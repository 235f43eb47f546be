#include "render/walk_frame.h"

#include <algorithm>
#include <new>
#include <span>

#include "frame_helpers.h"
#include "framework/drawing.h"
#include "framework/screen_services.h"
#include "model/render_data/depth_order.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/surfaces/surface.h"
#include "render/eye_space.h"
#include "render/openings.h"
#include "render/region_drawing.h"
#include "render/region_ops.h"
#include "render/textured_faces.h"
#include "render/vertex_attributes.h"
#include "w16/kernel.h"

namespace qc {

namespace {

using frame::Elements;
using frame::kWhite;
using frame::ThreeQuarters;
using frame::ViewSerial;

// The pen pattern of a dithered frame: no pattern of its own, so GDI fills
// solid and the rasterizers dither by the mode bit.
constexpr std::int16_t kDitherPattern = 7;
// GetTickCount counts milliseconds; the frame counts 16 ms ticks.
constexpr int kTickShift = 4;
constexpr std::int32_t kFrameArrayGrowStep = 16;

constexpr std::uint8_t kFacingInside = 1;
constexpr std::uint8_t kFacingOutside = 2;
constexpr std::uint16_t kOpaqueFace = 0xFFFF;  // the opacity of a face nothing is seen through

std::uint32_t FrameTicks() { return w16::GetTickCount() >> kTickShift; }

// Counts one item of the frame; every kFramePollInterval-th looks for input
// and at the time. True when the frame is to stop.
bool FrameStops(Observer& o) {
  bool stop = false;
  if (++o.frameItemCount >= kFramePollInterval) {
    o.frameItemCount = 0;
    if (o.frameInterruptible != 0 && AlwaysZero() != 0) stop = true;
    if (FrameTicks() - o.frameStartTick >= kBusyCursorTicks) SetCursorShape(kCursorWait);
  }
  return stop || o.stopRequested != 0 || CheckLowMemoryLevel() != 0;
}

bool MakeFrameArrays(ObjectRenderData& r) {
  if (r.eyeVertices == nullptr) r.eyeVertices.reset(NewArrayOf<EyeVertex>(kFrameArrayGrowStep));
  if (r.screenPoints == nullptr) r.screenPoints.reset(NewArrayOf<ScreenPoint>(kFrameArrayGrowStep));
  if (r.vertexAttributes == nullptr) r.vertexAttributes.reset(NewArrayOf<VertexAttributes>(kFrameArrayGrowStep));
  return r.eyeVertices != nullptr && r.screenPoints != nullptr && r.vertexAttributes != nullptr;
}

// The eye transform, frustum clipping and projection of one object; false
// when nothing of it is seen (or its arrays could not be made: the object
// then stays out of this frame).
bool PrepareForView(ObjectRenderData& r, Observer& o) {
  ModelObject* owner = r.owner;
  if (owner == nullptr || owner->renderExcluded != 0) return false;
  std::int32_t depth = 0;
  const std::int16_t outcode = EyeOutcodes(o, r.worldCentre.x, r.worldCentre.y, r.worldCentre.z, r.radius, depth);
  r.outcode = static_cast<std::int8_t>(outcode);
  if (outcode < 0) return false;
  r.centreDepth = depth;
  if (owner->worldVertices == nullptr || r.items == nullptr || !MakeFrameArrays(r)) return false;
  const DynamicArray& world = *owner->worldVertices;
  if (PrepareSpaceForView(o, world, *r.eyeVertices) != kArrayOk) return false;
  if (ClipPolygonToFrustum(o, *r.items, world, *r.eyeVertices, outcode) == 0) return false;
  return PrepareObjectForView(o, *r.eyeVertices, *r.screenPoints, r.vertexAttributes.get(), &r.screenMin,
                              &r.screenMax) == kArrayOk;
}

// The model root's background: the view rectangle, filled only.
void DrawBackground(const ModelObject& root, Observer& o, Region* region, RenderTint tint) {
  if (o.viewCorners == nullptr) return;
  RGBColor fill = kWhite;
  if (o.white == 0) {
    fill = root.outsideColor;
    if (o.blendedTranslucency != 0) {
      fill = tint.opacity >= kTintOpaque ? RGBColor{tint.red, tint.green, tint.blue} : BlendUnderTint(fill, tint);
    }
  }
  const std::int16_t mode = static_cast<std::int16_t>(kDrawModeFill | (o.drawMode & kDrawModeDither));
  DrawPolygonInRegion(region, Elements<ScreenPoint>(*o.viewCorners), mode, 0, kPatternSolid, &fill, &kBlack, 0);
}

// The contents of a space in depth order: sorted and corrected once per view
// serial, then drawn as far as the last fresh pass went.
void DrawContents(ObjectRenderData& space, Observer& o, Region* region, const ObjectRenderData* stopAt,
                  RenderTint tint) {
  DynamicArray* contents = space.contents;
  DepthSortArray* order = space.depthSort;
  if (contents == nullptr || order == nullptr) return;
  const std::uint16_t serial = ViewSerial(o);
  const bool fresh = space.sortSerial != serial;
  if (fresh) {
    space.sortSerial = serial;
    // Neither can fail on an array nobody holds; an entry the order cannot
    // take is not drawn in this view.
    static_cast<void>(order->ArraySetCount(0));
    contents->ArrayLock();
    for (std::int32_t i = 0; i < contents->ArrayCount(); ++i) {
      ObjectRenderData* entry = ArrayAt<ObjectRenderData*>(*contents, i);
      if (entry != nullptr && RenderObjectStep(*entry, o) != 0) static_cast<void>(AppendValue(*order, entry));
    }
    contents->ArrayUnlock();
    if (order->ArrayCount() > 1) {
      order->ArraySort();
      ResolveDepthOrder(*order, {o.x, o.y, o.z});
    }
    space.drawnCount = 0;
  }
  const std::int32_t count = fresh ? order->ArrayCount() : std::min<std::int32_t>(space.drawnCount, order->ArrayCount());
  order->ArrayLock();
  for (std::int32_t i = 0; i < count; ++i) {
    ObjectRenderData* entry = ArrayAt<ObjectRenderData*>(*order, i);
    if (entry == stopAt) break;
    DrawObjectFaces(*entry, o, region, 0, tint);
    if (fresh) ++space.drawnCount;
  }
  order->ArrayUnlock();
}

}  // namespace

RGBColor BlendUnderTint(const RGBColor& colour, RenderTint tint) {
  if (tint.opacity < kTintMinOpacity || tint.opacity >= kTintOpaque) return colour;
  // What lies behind keeps the share of the light the tint lets through.
  const std::uint32_t through = ((std::uint32_t{tint.opacity ^ 0xFFFFu} * 0xFFFFu) + 0x7FFFu) >> 16;
  const auto mix = [through](std::uint16_t c, std::uint16_t t) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(((through * c + 0x7FFFu) >> 16) + t, 0xFFFFu));
  };
  return {mix(colour.red, tint.red), mix(colour.green, tint.green), mix(colour.blue, tint.blue)};
}

std::int16_t RenderObjectStep(ObjectRenderData& r, Observer& o) {
  if (FrameStops(o) && &r != o.space) {
    o.stopRequested = 1;
    r.visible = 0;
    return 0;
  }
  const std::uint16_t serial = ViewSerial(o);
  if (r.visibilitySerial == serial) return r.visible;
  r.visibilitySerial = serial;
  r.visible = PrepareForView(r, o) ? 1 : 0;
  return r.visible;
}

std::int16_t DrawFace(RenderItem& item, Observer& o, Region* region, std::int16_t ownSpace, RenderTint tint) {
  const DynamicArray* points = item.renderData == nullptr ? nullptr : item.renderData->screenPoints.get();
  const DynamicArray* list = item.clippedList;
  if (points == nullptr || list == nullptr) return 0;
  RGBColor fill = kWhite;
  RGBColor frame = kBlack;
  if (o.white == 0) {
    if (ownSpace != 0) fill = o.shaded != 0 ? item.litInsideColor : item.insideColor;
    else fill = o.shaded != 0 ? item.litOutsideColor : item.outsideColor;
    if (o.blendedTranslucency != 0) fill = BlendUnderTint(fill, tint);
    if (o.blackFrames == 0) frame = ThreeQuarters(fill);
  }
  // Nothing is seen through the faces drawn here: each counts as opaque, so
  // a texture without see-through texels replaces its flat polygon.
  const bool own = ownSpace != 0;
  const FaceTexturing texturing = region != nullptr ? FaceTexturingOf(item, o, *region, own) : FaceTexturing{};
  std::int16_t result = 1;
  // Seen from inside, a space's faces run the other way round on the screen.
  if (!SkipsFlatPolygon(texturing, kOpaqueFace))
    result = DrawIndexedPolygonInRegion(region, Elements<ScreenPoint>(*points), Elements<std::int16_t>(*list),
                                        static_cast<std::int16_t>(o.drawMode), 0, kPatternSolid, &fill, &frame,
                                        own ? 0 : 1);
  const DynamicArray* attributes = item.renderData->vertexAttributes.get();
  if (result != 0 && texturing.textured && attributes != nullptr && attributes->ArrayCount() >= points->ArrayCount())
    MapFaceTexture(item, texturing, o, Elements<ScreenPoint>(*points),
                   static_cast<const VertexAttributes*>(attributes->ArrayData()), *region, own, own);
  return result;
}

void DrawObjectFaces(ObjectRenderData& r, Observer& o, Region* region, std::int16_t ownSpace, RenderTint tint) {
  if (FrameStops(o) && &r != o.space) {
    o.stopRequested = 1;
    return;
  }
  if (r.items == nullptr) return;
  const std::uint8_t facing = ownSpace != 0 ? kFacingInside : kFacingOutside;
  const std::int16_t role = ownSpace != 0 ? 0 : 1;
  const std::size_t side = SideIndex(ownSpace != 0 ? kInsideSide : kOutsideSide);
  r.items->ArrayLock();
  for (std::int32_t i = 0; i < r.items->ArrayCount(); ++i) {
    RenderItem& item = *ArrayAt<RenderItem*>(*r.items, i);
    if (item.clippedAway != 0 || item.facing != facing) continue;
    const Surface* surface = item.surface;
    // Faces that something is seen through, or that openings go through,
    // draw what lies behind them first.
    const bool opening = item.opacity < kTintOpaque ||
                         (surface != nullptr && (surface->features[SideIndex(kOpeningSide)] != nullptr ||
                                                 surface->seeThrough[SideIndex(kOpeningSide)][role] != 0));
    const std::int16_t drawn =
        opening ? TraverseSpace(item, o, region, ownSpace, kPassThrough, tint) : DrawFace(item, o, region, ownSpace, tint);
    if (drawn != 0 && surface != nullptr &&
        (surface->features[side] != nullptr || surface->seeThrough[side][role] != 0))
      TraverseSpace(item, o, region, ownSpace, kPassNear, tint);
  }
  r.items->ArrayUnlock();
}

void RenderSpace(ObjectRenderData& space, Observer& o, Region* region, const ObjectRenderData* stopAt,
                 const RenderItem* viaItem, RenderTint tint) {
  if (space.owner != nullptr && space.owner->kind == kKindRoot) {
    // The model root has no faces: it is the background.
    if (o.fill != 0) DrawBackground(*space.owner, o, region, tint);
    DrawContents(space, o, region, stopAt, tint);
    return;
  }
  if (RenderObjectStep(space, o) == 0) return;
  if (viaItem == nullptr) {
    DrawObjectFaces(space, o, region, 1, tint);
    DrawContents(space, o, region, stopAt, tint);
    return;
  }
  Region* narrow = frame::RegionThroughFace(region, *viaItem);
  if (narrow != nullptr && narrow->empty == 0) {
    DrawObjectFaces(space, o, narrow, 1, tint);
    DrawContents(space, o, narrow, stopAt, tint);
  }
  FreeRegion(narrow);
}

void RenderWalkFrame(Observer& o, GraphicsPort& port, std::int16_t interruptible) {
  auto* first = new (std::nothrow) Region;
  if (first == nullptr) return;
  // Every Region of the frame is made from this one and takes its form.
  if (InitRegion(first, RegionFormForPort(&port)) != kArrayOk) {
    FreeRegion(first);
    return;
  }
  o.frameStartTick = FrameTicks();
  o.stopRequested = 0;
  o.frameItemCount = 0;
  o.frameInterruptible = interruptible;
  ScreenRect rect{};
  PortGetBounds(port, &rect);
  if (o.fill == 0) {
    SetBackColor(kWhite);
    EraseRect(rect);
  }
  Region* screen = RegionFromRect(first, rect);
  if (o.dithering != 0) SetPenPattern(kDitherPattern);
  // A port of no area gives no screen Region: nothing is rendered.
  if (screen != nullptr && screen->empty == 0) {
    const RenderTint none{};
    if (o.space != nullptr) RenderSpace(*o.space, o, screen, nullptr, nullptr, none);
    if (o.spaceList != nullptr) {
      o.spaceList->ArrayLock();
      for (std::int32_t i = 0; i < o.spaceList->ArrayCount(); ++i) {
        if (ObjectRenderData* space = ArrayAt<ObjectRenderData*>(*o.spaceList, i); space != nullptr)
          RenderSpace(*space, o, screen, nullptr, nullptr, none);
      }
      o.spaceList->ArrayUnlock();
    }
  }
  if (o.dithering != 0) SetPenPattern(kPatternSolid);
  FreeRegion(screen);
  FreeRegion(first);
  if (o.stopRequested != 0) AdvanceViewSerial(o);
}

}  // namespace qc
