#include "sample/sample_model.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <string>

#include "editing/editor_document.h"
#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/typed_array.h"
#include "geometry/fixed_matrix.h"
#include "geometry/transform.h"
#include "model/edits/editable_object.h"
#include "model/records/layer_record.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/render_data/object_render_data.h"
#include "model/records/preference_set.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "render/path_observer.h"
#include "sample/sample_pictures.h"

namespace qc::sample {

namespace {

// Lengths are in the model's units, inches: rooms 8 feet high, doors 3 feet
// wide and 6 feet 8 inches high.
constexpr double kCeiling = 96;
constexpr double kDoorWidth = 36;
constexpr double kDoorHeight = 80;
// The observer stands at eye height near the living room's south wall,
// looking north (heading 0) at the kitchen door.
constexpr double kEyeHeight = 66;
constexpr double kHomeX = 120;
constexpr double kHomeY = 24;

constexpr std::uint16_t kOpaque = 0xFFFF;
constexpr std::uint16_t kClear = 0;       // an opening: nothing drawn, nothing stops a walk
constexpr std::uint16_t kGlass = 0x6000;  // translucent
constexpr std::int16_t kRealSize = 1;     // texture size mode: tiles of a real size
constexpr std::int16_t kFoot = 2;         // unit code of the tile sizes

struct Box {
  double x0, y0, z0, x1, y1, z1;
};

struct Piece {
  const char* name;
  Box box;
  RGBColor colour;
};

struct Room {
  const char* name;
  Box box;
  RGBColor walls;
  bool brickWalls;
};

constexpr RGBColor kCeilingWhite{0xF000, 0xEC00, 0xE000};
constexpr RGBColor kWindowGlass{0xA000, 0xD800, 0xF800};
constexpr RGBColor kDoorway{0, 0, 0};

constexpr Room kLivingRoom{"Living room", {0, 0, 0, 240, 288, kCeiling}, {0xC000, 0x7000, 0x5000}, true};
constexpr Room kKitchen{"Kitchen", {0, 288, 0, 240, 480, kCeiling}, {0xF000, 0xE400, 0xA800}, false};
constexpr Room kBedroom{"Bedroom", {240, 0, 0, 432, 288, kCeiling}, {0xA800, 0xC000, 0xD800}, false};

constexpr RGBColor kOak{0x9000, 0x6000, 0x3000};
constexpr RGBColor kWalnut{0x5800, 0x3800, 0x2000};
constexpr RGBColor kSofaGreen{0x3000, 0x7000, 0x5000};
constexpr RGBColor kMustard{0xC000, 0x9000, 0x2000};
constexpr RGBColor kRugRed{0x9800, 0x2800, 0x3000};
constexpr RGBColor kBooks{0x3800, 0x4800, 0x9000};
constexpr RGBColor kCounterGrey{0x8800, 0x8800, 0x9000};
constexpr RGBColor kLinen{0xE800, 0xE800, 0xF000};
constexpr RGBColor kBlanketBlue{0x3000, 0x5000, 0xA000};

// The pieces stand a little off the walls and on the floor or on each
// other.
const Piece kLivingRoomPieces[] = {
    {"Sofa seat", {6, 170, 0, 36, 266, 17}, kSofaGreen},
    {"Sofa back", {6, 170, 17, 14, 266, 34}, kSofaGreen},
    {"Sofa arm", {6, 160, 0, 36, 170, 24}, kSofaGreen},
    {"Sofa arm", {6, 266, 0, 36, 276, 24}, kSofaGreen},
    {"Armchair seat", {160, 196, 0, 190, 232, 17}, kMustard},
    {"Armchair back", {182, 196, 17, 190, 232, 34}, kMustard},
    {"Rug", {54, 168, 0, 126, 262, 0.5}, kRugRed},
    {"Coffee table", {66, 190, 14, 106, 240, 16}, kOak},
    {"Coffee table leg", {68, 192, 0, 70, 194, 14}, kWalnut},
    {"Coffee table leg", {102, 192, 0, 104, 194, 14}, kWalnut},
    {"Coffee table leg", {68, 236, 0, 70, 238, 14}, kWalnut},
    {"Coffee table leg", {102, 236, 0, 104, 238, 14}, kWalnut},
    {"Bookshelf", {20, 272, 0, 92, 284, 72}, kWalnut},
    {"Books", {26, 270, 40, 86, 272, 50}, kBooks},
};

const Piece kKitchenPieces[] = {
    {"Counter", {12, 450, 0, 228, 476, 36}, kCounterGrey}, {"Table", {80, 336, 28, 152, 384, 30}, kOak},
    {"Table leg", {82, 338, 0, 85, 341, 28}, kWalnut},     {"Table leg", {147, 338, 0, 150, 341, 28}, kWalnut},
    {"Table leg", {82, 379, 0, 85, 382, 28}, kWalnut},     {"Table leg", {147, 379, 0, 150, 382, 28}, kWalnut},
    {"Chair", {98, 314, 0, 116, 330, 18}, kOak},           {"Chair back", {98, 306, 0, 116, 310, 36}, kOak},
    {"Chair", {98, 390, 0, 116, 406, 18}, kOak},           {"Chair back", {98, 410, 0, 116, 414, 36}, kOak},
};

const Piece kBedroomPieces[] = {
    {"Bed", {336, 24, 0, 420, 104, 22}, kBlanketBlue},  {"Pillow", {404, 30, 22, 418, 98, 27}, kLinen},
    {"Headboard", {420, 24, 0, 428, 104, 42}, kWalnut}, {"Nightstand", {404, 110, 0, 424, 128, 22}, kOak},
    {"Wardrobe", {352, 252, 0, 428, 282, 84}, kWalnut},
};

// The lamp in the living room's far corner: a column on a base, under a
// translucent shade.
constexpr double kLampX = 200;
constexpr double kLampY = 256;
constexpr RGBColor kBrass{0xC800, 0xA000, 0x4000};
constexpr RGBColor kShade{0xF800, 0xE800, 0xB000};
constexpr std::uint16_t kShadeOpacity = 0xA000;

Fixed F(double v) { return FixedFromDouble(v); }

// The points as an outline array; an empty one when memory runs out, which
// the prism and the feature refuse.
class Outline {
 public:
  Outline(std::initializer_list<FixedPoint> points)
      : array_(0, sizeof(FixedPoint), static_cast<std::int32_t>(points.size())) {
    for (const FixedPoint& p : points) static_cast<void>(array_.ArrayAppend(&p));
  }
  const DynamicArray& Array() const { return array_; }

