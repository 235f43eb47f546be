// A texture for walk-frame tests: the mapper's scratch pools, a texture
// manager with the screen's shading tables and one entry whose picture
// (by default a two-colour check with a stripe) is handed over from a port;
// and planar texture coordinates for faces.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "framework/offscreen.h"
#include "framework/typed_array.h"
#include "model/objects/model_object.h"
#include "model/render_data/object_render_data.h"
#include "model/surfaces/surface.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "render/render_pools.h"

namespace qc::test {

inline constexpr int kPictureSize = 32;

// The mapper's scratch pools, a texture manager with the screen's shading
// tables and one entry whose picture is handed over from a port.
class CheckedTexture {
 public:
  using Picture = std::function<RGBColor(int x, int y)>;
  static RGBColor Check(int x, int y) {
    const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
    return y < 3 ? RGBColor{0, 0xC000, 0} : dark ? RGBColor{0x8000, 0x3000, 0x2000} : RGBColor{0xE000, 0xD000, 0xA000};
  }
  explicit CheckedTexture(const Picture& pixel = Check) {
    EXPECT_EQ(InitRenderPools(), 0);
    EXPECT_EQ(CreateTextureManager(manager_), 0);
    SetTextureManager(&manager_);
    EXPECT_EQ(BuildShadingTables(), 0);
    entry_ = NewTextureEntry(table_);
    const RGBColor fill{0xFFFF, 0xFFFF, 0xFFFF};
    Q_Offscreen picture;
    EXPECT_EQ(OffscreenCreate(picture, {0, 0, kPictureSize, kPictureSize}, 32, &fill, nullptr), 0);
    for (int y = 0; y < kPictureSize; ++y)
      for (int x = 0; x < kPictureSize; ++x)
        picture.SetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), pixel(x, y));
    EXPECT_NE(entry_, nullptr);
    EXPECT_EQ(AttachPortImage(*entry_), 0);
    EXPECT_EQ(SetTextureImageFromPort(*entry_, &picture), 0);
  }
  ~CheckedTexture() {
    DestroyTextureEntry(entry_);
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
    FreeRenderPools();
  }
  CheckedTexture(const CheckedTexture&) = delete;
  CheckedTexture& operator=(const CheckedTexture&) = delete;
  TextureEntry* entry() const { return entry_; }
  TextureManager& manager() { return manager_; }

 private:
  TextureManager manager_;
  TextureTable table_;
  TextureEntry* entry_ = nullptr;
};

// The face's texture coordinates on a side: its two in-plane axes, in model
// units.
inline void PlanarTexCoords(RenderItem& item, const DynamicArray& world, FaceSide side) {
  DynamicArray& uv = *FaceTexCoords(item, side);
  ASSERT_EQ(uv.ArraySetCount(item.indices->ArrayCount()), kArrayOk);
  const ShortVector3& n = item.worldNormal;
  for (std::int32_t k = 0; k < item.indices->ArrayCount(); ++k) {
    const FixedVector3& p = ArrayAt<FixedVector3>(world, ArrayAt<std::int16_t>(*item.indices, k));
    FixedPoint t{};
    if (n.z != 0) t = {p.x, p.y};
    else if (n.x != 0) t = {p.y, p.z};
    else t = {p.x, p.z};
    ArrayAt<FixedPoint>(uv, k) = t;
  }
}

// Every face of the room's inside gets the texture.
inline void TextureTheRoom(ModelObject& room, TextureEntry* texture) {
  room.insideTexture = texture;
  for (std::int32_t i = 0; i < RenderItemCount(*room.renderData); ++i)
    PlanarTexCoords(*RenderItemAt(*room.renderData, i), *room.worldVertices, kInsideSide);
}

}  // namespace qc::test
