// The reference scene of the walk view's benchmarks: a row (or a grid) of
// furnished rooms joined by doors (clear openings in the shared walls, whose
// surfaces are linked), with textured walls and floors and a few translucent
// pieces; an observer stands in the first room looking along the row, with a
// view of the frame's size. On a harness screen with the drawing layer, the
// screen devices, the drawing module, the direct rasterizers and the
// texture manager; the back buffer is current and locked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/drawing.h"
#include "framework/graphics_port.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/objects/prism.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "framework/typed_array.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "render/direct_rasterizers.h"
#include "render/observer.h"
#include "render/region_drawing.h"
#include "render/view_points.h"
#include "w16test/session.h"

namespace qc::bench {

inline Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

// FNV-1a (32 bits) of a frame's own pixels, without the bitmap's slack at
// the row ends: what the renderer draws must not change by accident.
inline std::uint32_t FrameHash(const Q_Offscreen& port) {
  const std::int32_t bytes = port.bounds.right * port.bitsPerPixel / 8;
  std::uint32_t h = 2166136261u;
  for (std::int16_t y = 0; y < port.bounds.bottom; ++y) {
    const std::uint8_t* row = port.rowTable[y];
    for (std::int32_t i = 0; i < bytes; ++i) h = (h ^ row[i]) * 16777619u;
  }
  return h;
}

// Where the rooms stand: `columns` along x by `rows` along y, each joined
// to its neighbours on both axes by a door cut in both linked walls, or in
// the wall of the nearer room (the lower column or row) alone.
enum class DoorWalls { kBoth, kNearerOnly };
struct RoomGrid {
  int columns;
  int rows = 1;
  DoorWalls doors = DoorWalls::kBoth;
};

class ReferenceScene {
 public:
  static constexpr std::int16_t kRoomWidth = 200;
  static constexpr std::int16_t kRoomDepth = 160;
  static constexpr std::int16_t kRoomHeight = 40;

  // A row of rooms along x.
  ReferenceScene(int rooms, std::int16_t width, std::int16_t height,
                 w16::testing::ScreenFormat format = w16::testing::ScreenFormat::Rgb32)
      : ReferenceScene(RoomGrid{rooms}, width, height, format) {}
  ReferenceScene(const RoomGrid& grid, std::int16_t width, std::int16_t height,
                 w16::testing::ScreenFormat format = w16::testing::ScreenFormat::Rgb32)
      : session_(Options(width, height, format)) {
    RegisterRegionModule();
    InitDrawingLayer(w16::HINSTANCE{});
    BuildScreenDevices();
    RegisterDirectRasterizers();
    if (CreateTextureManager(manager_) != 0) std::abort();
    if (BuildShadingTables() != 0) std::abort();
    SetTextureManager(&manager_);
    // The pictures are offscreens too: made first, so that the back buffer
    // is the one made current.
    MakeTextures();
    ready_ = OffscreenCreate(port_, {0, 0, width, height}, kDepthFromPort, nullptr, nullptr) == 0;
    SetBackBuffer(&port_);
    SetFlashGraphics(1);
    port_.Lock();
    centre_ = {static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)};
    SetCurrentPaneCentreHook([](ScreenPoint* centre) {
      *centre = centre_;
      return true;
    });
    holder_ = std::make_unique<ModelRootHolder>(nullptr);
    if (holder_->InitModelRootHolder() != 0) std::abort();
    // A unit of one metre, so that the textured faces get coordinates.
    holder_->Root()->units = std::make_unique<ScaleFactor>();
    std::vector<ModelObject*> rooms;
    for (int y = 0; y < grid.rows; ++y)
      for (int x = 0; x < grid.columns; ++x) rooms.push_back(AddRoom(x, y));
    const auto at = [&](int x, int y) -> ModelObject& {
      return *rooms[static_cast<std::size_t>(y) * static_cast<std::size_t>(grid.columns) + static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < grid.rows; ++y) {
      for (int x = 0; x < grid.columns; ++x) {
        if (x + 1 < grid.columns) JoinByDoor(at(x, y), at(x + 1, y), 1, 0, grid.doors);
        if (y + 1 < grid.rows) JoinByDoor(at(x, y), at(x, y + 1), 0, 1, grid.doors);
      }
    }
    observer_ = new Observer;
    ready_ = ready_ && observer_->InitObserver(holder_.get()) == 0;
    SetObserverFocalLength(*observer_, 35, 36);
    SetObserverViewSize(*observer_, static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2));
    observer_->SetObserverPosition(12, 30, 22);
    observer_->SetObserverAngles(0, -6, 198);  // along the row (+x), a little down
    ready_ = ready_ && observer_->space == rooms.front()->renderData;
  }
  ~ReferenceScene() {
    observer_->CleanupObserver();
    holder_.reset();
    for (TextureEntry* entry : textures_) DestroyTextureEntry(entry);
    SetCurrentPaneCentreHook(nullptr);
    port_.Unlock();
    SetFlashGraphics(0);
    SetBackBuffer(nullptr);
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
    DestroyScreenDevices();
    for (int f = 0; f < kRasterFormatCount; ++f) RegisterRasterizers(static_cast<RasterFormat>(f), {});
    SetDirectDrawingAvailable(0);
    ShutdownDrawingLayer();
    SetRegionModuleHooks(nullptr, nullptr);
  }
  ReferenceScene(const ReferenceScene&) = delete;
  ReferenceScene& operator=(const ReferenceScene&) = delete;

