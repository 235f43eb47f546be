// The lighting editor's preview: a white cube lit by the editor's working
// copy of the lights, turned like a trackball, with a rod beside it for the
// selected directional light, which a drag then turns instead of the cube.
// The pane carries the editor's Light menu and answers its commands.
#pragma once

#include <cstdint>
#include <memory>

#include "editors/tumble/orientation_pane.h"
#include "framework/menu.h"
#include "framework/rgb_color.h"

namespace qc {

class Light;
class LightList;
class ModelObject;
class ModelRootHolder;
class WindowContent;

// The layout kind the pane asks its owner for: the whole window.
inline constexpr std::int16_t kLightOrientationPaneKind = 1021;
// The Light menu's items, counted from 1 with the separator.
inline constexpr std::int16_t kLightItemApply = 1;
inline constexpr std::int16_t kLightItemRevert = 2;
inline constexpr std::int16_t kLightItemNew = 4;
inline constexpr std::int16_t kLightItemDelete = 5;
// The cube's half size: a side of 200.
inline constexpr Fixed kLightCubeHalfSize = 100 * FixedOne;

class LightMenu : public Menu {
 public:
  LightMenu();
  // LightMenuCommand: posts the item's command.
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
};

// A new Light menu with its five items; the caller owns it.
std::unique_ptr<LightMenu> BuildLightMenu();

class LightOrientationPane : public OrientationPane {
 public:
  LightOrientationPane();
  // The rod's private model, the cube's place in its own, the menu.
  ~LightOrientationPane() override;
  // InitLightOrientationPane: the cube, the rod, the menu in the bar.
  void Init(std::uint16_t paneFlags) override;
  // DrawLightOrientationPane: the cube and the selected light's rod in
  // depth order on the ground.
  void Draw(std::int16_t reason, std::int16_t horizontal, std::int16_t vertical) override;
  // The owner's rectangle for kind 1021.
  void Layout(ScreenRect* rect, ScreenPoint* scroll, std::int16_t mode, std::int16_t collapse) override;
  // FitLightPreviews.
  void AfterLayout() override;
  // A double click on a face of the cube turns it to the viewer and asks
  // the owner to apply; otherwise the start of a drag.
  void MouseDown(ScreenPoint point, std::int32_t flags) override;
  // LightPaneCommand: APLI, RVRT, ALIT, RLIT and MOMN.
  std::int32_t Command(std::int32_t code, std::int32_t extra) override;
  // The tool cursor and the drag, inside the pane only.
  void MouseMoved(ScreenPoint point, std::int32_t flags, bool inside) override;
  void Cursor(ScreenPoint point, std::int32_t flags) override;

  WindowContent* owner = nullptr;  // the lighting editor
  std::unique_ptr<LightMenu> lightMenu;
  std::unique_ptr<ModelRootHolder> symbolModel;  // the rod's private model
  ModelObject* lightSymbol = nullptr;            // the rod, under that model's root
  std::unique_ptr<PreviewMesh> symbolPreview;
  ViewGeometry symbolView{};
  // The matrix the drag does not turn: the light's while the cube turns,
  // the cube's while the rod shows. The base's matrix is the one turned.
  OrientationMatrix otherMatrix{};
  Light* selectedLight = nullptr;
  std::int16_t symbolShown = 0;
  std::int16_t subjectEdited = 1;
  std::int16_t ambientSelected = 0;
  RGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
  std::int16_t copyLoaded = 0;
  Fixed symbolZoom = 0;
};

void SetLightPaneOwner(LightOrientationPane& pane, WindowContent* editor);
// The cube, whose container holds the working copy.
inline ModelObject* LightPreviewCube(const LightOrientationPane& pane) { return pane.object; }
// The working copy: the light list of the cube's container; null before a
// copy was loaded.
LightList* LightWorkingCopy(const LightOrientationPane& pane);
// Once after each clearing of copyLoaded: a copy of the subject's effective
// lights (the subject gets an empty list when it has none to inherit)
// becomes the working copy.
void LoadLightWorkingCopy(LightOrientationPane& pane, ModelObject& subject);
// The light edited from now on (null: the subject): the drag turns the rod
// for a directional light, else the cube; the background takes an ambient
// light's colour.
void SelectLightInPane(LightOrientationPane& pane, Light* light);
// The turns the axis buttons allow, for both matrices.
void SetLightPaneAxes(LightOrientationPane& pane, std::uint8_t flags);
// The matrix that turns the cube and the one that turns the rod.
OrientationMatrix& LightPaneObjectMatrix(LightOrientationPane& pane);
OrientationMatrix& LightPaneLightMatrix(LightOrientationPane& pane);
// The rod's octagon and prism, lit by four lights of its own model.
void BuildLightSymbol(LightOrientationPane& pane);
// The selected light takes the rod's direction; the owner is marked
// changed; the rod shows the light's colour and whether it is on.
void ApplyLightDirection(LightOrientationPane& pane);

}  // namespace qc