 private:
  DynamicArray array_;
};

// The building steps keep the first failure and skip what depends on a
// step that failed.
class Builder {
 public:
  explicit Builder(EditorDocument& document)
      : document_(document), layer_(PointerAt<LayerListItem>(document.LayerList(), 0)) {}

  std::int16_t result() const { return result_; }
  void Fail(std::int16_t code) {
    if (result_ == 0) result_ = code != 0 ? code : kFailed;
  }

  // A prism along z from the outline (FixedPoint, clockwise with y up) and
  // two heights, in the container, coloured on both sides.
  EditableObject* Prism(ModelObject& container, const DynamicArray& outline, double z0, double z1, const char* name,
                        RGBColor colour, std::uint16_t opacity = kOpaque) {
    if (result_ != 0) return nullptr;
    EditableObject* object = NewEditableObject();
    if (object == nullptr) {
      Fail(kOutOfMemory);
      return nullptr;
    }
    object->Init(document_.rootHolder);
    std::int16_t step = MakePrism(*object, AxisZ, kFormPlain, outline, F(z0), F(z1));
    if (step == 0) {
      SetObjectLayer(*object, layer_, 0);
      SetObjectName(*object, name, static_cast<std::int32_t>(std::char_traits<char>::length(name)));
      SetObjectColor(*object, colour, opacity, kObjectBothSides);
      step = InsertIntoContainer(container, *object);
    }
    if (step != 0) {
      object->Destroy();
      Fail(step);
      return nullptr;
    }
    return object;
  }

  EditableObject* BoxPrism(ModelObject& container, const Box& b, const char* name, RGBColor colour) {
    return Prism(container,
                 Outline({{F(b.x0), F(b.y0)}, {F(b.x0), F(b.y1)}, {F(b.x1), F(b.y1)}, {F(b.x1), F(b.y0)}}).Array(),
                 b.z0, b.z1, name, colour);
  }

