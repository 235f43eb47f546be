// The lighting editor's preview: the cube that carries the working copy,
// the rod of the selected directional light and its direction, the drawing
// in depth order on the ambient light's ground, and the Light menu.
#include "editors/lighting/light_orientation_pane.h"

#include <cmath>
#include <new>
#include <utility>

#include "documents/window_content.h"
#include "editors/lighting/light_editor_window.h"
#include "framework/drawing.h"
#include "framework/dynamic_array.h"
#include "framework/four_char_code.h"
#include "framework/message_loop.h"
#include "model/lights/light_list.h"
#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"

namespace qc {
namespace {

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr std::uint16_t kOpaque = 0xFFFF;
constexpr std::uint16_t kHalfOpaque = 0x8000;
// The symbol of a light that is off is drawn in this transfer mode.
constexpr std::int16_t kOffLightMode = 4;
constexpr std::int16_t kPreviewReach = 16383;

// 2.14 products back to whole units, halves up.
constexpr std::int32_t kRoundHalf = 0x2000;
constexpr int kOrientationShift = 14;
// A light matrix row of 2.14 to a direction of 1/256.
constexpr int kDirectionShift = 6;
// Adding half a unit before the shift rounds to the nearest whole. 24576, which is 1.5, gives 2,
// and -24576 gives -1. A direction part of 256 times a full 16384 comes back as 256.
std::int32_t Round14(std::int32_t v) { return (v + kRoundHalf) >> kOrientationShift; }

// The rod: an octagon of radius 25 swept from 150 to 250 along x. The
// angle step keeps the constant the rod was always drawn with.
constexpr int kOctagonPoints = 8;
constexpr double kOctagonTurn = 6.282;
constexpr Fixed kRodRadius = 25 * FixedOne;
constexpr Fixed kRodFar = 250 * FixedOne;
constexpr Fixed kRodNear = 150 * FixedOne;
// The rod's own lights: an ambient grey and three directional ones.
constexpr std::uint16_t kRodAmbientGrey = 0x6000;
constexpr std::uint16_t kRodLightGrey = 0xA000;
constexpr ShortVector3 kRodLightDirections[] = {{0, 256, 0}, {256, 0, 0}, {-256, 0, 0}};

constexpr std::uint32_t kApplyCommand = FourCharCode("APLI");
constexpr std::uint32_t kRevertCommand = FourCharCode("RVRT");
constexpr std::uint32_t kNewLightCommand = FourCharCode("ALIT");
constexpr std::uint32_t kDeleteLightCommand = FourCharCode("RLIT");
constexpr std::uint32_t kMomentumCommand = FourCharCode("MOMN");

// What the editor hears from the menu's commands.
constexpr std::int16_t kNotifyLoad = 1, kNotifyNew = 3, kNotifyDelete = 4, kNotifyApply = 6;
constexpr std::int16_t kCodeLightCommand = 1021;
constexpr std::int16_t kCodeApplyChanges = 1014;
constexpr std::int16_t kCodeRevertApply = 1032;
constexpr std::int16_t kCodeFaceShown = 1020;

// The menu's items and what each posts; the separator posts nothing.
constexpr const char* kLightItemTexts[] = {"Apply Changes", "Revert", nullptr, "New Light", "Delete Light"};
// Stands in the same order as the texts above, since DoCommand finds the command by position. The
// 0 holds the separator's place, so item 4, New Light, finds entry 3.
constexpr std::uint32_t kLightItemCommands[] = {kApplyCommand, kRevertCommand, 0, kNewLightCommand,
                                                kDeleteLightCommand};

short Short(std::int32_t v) { return static_cast<short>(v); }

void Tell(LightOrientationPane& pane, std::int16_t kind, std::int16_t code) {
  if (pane.owner != nullptr) pane.owner->Message(&pane, kind, code, 0);
}

void SetPending(LightOrientationPane& pane, std::int16_t flag) {
  if (pane.owner != nullptr) pane.owner->SetModified(flag);
}

// Shrinks a rectangle around its own centre, halving it once for each step of shift. A side from 0
// to 200 becomes 50 to 150 with shift 1 and 75 to 125 with shift 2.
ScreenRect AroundCentre(const ScreenRect& r, int shift) {
  const std::int16_t cx = Short((r.left + r.right) >> 1), cy = Short((r.top + r.bottom) >> 1);
  const std::int16_t w = Short(((r.right - r.left) >> 1) >> shift), h = Short(((r.bottom - r.top) >> 1) >> shift);
  return {Short(cx - w), Short(cy - h), Short(cx + w), Short(cy + h)};
}

// The cube's face colours depend on the lights, so they are recomputed after a light changes.
// Without a cube nothing happens.
void RefreshCube(LightOrientationPane& pane) {
  if (ModelObject* cube = LightPreviewCube(pane)) RefreshFaceColors(*cube);
}

}  // namespace

LightMenu::LightMenu() : Menu("Light", nullptr) {}

// Items count from 1, and numbers outside the table are ignored. The command is posted, not
// called, and LightOrientationPane::Command acts on it.
void LightMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (item < 1 || item > static_cast<std::int16_t>(std::size(kLightItemCommands))) return;
  if (const std::uint32_t command = kLightItemCommands[item - 1]; command != 0)
    PostAppMessage(static_cast<std::int32_t>(command));
}

