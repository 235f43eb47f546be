// The palettes' group classes with their clicks, and every palette's buttons.
#include "editing/tool_palettes.h"

#include <initializer_list>
#include <new>

#include "documents/window_content.h"

namespace qc {
namespace {

// Fills each palette's button list from a literal table of glyphs and pressed states, and settles
// clicks for three kinds of group. A click looks up the button's record, drops glyphs the group
// does not handle, then fixes the states, redraws and tells the target. The two-set and zoom
// groups tell it before the redraw, the toggle group after it. The style palette also owns three
// sub-groups, which hang on the buttons of its second set and have to be cut loose before its own
// list is destroyed.
constexpr std::uint8_t kBlankCell = kGlyphNone;
// Indexes 0 to 2 form the first set and 3 onward the second. The style palette's sub-groups hang
// from the same offset.
constexpr std::int32_t kFirstSetSize = 3;
constexpr std::int16_t kMainHomeIndex = 2;    // the pointer '8'
constexpr std::int16_t kTumbleHomeIndex = 1;  // the hand 'A'
// The sum 4 + 2 + 1 of kToggleBits, matching the three pressed buttons of BuildToggleButtonGroup.
constexpr std::uint16_t kAllToggles = 7;
// The mask bits of the toggles 0, 1 and 2.
constexpr std::uint16_t kToggleBits[] = {4, 2, 1};

struct Button {
  std::uint8_t glyph;
  bool down;
};

// Buttons are appended in table order, so a button's place in the table is the index that clicks,
// home positions and sub-group links rely on.
void Fill(ToolButtonGroup& group, std::int16_t columns, std::initializer_list<Button> buttons) {
  ItemListReset(group, columns);
  for (const Button& b : buttons) {
    const std::int32_t index = ItemListAppend(group, b.glyph);
    // A negative index means the append failed, and no state is set for it.
    if (index >= 0 && b.down) ItemListSetState(group, index, 1);
  }
}

// The index has to name the button built as pressed: 2 for '8' in the main palette, 1 for 'A' in
// the tumble palette.
void SetHome(ToolButtonGroup& group, std::int16_t index) {
  group.homeIndex = index;
  group.previousIndex = index;
}

std::int16_t UseOf(std::int32_t mouseFlags) {
  return (mouseFlags & kToolDoubleClick) != 0 ? kToolUseDoubleClick : kToolUsePress;
}

}  // namespace

void TwoSetButtonGroup::Click(std::int32_t index, std::int32_t mouseFlags) {
  TwoSetButtonGroupClick(*this, index, mouseFlags);
}

// Works as radio buttons within one set. With six buttons, a click on 4 gives the range 3 to 6: 4
// goes on, 3 and 5 go off, and 0 to 2 keep their states.
void TwoSetButtonGroupClick(TwoSetButtonGroup& group, std::int32_t index, std::int32_t mouseFlags) {
  const ItemRecord* button = ItemListRecord(group, index);
  if (button == nullptr || button->glyph <= kLastLayoutGlyph) return;
  // The target hears before the states are set below, so it should go by the glyph it is handed,
  // not by the group's selection.
  if (group.target != nullptr) group.target->ToolCommand(button->glyph, mouseFlags, UseOf(mouseFlags));
  const bool firstSet = index < kFirstSetSize;
  const std::int32_t from = firstSet ? 0 : kFirstSetSize;
  const std::int32_t to = firstSet ? kFirstSetSize : group.ArrayCount();
  // The first set's end is fixed at 3, so the second test covers a list with fewer buttons.
  for (std::int32_t i = from; i < to && i < group.ArrayCount(); ++i) ItemListSetState(group, i, i == index ? 1 : 0);
  ButtonGroupRedraw(group);
}

ObjectStylePalette::~ObjectStylePalette() {
  // FreeToolPalette nulls these same pointers, so a group it has destroyed is not destroyed again
  // here.
  for (ToolButtonGroup*& sub : subGroups) {
    ItemListDestroyAll(sub);
    sub = nullptr;
  }
}

void ToggleButtonGroup::Click(std::int32_t index, std::int32_t mouseFlags) {
  ToggleButtonGroupClick(*this, index, mouseFlags);
}

// Reads the states as they stand and does not flip the clicked button itself.
void ToggleButtonGroupClick(ToggleButtonGroup& group, std::int32_t index, std::int32_t) {
  const ItemRecord* button = ItemListRecord(group, index);
  if (button == nullptr || button->glyph < kToggleFirst || button->glyph > kToggleLast) return;
  // States on, off, on give 4 | 1 = 5.
  const auto maskOf = [&group] {
    std::uint16_t mask = 0;
    for (std::int32_t i = 0; i < 3; ++i)
      if (ItemListGetState(group, i) != 0) mask = static_cast<std::uint16_t>(mask | kToggleBits[i]);
    return mask;
  };
  group.mask = maskOf();
  // One toggle has to stay on. If 'D' alone was on and the click cleared it, the mask is 0, so
  // index 1 is set again and the mask returns to 2.
  if (group.mask == 0) {
    ItemListSetState(group, index, 1);
    group.mask = maskOf();
  }
  ButtonGroupRedraw(group);
  // Sent even when the mask ends as it began; the new value is in the group passed along.
  if (group.target != nullptr) group.target->Message(&group, kToggleMessageKind, kCodeTogglesChanged, 0);
}

void ZoomButtonGroup::Click(std::int32_t index, std::int32_t mouseFlags) { ZoomButtonGroupClick(*this, index, mouseFlags); }

void ZoomButtonGroupClick(ZoomButtonGroup& group, std::int32_t index, std::int32_t mouseFlags) {
  const ItemRecord* button = ItemListRecord(group, index);
  if (button == nullptr || button->glyph <= kLastLayoutGlyph) return;
  const std::uint8_t character = button->glyph;
  // Zoom in and out act once and spring back, while any other button here keeps its state.
  if (character == kZoomIn || character == kZoomOut) ItemListSetState(group, index, 0);
  if (group.target != nullptr) group.target->ToolCommand(character, mouseFlags, kToolUseZoom);
  ButtonGroupRedraw(group);
}

// The order matters outside this builder: the View window hangs sub-groups on 1 ('A'), 3 ('#') and
// 8 ('I').
void BuildMainToolPalette(ToolButtonGroup& group) {
  Fill(group, 3,
       {{'U', false}, {'A', false}, {'8', true}, {'#', false}, {'5', false}, {'2', false}, {'C', false}, {'?', false},
        {'I', false}, {kBlankCell, false}, {'=', false}, {'j', false}});
  SetHome(group, kMainHomeIndex);
}

void BuildUToolSubGroup(ToolButtonGroup& group) { Fill(group, 2, {{'e', true}, {'U', false}}); }
void BuildAToolSubGroup(ToolButtonGroup& group) { Fill(group, 2, {{kToolLock, true}, {'9', false}}); }

void BuildHashToolSubGroup(ToolButtonGroup& group) {
  Fill(group, 5, {{kToolOctagon, true}, {'&', false}, {'%', false}, {'$', false}, {'#', false}});
}

void BuildRotateToolSubGroup(ToolButtonGroup& group) {
  Fill(group, 3, {{'I', true}, {kToolScale, false}, {kToolSkew, false}});
}

void BuildOpacityGroup(TwoSetButtonGroup& group) {
  Fill(group, 3, {{kToolOpaque, false}, {'_', false}, {'^', false}});
}

// Each set starts with one button pressed, index 0 and index 3. On false, the sub-groups made so
// far stay in the palette for its destructor.
bool BuildObjectStylePalette(ObjectStylePalette& palette) {
  Fill(palette, 3, {{kToolOpaque, true}, {'_', false}, {'^', false}, {'n', true}, {'k', false}, {'o', false}});
  for (ToolButtonGroup*& sub : palette.subGroups) {
    // Lets the palette be built again without leaking the earlier sub-groups.
    ItemListDestroyAll(sub);
    sub = new (std::nothrow) ToolButtonGroup();
    if (sub == nullptr) return false;
    ButtonGroupInit(*sub);
  }
  Fill(*palette.subGroups[0], 3, {{'n', true}, {'i', false}, {'f', false}});
  Fill(*palette.subGroups[1], 2, {{'k', false}, {'g', false}});
  Fill(*palette.subGroups[2], 2, {{'o', false}, {'h', false}});
  // Linked only once all three exist: buttons 3, 4 and 5 open the groups whose first glyph is
  // their own.
  for (std::int32_t i = 0; i < 3; ++i) ItemListSetSubList(palette, kFirstSetSize + i, palette.subGroups[i]);
  return true;
}

void BuildTumbleToolPalette(ToolButtonGroup& group) {
  Fill(group, 3, {{'e', false}, {'A', true}, {'8', false}, {kBlankCell, false}, {'=', false}, {'K', false}});
  SetHome(group, kTumbleHomeIndex);
}

void BuildToggleButtonGroup(ToggleButtonGroup& group) {
  Fill(group, 3, {{'F', true}, {'D', true}, {'E', true}});
  // Fill sets button states only, so the mask has to be brought into line by hand.
  group.mask = kAllToggles;
}

void BuildZoomButtonGroup(ZoomButtonGroup& group) {
  Fill(group, 3, {{kZoomIn, false}, {kZoomOut, false}, {kZoomBox, false}});
}

void ObjectStylePaletteSetTarget(ObjectStylePalette& palette, WindowContent* target) {
  ButtonGroupSetTarget(palette, target);
  for (ToolButtonGroup* sub : palette.subGroups)
    if (sub != nullptr) ButtonGroupSetTarget(*sub, target);
}

void FreeToolPalette(ObjectStylePalette* palette) {
  if (palette == nullptr) return;
  for (ToolButtonGroup*& sub : palette->subGroups) {
    ItemListDestroyAll(sub);
    sub = nullptr;
  }
  // The records still point at the destroyed sub-groups. Clearing them keeps the palette's own
  // destruction from following those pointers.
  for (std::int32_t i = 0; i < palette->ArrayCount(); ++i) ItemListRecord(*palette, i)->subList = nullptr;
  ItemListDestroyAll(palette);
}

}  // namespace qc