  // A regular octagon about (x, y) with the given half width.
  EditableObject* Octagon(ModelObject& container, double x, double y, double half, double z0, double z1,
                          const char* name, RGBColor colour, std::uint16_t opacity) {
    // The corners lie half * tan(pi / 8) off the axes.
    const double a = half * (std::sqrt(2.0) - 1.0);
    return Prism(container,
                 Outline({{F(x - half), F(y - a)},
                          {F(x - half), F(y + a)},
                          {F(x - a), F(y + half)},
                          {F(x + a), F(y + half)},
                          {F(x + half), F(y + a)},
                          {F(x + half), F(y - a)},
                          {F(x + a), F(y - half)},
                          {F(x - a), F(y - half)}})
                     .Array(),
                 z0, z1, name, colour, opacity);
  }

  // A textured entry of the document's table, its picture drawn by `draw`
  // and laid on faces at its real size, given in feet.
  TextureEntry* Texture(const char* name, std::int16_t (*draw)(Q_Offscreen&), double width, double height) {
    if (result_ != 0) return nullptr;
    if (document_.textureTable == nullptr) {
      Fail(kOutOfMemory);
      return nullptr;
    }
    Q_Offscreen picture;
    if (const std::int16_t drawn = draw(picture); drawn != 0) {
      Fail(drawn);
      return nullptr;
    }
    TextureEntry* entry = NewTextureEntry(*document_.textureTable);
    if (entry == nullptr) {
      Fail(kOutOfMemory);
      return nullptr;
    }
    SetTextureEntryName(*entry, name);
    TextureSettings& s = entry->settings;
    s.sizeModeHorizontal = s.sizeModeVertical = kRealSize;
    s.tileWidthUnit = s.tileHeightUnit = kFoot;
    // The real size is set as the picture's texels per unit.
    s.tileWidth = F(kPictureSize / width);
    s.tileHeight = F(kPictureSize / height);
    std::int16_t step = AttachPortImage(*entry);
    if (step == 0) step = SetTextureImageFromPort(*entry, &picture);
    if (step == 0) step = MakeTextureThumbnail(*entry, &picture);
    if (step != 0) {
      DestroyTextureEntry(entry);
      Fail(step);
      return nullptr;
    }
    return entry;
  }

  // The face of a box whose outward normal points along the axis direction
  // (x, y, z of -1, 0 or 1), or -1.
  std::int32_t FaceFacing(const ModelObject& box, int x, int y, int z) {
    auto matches = [](std::int16_t n, int d) { return d == 0 ? n == 0 : n * d > 0; };
    if (box.renderData != nullptr) {
      for (std::int32_t i = 0; i < RenderItemCount(*box.renderData); ++i) {
        const RenderItem& item = *RenderItemAt(*box.renderData, i);
        const ShortVector3& n = item.localNormal;
        if (matches(n.x, x) && matches(n.y, y) && matches(n.z, z)) return item.faceIndex;
      }
    }
    Fail(kFailed);
    return -1;
  }

  Surface* Face(ModelObject& box, int x, int y, int z) {
    const std::int32_t face = FaceFacing(box, x, y, z);
    if (face < 0) return nullptr;
    Surface* surface = ObjectSurface(box, face);
    if (surface == nullptr) Fail(kOutOfMemory);
    return surface;
  }

  // A rectangular feature through the face, between two corners given in
  // the room's coordinates on the face's plane.
  void Opening(Surface* wall, const FixedVector3& a, const FixedVector3& b, const char* name, RGBColor colour,
               std::uint16_t opacity) {
    if (result_ != 0 || wall == nullptr || wall->placement == nullptr) return Fail(kFailed);
    const FixedVector3 p = InverseTransformPoint(*wall->placement, a);
    const FixedVector3 q = InverseTransformPoint(*wall->placement, b);
    const Fixed x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x), y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
    SurfaceFeature* feature = NewInitializedFeature();
    if (feature == nullptr) return Fail(kOutOfMemory);
    if (const std::int16_t made =
            MakePolygonFeature(*feature, Outline({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}).Array(), 0, 0);
        made != 0) {
      feature->CleanupFeature();
      return Fail(made);
    }
    SetFeatureName(*feature, name, static_cast<std::int32_t>(std::char_traits<char>::length(name)));
    SetFeatureColor(*feature, colour, opacity);
    wall->AddFeature(*feature, kOpeningSide);
  }