std::unique_ptr<LightMenu> BuildLightMenu() {
  auto menu = std::unique_ptr<LightMenu>(new (std::nothrow) LightMenu);
  if (menu == nullptr) return nullptr;
  MenuSetSortKey(*menu, kSortWindowOwn);
  // One item that cannot be added gives up the whole menu, because a missing entry would shift the
  // later ones away from their commands.
  for (const char* text : kLightItemTexts)
    if ((text != nullptr ? menu->MenuAppendItem(text) : MenuAppendSeparator(*menu)) < 0) return nullptr;
  return menu;
}

LightOrientationPane::LightOrientationPane() = default;

LightOrientationPane::~LightOrientationPane() {
  // The editor's palettes show the working copy, which goes with the cube's
  // model: they let it go first.
  if (owner != nullptr) LightEditorOrientationGone(*owner, *this);
  // The base destroys the cube on its own: it leaves its model's root.
  if (object != nullptr && object->container != nullptr) RemoveFromContainer(*object->container, *object);
}

// The steps build on each other: BuildPreviewObject makes the cube, which then goes under its
// model's root, and LightWorkingCopy reaches the list only through that container. If the cube
// cannot be inserted, the preview object is set back to null.
void LightOrientationPane::Init(std::uint16_t paneFlags) {
  background = kWhite;
  copyLoaded = 0;
  preview = std::make_unique<PreviewBox>();
  OrientationPane::Init(paneFlags);
  OrientationIdentity(otherMatrix);
  BuildPreviewObject(*this, kLightCubeHalfSize);
  // The cube inherits the lights of its model's root: the working copy.
  if (object != nullptr && holder != nullptr && holder->Root() != nullptr && object->container == nullptr &&
      InsertIntoContainer(*holder->Root(), *object) != 0)
    SetPreviewObject(*this, nullptr);
  BuildLightSymbol(*this);
  SetPreviewMeshDrawMode(*preview, kPreviewModeFilled);
  lightMenu = BuildLightMenu();
  if (lightMenu == nullptr) return;
  if (menus == nullptr) menus = new (std::nothrow) OwnerMenuList;
  // The list stores Menu pointers, so the address of a converted pointer is appended. The menu
  // itself stays owned by lightMenu.
  Menu* menu = lightMenu.get();
  // Without the list the menu only stays out of the bar.
  if (menus != nullptr) static_cast<void>(menus->ArrayAppend(&menu));
}

// First turns both meshes by their matrices and passes the rod's direction to the light, then
// paints cube and rod offscreen and copies the result to the pane. A drag reaches the selected
// light here, when the pane is drawn.
void LightOrientationPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  if (preview == nullptr) return;
  const std::int16_t width = Short(content.right - content.left), height = Short(content.bottom - content.top);
  // Moves the origin to the middle: content of 200 by 100 gives (-100, -50). MouseDown uses the
  // same offset to find the face that was hit.
  centreOffset = {-(width >> 1), -(height >> 1)};
  const ScreenRect reach{-kPreviewReach, kPreviewReach, kPreviewReach, -kPreviewReach};
  SetViewGeometry(view, content, reach, centreOffset.x, centreOffset.y, zoom, depth);
  SetViewGeometry(symbolView, content, reach, centreOffset.x, centreOffset.y, symbolZoom, depth);
  // The cube by its matrix, the rod by the light's; the drag turned one.
  if (auto* box = dynamic_cast<PreviewBox*>(preview.get()); box != nullptr)
    DrawPreviewBox(*box, LightPaneObjectMatrix(*this).m);
  else
    DrawPreviewMesh(*preview, LightPaneObjectMatrix(*this).m);
  if (symbolPreview != nullptr) DrawPreviewMesh(*symbolPreview, LightPaneLightMatrix(*this).m);
  // Has to come before the painting, since it recolours the cube's faces and the rod's ends for
  // the new direction.
  if (symbolShown != 0) ApplyLightDirection(*this);

  Lock();
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  SetForeColor(background);
  PaintRect(content);
  SetForeColor(kBlack);
  const auto drawSymbol = [&] {
    if (selectedLight == nullptr || symbolShown == 0 || symbolPreview == nullptr) return;
    if (selectedLight->on == 0) SetTransferMode(kOffLightMode);
    DrawPreviewMeshOutline(*symbolPreview);
    // Puts the mode back after an off light's rod. When the rod is drawn first, the cube would
    // otherwise be drawn in the off mode as well.
    ResetDrawingMode();
  };
  // The rod in front of the cube while it points toward the viewer.
  const std::int32_t t = Round14(256 * matrix.m[0][1]);
  if (t < 0) {
    DrawPreviewMeshOutline(*preview);
    drawSymbol();
  } else {
    drawSymbol();
    DrawPreviewMeshOutline(*preview);
  }
  PaneDrawFromOffscreen(*this, content);
  Unlock();
}

void LightOrientationPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (owner != nullptr && rect != nullptr) owner->PaneRect(rect, kLightOrientationPaneKind);
}

// Fits the cube to the middle half of the content and the rod to the middle quarter. Draw uses the
// stored factors, so they must be worked out again after each change of size.
void LightOrientationPane::AfterLayout() {
  if (preview != nullptr) zoom = PreviewZoomFactor(*preview, AroundCentre(content, 1));
  if (symbolPreview != nullptr) symbolZoom = PreviewZoomFactor(*symbolPreview, AroundCentre(content, 2));
}

// A single press goes to the base, while a double click turns the cube to the face under the
// point. A double click beside the cube does nothing.
void LightOrientationPane::MouseDown(ScreenPoint point, std::int32_t flags) {
  if ((flags & kMouseDoubleClick) == 0) {
    OrientationPane::MouseDown(point, flags);
    return;
  }
  if (preview == nullptr) return;
  // The hit test wants coordinates from the centre. In content 200 wide, x 130 becomes 30.
  const ScreenPoint fromCentre{Short(point.x + centreOffset.x), Short(point.y + centreOffset.y)};
  const std::int16_t face = PreviewMeshFaceAt(*preview, fromCentre);
  if (face < 0) return;
  TurnPreviewToFace(*this, face);
  Tell(*this, kNotifyApply, kCodeFaceShown);
}

std::int32_t LightOrientationPane::Command(std::int32_t code, std::int32_t extra) {
  switch (static_cast<std::uint32_t>(code)) {
    case kApplyCommand:
      // The pending flag is cleared after the message, because a draw in the meantime could set it
      // again through ApplyLightDirection. Revert keeps the same order.
      Tell(*this, kNotifyApply, kCodeApplyChanges);
      SetPending(*this, 0);
      return 1;
    case kRevertCommand:
      Tell(*this, kNotifyLoad, kCodeLightCommand);
      Tell(*this, kNotifyApply, kCodeRevertApply);
      SetPending(*this, 0);
      return 1;
    case kNewLightCommand:
    case kDeleteLightCommand:
      // The editor hears first; the faces are then recoloured from the working copy as the message
      // left it.
      Tell(*this, code == static_cast<std::int32_t>(kNewLightCommand) ? kNotifyNew : kNotifyDelete, kCodeLightCommand);
      RefreshCube(*this);
      PaneRedraw(*this, kDrawFirst);
      return 1;
    case kMomentumCommand:
      momentum = momentum == 0 ? 1 : 0;
      return 1;
    default:
      // The Edit menu posts to the active window, this one: its commands are
      // the light list's, which stands in the Tools window, and must not
      // reach a View window behind.
      return LightEditorEditCommand(owner, code, extra);
  }
}

void LightOrientationPane::MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) {
  if (!inside) return;
  SetCursorShape(kTurningCursor);
  OrientationPane::MouseMoved(point, flags, inside);
}

void LightOrientationPane::Cursor(ScreenPoint, std::int32_t) {}

void SetLightPaneOwner(LightOrientationPane& pane, WindowContent* editor) { pane.owner = editor; }

// The list belongs to the cube's container and is only lent out here. The result is null without a
// cube or before the cube stands under a root, so callers must check it.
LightList* LightWorkingCopy(const LightOrientationPane& pane) {
  const ModelObject* cube = LightPreviewCube(pane);
  return cube != nullptr && cube->container != nullptr ? cube->container->lights.get() : nullptr;
}

