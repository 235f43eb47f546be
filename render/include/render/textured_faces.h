// Textured faces of walk frames: whether a face is drawn with its texture,
// whether its flat polygon is then left out, and the mapping of its near
// side through the perspective mapper into the back buffer.
#pragma once

#include <cstdint>
#include <span>

#include "framework/short_types.h"
#include "model/render_data/object_render_data.h"
#include "render/region.h"
#include "render/texture_spans.h"
#include "render/vertex_attributes.h"

namespace qc {

class Observer;
class TextureEntry;

// Opacities below this are clear.
inline constexpr std::uint16_t kClearOpacity = 0x1000;

struct FaceTexturing {
  bool inside = false;   // side 0 shows a texture in this frame
  bool outside = false;  // side 2 does
  bool textured = false;  // the side nearest to the view that the face is seen in
  bool transparent = false;  // its texture leaves texel 0 see-through
};

// A side is textured when the observer draws textures, the side's texture
// has an image, and the Region is in the edge form (textures go straight
// into the back buffer's bits; through GDI a face is drawn flat). The near
// side is side 0 for the faces of the space being rendered (outerOwn), else
// side 2. A side without coordinates for its clipped outline, or in a back
// buffer that no textured span writes, is not textured.
FaceTexturing FaceTexturingOf(RenderItem& item, const Observer& observer, const Region& region, bool outerOwn);

// A textured face without see-through texels is covered by its texture, and
// a clear one shows only the texture: neither gets the flat polygon.
constexpr bool SkipsFlatPolygon(const FaceTexturing& t, std::uint16_t opacity) {
  return t.textured && (!t.transparent || opacity < kClearOpacity);
}

// The drawing settings of a side's texture: the side's shade level when the
// texture is shaded, else level 0. `set` receives the tables the params
// point at. False when the shading tables are not built.
bool FaceTextureParams(const RenderItem& item, FaceSide side, const TextureEntry& texture, ShadeTableSet* set,
                       TextureParams* params);
// The same for any drawing at a shade level (a feature's side).
bool TextureParamsAtLevel(const TextureEntry& texture, int level, ShadeTableSet* set, TextureParams* params);
// The image height times the v scale, rounded: the height v is turned over.
std::int16_t TextureTurnHeight(const TextureEntry& texture);

// Maps the textured near side of the face over what the frame drew, when
// `fill` is on and the back buffer exists. viewPoints and attributes are the
// owner's projected vertices, indexed by the face's clipped list; ownView
// tells whether the face is seen from inside its object (its points then run
// reversed on the screen). The mapper's result, or 0 when nothing was mapped.
std::int16_t MapFaceTexture(RenderItem& item, const FaceTexturing& t, const Observer& observer,
                            std::span<const ScreenPoint> viewPoints, const VertexAttributes* attributes,
                            const Region& region, bool ownView, bool outerOwn);

}  // namespace qc