  // A room in the model: walls of its colour (or bricks), a plank floor and
  // a pale ceiling, and its furniture inside it.
  EditableObject* MakeRoom(const Room& room, const Piece* pieces, std::size_t count, TextureEntry* bricks,
                           TextureEntry* planks) {
    EditableObject* object = BoxPrism(*document_.modelRoot, room.box, room.name, room.walls);
    if (object == nullptr) return nullptr;
    constexpr int kWalls[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& direction : kWalls) {
      if (!room.brickWalls) break;
      if (Surface* wall = Face(*object, direction[0], direction[1], 0))
        SetSurfaceSideTexture(*wall, bricks, kInsideSide);
    }
    if (Surface* floor = Face(*object, 0, 0, -1)) SetSurfaceSideTexture(*floor, planks, kInsideSide);
    if (Surface* ceiling = Face(*object, 0, 0, 1)) SetSurfaceColor(*ceiling, kCeilingWhite, kOpaque, kInsideSide);
    for (std::size_t i = 0; i < count; ++i) BoxPrism(*object, pieces[i].box, pieces[i].name, pieces[i].colour);
    return object;
  }

  // Links the faces where two rooms meet and opens a door through the
  // first one's, between the two corners.
  void Door(ModelObject& from, int x, int y, ModelObject& to, const FixedVector3& a, const FixedVector3& b) {
    const std::int32_t fromFace = FaceFacing(from, x, y, 0);
    const std::int32_t toFace = FaceFacing(to, -x, -y, 0);
    if (result_ != 0) return;
    LinkObjectFaces(from, fromFace, to, toFace);
    Opening(ObjectSurface(from, fromFace), a, b, "Door", kDoorway, kClear);
  }

 private:
  static constexpr std::int16_t kFailed = -1;

  EditorDocument& document_;
  LayerListItem* layer_;
  std::int16_t result_ = 0;
};

void SetPreferencesAndObserver(EditorDocument& document) {
  const FixedVector3 home{F(kHomeX), F(kHomeY), F(kEyeHeight)};
  document.preferences->navigation->flags |= kNavCollisions;
  document.preferences->modelDefaults->observerHome = home;
  // Level, heading 0: the stored observer and the home agree.
  DocumentCameraMove(document, home, FixedVector3{});
}

}  // namespace

std::int16_t BuildSampleModel(EditorDocument& document) {
  if (document.modelRoot == nullptr || document.preferences == nullptr || document.walkObserver == nullptr) return -1;
  Builder b(document);
  TextureEntry* bricks = b.Texture("Bricks", &DrawBricks, 1.5, 2);
  TextureEntry* planks = b.Texture("Planks", &DrawPlanks, 4, 4);
  EditableObject* living = b.MakeRoom(kLivingRoom, kLivingRoomPieces, std::size(kLivingRoomPieces), bricks, planks);
  EditableObject* kitchen = b.MakeRoom(kKitchen, kKitchenPieces, std::size(kKitchenPieces), bricks, planks);
  EditableObject* bedroom = b.MakeRoom(kBedroom, kBedroomPieces, std::size(kBedroomPieces), bricks, planks);
  if (b.result() != 0) return b.result();

  // The kitchen door faces the observer's home; the bedroom door is in the
  // east wall, near the north end.
  const double doorX = kHomeX - kDoorWidth / 2;
  const double north = kLivingRoom.box.y1;
  b.Door(*living, 0, 1, *kitchen, {F(doorX), F(north), 0}, {F(doorX + kDoorWidth), F(north), F(kDoorHeight)});
  const double east = kLivingRoom.box.x1;
  b.Door(*living, 1, 0, *bedroom, {F(east), F(200), 0}, {F(east), F(200 + kDoorWidth), F(kDoorHeight)});
  // The kitchen window, over the counter in its outside wall: seen through
  // the kitchen door from home.
  const double outside = kKitchen.box.y1;
  b.Opening(b.Face(*kitchen, 0, 1, 0), {F(72), F(outside), F(40)}, {F(168), F(outside), F(78)}, "Window", kWindowGlass,
            kGlass);

  b.Octagon(*living, kLampX, kLampY, 8, 0, 2, "Lamp base", kBrass, kOpaque);
  b.Octagon(*living, kLampX, kLampY, 1.5, 2, 54, "Lamp stand", kBrass, kOpaque);
  b.Octagon(*living, kLampX, kLampY, 9, 54, 66, "Lamp shade", kShade, kShadeOpacity);
  if (b.result() != 0) return b.result();
  SetPreferencesAndObserver(document);
  return 0;
}

}  // namespace qc::sample