// Gives the cube's root its own copy of the subject's lights, so edits in the pane do not touch
// the subject itself. It works once after Init; later calls return at copyLoaded. A subject
// without lights gives an empty list.
void LoadLightWorkingCopy(LightOrientationPane& pane, ModelObject& subject) {
  ModelObject* cube = LightPreviewCube(pane);
  if (pane.copyLoaded != 0 || cube == nullptr || cube->container == nullptr) return;
  auto copy = std::unique_ptr<LightList>(new (std::nothrow) LightList);
  const LightList* lights = ObjectLightsForEdit(subject);
  // Leaves copyLoaded at 0, so a later call can try again.
  if (copy == nullptr) return;
  if (lights != nullptr) static_cast<void>(CopyLightList(*lights, *copy));  // what memory allowed
  // Release hands the list over to the container, whose lights member owns it from here on.
  SetObjectLights(*cube->container, copy.release());
  pane.copyLoaded = 1;
}

// The base's drag turns matrix, so that member holds whichever thing is being turned: the rod's
// matrix while the rod shows and the cube's otherwise. This function and LightPaneLightMatrix hide
// the exchange, so use them instead of the members.
OrientationMatrix& LightPaneObjectMatrix(LightOrientationPane& pane) {
  return pane.symbolShown != 0 ? pane.otherMatrix : pane.matrix;
}

OrientationMatrix& LightPaneLightMatrix(LightOrientationPane& pane) {
  return pane.symbolShown != 0 ? pane.matrix : pane.otherMatrix;
}

// Sets up the pane for one of three cases: no light or one with a negative parameter, an ambient
// light, or a directional light. Only the last shows the rod and goes on to place it along the
// light's direction.
void SelectLightInPane(LightOrientationPane& pane, Light* light) {
  pane.selectedLight = light;
  pane.subjectEdited = light == nullptr || light->parameter < 0 ? 1 : 0;
  bool directional = false;
  if (pane.subjectEdited != 0) {
    pane.ambientSelected = 0;
  } else {
    pane.ambientSelected = IsAmbientLight(*light) ? 1 : 0;
    directional = pane.ambientSelected == 0;
  }
  // The drag turns the base's matrix: the rod's while it shows.
  if (directional != (pane.symbolShown != 0)) std::swap(pane.matrix, pane.otherMatrix);
  // Must follow the exchange at once, because the two matrix functions choose by this flag.
  pane.symbolShown = directional ? 1 : 0;
  // An ambient light shows as the ground colour behind the cube; in the other cases the ground is
  // white.
  pane.background = pane.ambientSelected != 0 && light != nullptr ? light->color : kWhite;
  if (!directional) {
    PaneRedraw(pane, kDrawFirst);
    return;
  }
  OrientationMatrix& lightMatrix = LightPaneLightMatrix(pane);
  const OrientationMatrix& objectMatrix = LightPaneObjectMatrix(pane);
  const ShortVector3& d = light->direction;
  const std::int32_t direction[3] = {d.x, d.y, d.z};
  // Turns the direction by the object's matrix and puts it in row 0, the rod's long axis. With an
  // unturned cube, (0, 0, 256) gives the row (0, 0, 256), far below the full length of 16384 in
  // 2.14.
  for (int j = 0; j < 3; ++j) {
    std::int32_t sum = 0;
    for (int i = 0; i < 3; ++i) sum += Round14(direction[i] * objectMatrix.m[i][j]);
    lightMatrix.m[0][j] = static_cast<std::int16_t>(sum);
  }
  // Brings row 0 to full length and makes the other two rows perpendicular to it, since only row 0
  // was replaced.
  Orthonormalize(lightMatrix);
  RefreshCube(pane);
  PaneRedraw(pane, kDrawFirst);
}

// Both matrices get the flags, because selecting another light can exchange which one the drag
// turns.
void SetLightPaneAxes(LightOrientationPane& pane, std::uint8_t flags) {
  OrientationSetFlags(pane.matrix, flags);
  OrientationSetFlags(pane.otherMatrix, flags);
}

