// The plan view's commands: the View windows' four-character codes (view
// direction, observer and home, shape options), the Edit commands with the
// program's clipboard, Select All, the marquee, grouping, the answer to
// layer changes, and the Design menu that the plan view adds to the bar.
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "framework/menu.h"
#include "framework/short_types.h"
#include "geometry/transform.h"

namespace qc {

class LayerListItem;
class ModelObject;
class PlanView;
class Stream;
class TextureTable;

// What the commands ask of their View window beyond the edits' window.
class PlanCommandWindow {
 public:
  // The window's change of view type about its centre.
  virtual void SetWindowViewType(std::int16_t viewType) = 0;
  // The minor step of the horizontal and the vertical ruler, model units.
  virtual FixedPoint GridSteps() = 0;
  // The document's texture table, which the clipboard's objects refer to;
  // none without a document.
  virtual TextureTable* DocumentTextures() = 0;

 protected:
  ~PlanCommandWindow() = default;
};

// The code every plan-view clipboard begins with.
inline constexpr std::uint32_t kPlanClipboardCode = FourCharCode("PRSM");

// Clipboard statuses besides the stream's: nothing written or read.
inline constexpr std::int16_t kClipboardEmpty = 1;

// Messages the commands send their window.
inline constexpr std::int16_t kMessageEdit = 6;
inline constexpr std::int16_t kMessageModel = 4;
inline constexpr std::int16_t kCodeSelectionChanged = 1008;

// PlanViewCommand: 1 when handled; nothing while a gesture is under way;
// codes of its own first, then the drawing view's.
std::int32_t PlanViewCommand(PlanView& view, std::int32_t code, std::int32_t flags);
// PlanViewEditCommand: "CLER", "COPY", "CUTT", "DUPL", "PAST", "UNDO"; -1
// when the command needs a selection and there is none (or the change was
// refused); 0 for other codes.
std::int16_t PlanViewEditCommand(PlanView& view, std::int32_t code, std::int32_t flags);
// Writing (the stream's mode): the selection's objects under the model
// root's units, kClipboardEmpty without a selection. Reading: every object
// chunk into the selection; the status of the last object chunk, or
// kClipboardEmpty when the selection stays empty.
[[nodiscard]] std::int16_t PlanViewClipboardStream(PlanView& view, Stream& stream);
// The pasted objects (the selection) moved to the pane's centre in whole
// grid steps, onto the depth box's floor, and inserted; 0, or the failure
// of the commit (the objects then freed).
std::int16_t PastePlacement(PlanView& view);
// The copies (the selection) placed by the step (the move since the last
// Duplicate's source), or one grid step right and up; 0 or the failure.
std::int16_t DuplicatePlacement(PlanView& view, const Transform* step, ModelObject* first);

void PlanViewSelectAll(PlanView& view, std::int16_t select);
void PlanViewMarqueeSelect(PlanView& view, const ScreenRect& rect, std::int32_t flags);
void PlanViewGroupSelection(PlanView& view, std::int16_t group);
// The layer-change kinds of the model window: 4 deleted, 5 the selection
// moves onto it, 6 its flags changed. 1.
std::int16_t PlanViewLayerChanged(PlanView& view, LayerListItem* layer, std::int16_t kind);

// The Design menu's items beyond the shared zoom items.
inline constexpr std::int16_t kDesignGroup = 5;
inline constexpr std::int16_t kDesignUngroup = 6;

class DesignMenu : public Menu {
 public:
  explicit DesignMenu(PlanView& owner);
  void DoCommand(std::int16_t item, std::int32_t modifiers) override;
  void UpdateMenu() override;
  PlanView& view;
};

// The menu with its items; none when memory ran out.
DesignMenu* BuildDesignMenu(PlanView& view);
// The plan view's Design menu, made and put into the pane's menus, which
// the bar shows while the pane's window is active.
void AddDesignMenu(PlanView& view);

}  // namespace qc