  bool ready() const { return ready_; }
  Observer& observer() { return *observer_; }
  Q_Offscreen& port() { return port_; }
  std::size_t FrameBytes() const { return static_cast<std::size_t>(port_.rowBytes) * port_.bounds.bottom; }

 private:
  static w16::testing::SessionOptions Options(std::int16_t width, std::int16_t height,
                                              w16::testing::ScreenFormat format) {
    w16::testing::SessionOptions o;
    o.width = width;
    o.height = height;
    o.format = format;
    return o;
  }

  static ModelObject* NewBox(double x0, double y0, double z0, double x1, double y1, double z1) {
    auto* object = new ModelObject();
    object->Init(nullptr);
    DynamicArray outline(0, sizeof(FixedPoint), 4);
    // Clockwise seen from +z, as prism outlines run.
    for (const FixedPoint& p : {FixedPoint{F(x0), F(y0)}, FixedPoint{F(x0), F(y1)}, FixedPoint{F(x1), F(y1)},
                                FixedPoint{F(x1), F(y0)}})
      static_cast<void>(outline.ArrayAppend(&p));
    if (MakePrism(*object, AxisZ, kFormPlain, outline, F(z0), F(z1)) != 0) std::abort();
    return object;
  }

  // Two striped pictures: walls and floors.
  void MakeTextures() {
    const RGBColor colours[2][2] = {{{0xC000, 0xA000, 0x8000}, {0x9000, 0x7000, 0x5000}},
                                    {{0x8000, 0x8000, 0x9000}, {0x5000, 0x5000, 0x6000}}};
    for (const auto& pair : colours) {
      Q_Offscreen picture;
      if (OffscreenCreate(picture, {0, 0, 64, 64}, 32, &pair[0], nullptr) != 0) continue;
      picture.Lock();
      for (std::int16_t y = 0; y < 64; ++y)
        for (std::int16_t x = 0; x < 64; ++x)
          if (((x / 8) + (y / 8)) % 2 != 0) picture.SetPixel(x, y, pair[1]);
      picture.Unlock();
      TextureEntry* entry = NewTextureEntry(table_);
      if (entry == nullptr) continue;
      if (AttachPortImage(*entry) == 0) static_cast<void>(SetTextureImageFromPort(*entry, &picture));
      textures_.push_back(entry);
    }
  }

