// One frame of the walk view: the space that holds the observer and the
// spaces it stands on the boundary of, drawn back to front into the port
// that is current (the back buffer, or a printer): a space's own faces seen
// from inside, then its visible contents from the farthest to the nearest.
//
// Everything an object costs (eye transform, clipping, projection, the sort
// of a space's contents) is done at most once per view serial and kept in
// its render data; a repaint of an unchanged view draws from those caches.
#pragma once

#include <cstdint>

#include "framework/graphics_port.h"
#include "framework/rgb_color.h"
#include "model/render_data/object_render_data.h"
#include "render/observer.h"
#include "render/region.h"

namespace qc {

// The see-through tint handed down the traversal: the colour already
// multiplied by the opacity it stands for. Below kTintMinOpacity it counts
// as no tint; from kTintOpaque on it replaces the colour it falls on.
struct RenderTint {
  std::uint16_t red;
  std::uint16_t green;
  std::uint16_t blue;
  std::uint16_t opacity;
  friend constexpr bool operator==(const RenderTint&, const RenderTint&) = default;
};
inline constexpr std::uint16_t kTintMinOpacity = 0x1000;
inline constexpr std::uint16_t kTintOpaque = 0xF000;

// The frame checks for a stop and the time on every this many items.
inline constexpr std::int16_t kFramePollInterval = 25;
// After this many 16 ms ticks a frame shows the busy cursor.
inline constexpr std::uint32_t kBusyCursorTicks = 30;

// Renders the frame into `port`, whose device context is the current one
// (locked); its bounds are the frame's rectangle. Non-zero `interruptible`
// lets pending input stop the frame. A stopped frame advances the view
// serial, so that the next one recomputes what this one left half done.
void RenderWalkFrame(Observer& observer, GraphicsPort& port, std::int16_t interruptible);

// Renders one space into `region`: the background for the model root, else
// (when visible) its own faces and then its contents in depth order,
// stopping at `stopAt` (null: all of them). With a `viaItem` the space is
// seen through that face's outline only.
void RenderSpace(ObjectRenderData& space, Observer& observer, Region* region, const ObjectRenderData* stopAt,
                 const RenderItem* viaItem, RenderTint tint);

// Counts the item (polling on every kFramePollInterval-th) and answers, from
// the cache of the view serial, whether the object is seen in this frame:
// 1 visible, 0 not, or the frame was stopped. The observer's own space is
// never cut off by a stop.
std::int16_t RenderObjectStep(ObjectRenderData& record, Observer& observer);

// Draws the faces of one object that face the eye: for ownSpace 1 the
// inside faces of the space being rendered, for 0 the outside faces of a
// content.
void DrawObjectFaces(ObjectRenderData& record, Observer& observer, Region* region, std::int16_t ownSpace,
                     RenderTint tint);

// The per-face step of DrawObjectFaces: one face filled and framed in its
// colours. Faces that can be seen through, or that carry openings or lead
// into linked spaces, take the traversal of openings instead. The drawing
// call's answer.
std::int16_t DrawFace(RenderItem& item, Observer& observer, Region* region, std::int16_t ownSpace,
                      RenderTint tint);

// The colour under a tint, when blended translucency is on: mixed toward the
// tint's colour by its opacity, or the tint's colour alone once that is
// opaque; no tint leaves it.
RGBColor BlendUnderTint(const RGBColor& colour, RenderTint tint);

}  // namespace qc