// Builds the rod in a model of its own, with its own lights, so its shading does not depend on the
// working copy. symbolPreview and lightSymbol are set only at the end; after an early return both
// are left alone, and the drawing code checks them before use.
void BuildLightSymbol(LightOrientationPane& pane) {
  pane.symbolModel = std::make_unique<ModelRootHolder>(nullptr);
  if (pane.symbolModel->InitModelRootHolder() != 0) return;
  ModelObject* root = pane.symbolModel->Root();
  if (LightList* lights = ObjectLightsForEdit(*root)) {
    auto ambient = std::unique_ptr<Light>(new (std::nothrow) Light);
    if (ambient != nullptr) {
      // Without a direction a light counts as ambient, as the list's kind box also relies on.
      ClearLightDirection(*ambient);
      SetLightColorGray(*ambient, kRodAmbientGrey);
      static_cast<void>(lights->AppendLight(std::move(ambient)));
    }
    for (const ShortVector3& d : kRodLightDirections) {
      auto light = std::unique_ptr<Light>(new (std::nothrow) Light);
      if (light == nullptr) continue;
      SetLightDirection(*light, d.x, d.y, d.z);
      SetLightColorGray(*light, kRodLightGrey);
      static_cast<void>(lights->AppendLight(std::move(light)));
    }
  }
  DynamicArray octagon(0, sizeof(FixedPoint), kOctagonPoints);
  for (int i = 0; i < kOctagonPoints; ++i) {
    // Goes round from the second axis: point 0 is (0, 25) and point 2 is about (25, 0).
    const double angle = i * kOctagonTurn / kOctagonPoints;
    const auto sine = static_cast<Fixed>(std::sin(angle) * FixedOne);  // truncated
    const auto cosine = static_cast<Fixed>(std::cos(angle) * FixedOne);
    const FixedPoint p{FixedMul(sine, kRodRadius), FixedMul(cosine, kRodRadius)};
    if (octagon.ArrayAppend(&p) < 0) return;
  }
  ModelObject* rod = pane.symbolModel->NewRootObject();
  if (rod == nullptr) return;
  rod->Init(pane.symbolModel.get());
  // InsertIntoContainer runs only when MakePrism has returned 0. In either failure the root has
  // not taken the rod in, so it is destroyed here.
  if (MakePrism(*rod, static_cast<std::uint8_t>(AxisX), kFormPlain, octagon, kRodFar, kRodNear) != 0 ||
      InsertIntoContainer(*root, *rod) != 0) {
    rod->Destroy();
    return;
  }
  SetObjectColor(*rod, kWhite, kOpaque, kObjectBothSides);
  pane.lightSymbol = rod;
  pane.symbolPreview = std::make_unique<PreviewMesh>();
  InitViewFlags(pane.symbolView);
  // The rod has its own view, apart from the cube's, because Draw gives the two different zooms.
  SetPreviewMeshView(*pane.symbolPreview, &pane.symbolView);
  SetPreviewMeshObject(*pane.symbolPreview, rod);
  SetPreviewMeshDrawMode(*pane.symbolPreview, kPreviewModeFilled);
}

// The reverse of the step in SelectLightInPane: the rod's axis, seen from the cube's own frame,
// becomes the light's direction. Turning the cube while no rod shows leaves the light's direction
// as it is, since Draw then skips this call.
void ApplyLightDirection(LightOrientationPane& pane) {
  Light* light = pane.selectedLight;
  if (light == nullptr) return;
  const OrientationMatrix& l = LightPaneLightMatrix(pane);
  const OrientationMatrix& o = LightPaneObjectMatrix(pane);
  std::int16_t d[3];
  for (int i = 0; i < 3; ++i) {
    std::int32_t sum = 0;
    // Taking the object's matrix by rows instead of columns undoes its turn. With an unturned cube
    // and an axis of (0, 0, 16384), the product 268435456 rounds to 16384, and the shift below
    // makes it 256.
    for (int k = 0; k < 3; ++k) sum += Round14(l.m[0][k] * o.m[i][k]);
    d[i] = static_cast<std::int16_t>(sum >> kDirectionShift);
  }
  SetLightDirection(*light, d[0], d[1], d[2]);
  SetPending(pane, 1);
  if (ModelObject* rod = pane.lightSymbol) {
    // The colour is read back and set again unchanged; only the opacity follows the light's on
    // flag.
    SetObjectColor(*rod, ObjectColor(*rod, kObjectOutside), light->on != 0 ? kOpaque : kHalfOpaque, kObjectOutside);
    // The rod's ends show the light's colour.
    if (const ObjectRenderData* data = rod->renderData; data != nullptr && RenderItemCount(*data) > 0) {
      // The prism's ends are taken as its first and last render items. With a single item both
      // indexes are 0 and it is just set twice.
      for (const std::int32_t end : {0, RenderItemCount(*data) - 1})
        if (RenderItem* item = RenderItemAt(*data, end)) item->litOutsideColor = light->color;
    }
  }
  // Comes last, as the faces must be coloured with the direction set above.
  RefreshCube(pane);
}

}  // namespace qc