  ModelObject* AddRoom(int column, int row) {
    const double x0 = column * kRoomWidth;
    const double y0 = row * kRoomDepth;
    ModelObject* room = NewBox(x0, y0, 0, x0 + kRoomWidth, y0 + kRoomDepth, kRoomHeight);
    if (InsertIntoContainer(*holder_->Root(), *room) != 0) std::abort();
    auto ambient = std::make_unique<Light>();
    ClearLightDirection(*ambient);
    SetLightColorGray(*ambient, 0x5000);
    auto sun = std::make_unique<Light>();
    SetLightDirection(*sun, 110, -150, 181);
    SetLightColorGray(*sun, 0xA000);
    LightList* lights = ObjectLightsForEdit(*room);
    lights->AppendLight(std::move(ambient));
    lights->AppendLight(std::move(sun));
    SetObjectColor(*room, {0xD000, 0xC800, 0xB000}, 0xFFFF, kObjectBothSides);
    for (std::int32_t i = 0; i < RenderItemCount(*room->renderData); ++i) {
      const RenderItem& item = *RenderItemAt(*room->renderData, i);
      // Walls and floor are textured, the ceiling is plain.
      if (item.worldNormal.z > 0 || textures_.size() < 2) continue;
      Surface* surface = ObjectSurface(*room, item.faceIndex);
      if (surface != nullptr) SetSurfaceSideTexture(*surface, textures_[item.worldNormal.z < 0 ? 1 : 0], kInsideSide);
    }
    const struct {
      double x0, y0, z0, x1, y1, z1;
      RGBColor colour;
      std::uint16_t opacity;
    } pieces[] = {
        {70, 60, 0, 130, 100, 12, {0x8000, 0x4000, 0x2000}, 0xFFFF},   // table
        {80, 45, 0, 92, 56, 8, {0x2000, 0x6000, 0xA000}, 0xFFFF},      // chairs
        {108, 45, 0, 120, 56, 8, {0x2000, 0x6000, 0xA000}, 0xFFFF},
        {80, 104, 0, 92, 115, 8, {0x2000, 0x6000, 0xA000}, 0xFFFF},
        {108, 104, 0, 120, 115, 8, {0x2000, 0x6000, 0xA000}, 0xFFFF},
        {20, 140, 0, 70, 160, 30, {0x6000, 0x6000, 0x6000}, 0xFFFF},   // cabinet
        {150, 130, 0, 190, 150, 14, {0x4000, 0x8000, 0x4000}, 0xFFFF}, // sideboard
        {160, 10, 0, 185, 40, 20, {0xA000, 0xD000, 0xF000}, 0x8000},   // glass case
    };
    for (const auto& p : pieces) {
      ModelObject* piece = NewBox(x0 + p.x0, y0 + p.y0, p.z0, x0 + p.x1, y0 + p.y1, p.z1);
      SetObjectColor(*piece, p.colour, p.opacity, kObjectBothSides);
      if (InsertIntoContainer(*room, *piece) != 0) std::abort();
    }
    return room;
  }

  // The wall of the room whose outward normal points along (dx, dy): one of
  // them is 0, the other 1 or -1.
  static Surface* Wall(ModelObject& room, int dx, int dy) {
    for (std::int32_t i = 0; i < RenderItemCount(*room.renderData); ++i) {
      const RenderItem& item = *RenderItemAt(*room.renderData, i);
      if (item.worldNormal.z == 0 && item.worldNormal.x * dx + item.worldNormal.y * dy > 0)
        return ObjectSurface(room, item.faceIndex);
    }
    return nullptr;
  }

  // A clear opening in the middle of the wall.
  static void AddDoor(Surface& wall) {
    if (wall.outline == nullptr || wall.outline->ArrayCount() == 0) return;
    FixedPoint lo = ArrayAt<FixedPoint>(*wall.outline, 0), hi = lo;
    for (std::int32_t i = 1; i < wall.outline->ArrayCount(); ++i) {
      const FixedPoint& p = ArrayAt<FixedPoint>(*wall.outline, i);
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Fixed cx = lo.x / 2 + hi.x / 2, cy = lo.y / 2 + hi.y / 2, half = F(12);
    DynamicArray door(0, sizeof(FixedPoint), 4);
    for (const FixedPoint& p : {FixedPoint{cx - half, cy - half}, FixedPoint{cx - half, cy + half},
                                FixedPoint{cx + half, cy + half}, FixedPoint{cx + half, cy - half}})
      static_cast<void>(door.ArrayAppend(&p));
    SurfaceFeature* feature = NewInitializedFeature();
    if (feature == nullptr) return;
    if (MakePolygonFeature(*feature, door, 0, 0) != 0) std::abort();
    SetFeatureColor(*feature, {0, 0, 0}, 0);
    wall.AddFeature(*feature, kOpeningSide);
  }

  // b is a's neighbour along (dx, dy).
  static void JoinByDoor(ModelObject& a, ModelObject& b, int dx, int dy, DoorWalls doors) {
    Surface* near = Wall(a, dx, dy);
    Surface* far = Wall(b, -dx, -dy);
    if (near == nullptr || far == nullptr) return;
    AddDoor(*near);
    if (doors == DoorWalls::kBoth) AddDoor(*far);
    static_cast<void>(LinkSurfaces(*near, b, *far));
  }

  static inline ScreenPoint centre_{};
  w16::testing::Session session_;
  TextureManager manager_;
  TextureTable table_;
  std::vector<TextureEntry*> textures_;
  Q_Offscreen port_;
  std::unique_ptr<ModelRootHolder> holder_;
  Observer* observer_ = nullptr;
  bool ready_ = false;
};

}  // namespace qc::bench
