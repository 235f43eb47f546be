// The tool palettes of the editing windows: the group classes whose click
// differs from the plain tool group (two radio sets, the style palette with
// its owned sub-groups, the turn-axis toggles, the zoom buttons) and the
// builders that fill every palette with its buttons.
#pragma once

#include <cstdint>

#include "walk_window/tool_button_group.h"

namespace qc {

// Tools whose codes are no printable character.
inline constexpr std::uint8_t kToolOctagon = 39;     // '\'': the polygon tool's variants run 35 to 39
inline constexpr std::uint8_t kToolLock = 138;
inline constexpr std::int16_t kToolSkew = 139;
inline constexpr std::int16_t kToolScale = 140;
inline constexpr std::uint8_t kToolOpaque = 96;      // '`'
// The turn-axis toggles and the zoom buttons.
inline constexpr std::uint8_t kToggleFirst = 'D';
inline constexpr std::uint8_t kToggleLast = 'F';
inline constexpr std::uint8_t kZoomIn = ']';
inline constexpr std::uint8_t kZoomOut = '\\';
inline constexpr std::uint8_t kZoomBox = '[';
// The toggle notification to the target window.
inline constexpr std::int16_t kToggleMessageKind = 6;
inline constexpr std::int16_t kCodeTogglesChanged = 1036;
// The document's shared-pane kind of the style palette.
inline constexpr std::int16_t kStylePalettePaneKind = 14;
// The zoom group's use of a character.
inline constexpr std::int16_t kToolUseZoom = 0;

// Buttons 0 to 2 and the buttons from 3 on are two radio sets of their own.
class TwoSetButtonGroup : public ToolButtonGroup {
 public:
  // TwoSetButtonGroupClick.
  void Click(std::int32_t index, std::int32_t mouseFlags) override;
};

// The opacity set and the shape set; buttons 3 to 5 carry the shapes'
// variants, which the palette owns.
class ObjectStylePalette : public TwoSetButtonGroup {
 public:
  // A palette freed as a plain button list still frees its sub-groups.
  ~ObjectStylePalette() override;

  ToolButtonGroup* subGroups[3] = {};  // of the buttons 3, 4 and 5
};

// Three independent toggles, at least one of them down.
class ToggleButtonGroup : public ToolButtonGroup {
 public:
  // ToggleButtonGroupClick: the mask of the toggles down (4, 2, 1 for the
  // buttons 0, 1, 2); the last one down stays down; the target's window is
  // told (6, 1036) with the group as the sender.
  void Click(std::int32_t index, std::int32_t mouseFlags) override;

  std::uint16_t mask = 0;
};

// Zoom in and out act once per press; the zoom box stays down.
class ZoomButtonGroup : public ToolButtonGroup {
 public:
  // ZoomButtonGroupClick: the character goes with use 0.
  void Click(std::int32_t index, std::int32_t mouseFlags) override;
};

void TwoSetButtonGroupClick(TwoSetButtonGroup& group, std::int32_t index, std::int32_t mouseFlags);
void ToggleButtonGroupClick(ToggleButtonGroup& group, std::int32_t index, std::int32_t mouseFlags);
void ZoomButtonGroupClick(ZoomButtonGroup& group, std::int32_t index, std::int32_t mouseFlags);

// The builders of the palettes (each empties the group first; every cell is
// a tall 25 x 23 button).
void BuildMainToolPalette(ToolButtonGroup& group);
void BuildUToolSubGroup(ToolButtonGroup& group);
void BuildAToolSubGroup(ToolButtonGroup& group);
void BuildHashToolSubGroup(ToolButtonGroup& group);
void BuildRotateToolSubGroup(ToolButtonGroup& group);
void BuildOpacityGroup(TwoSetButtonGroup& group);
// Makes the three shape sub-groups too; false when one could not be had.
bool BuildObjectStylePalette(ObjectStylePalette& palette);
void BuildTumbleToolPalette(ToolButtonGroup& group);
void BuildToggleButtonGroup(ToggleButtonGroup& group);
void BuildZoomButtonGroup(ZoomButtonGroup& group);

// The palette and its three sub-groups.
void ObjectStylePaletteSetTarget(ObjectStylePalette& palette, WindowContent* target);
// Frees the three sub-groups (their buttons, then the list), clears the
// pointers, then the palette the same way.
void FreeToolPalette(ObjectStylePalette* palette);

}  // namespace qc
