// The light list: its rows, their boxes and drawing, the working copy's new
// and deleted lights, the held press that picks a colour, and the Edit
// commands with the one-light clipboard.
#include "editors/lighting/light_list_pane.h"

#include <new>

#include "documents/window_content.h"
#include "framework/drawing.h"
#include "framework/menu.h"
#include "framework/program_clipboard.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/typed_values.h"
#include "model/lights/pointer_list.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"
#include "walk_window/color_swatch_pane.h"
#include "w16/user.h"

namespace qc {
namespace {

constexpr std::int16_t kLightRowItemHeight = 25;
constexpr std::int16_t kDeleteKey = w16::VK_DELETE;
constexpr std::int16_t kDelShortcutKey = static_cast<std::int16_t>(kShortcutDel);
constexpr std::int16_t kStreamValue32 = 4;
constexpr std::int16_t kStreamValue16 = 2;

// Row drawing, from the row's bottom b.
constexpr std::int16_t kBoxTop = 12;     // boxes from b - 12 to b
constexpr std::int16_t kGlyphFont = 125;  // the program's own font
constexpr std::int16_t kGlyphSize = 16;
constexpr std::int16_t kTextOpaque = 0;  // any mode but the transparent one
constexpr char kGlyphOn = 'L';
constexpr char kGlyphDirectional = 'M';
constexpr char kGlyphAmbient = 'N';
constexpr ScreenPoint kOnGlyphAt{3, 11};    // (x, b - y)
constexpr ScreenPoint kKindGlyphAt{16, 10};
constexpr std::int16_t kChipRight = 61;
// The chip's pop-up triangle: four vertical lines from x = 54.
constexpr std::int16_t kTriangleLeft = 54;
constexpr std::int16_t kTriangleTop = 9;
constexpr std::int16_t kTriangleBottom = 3;
constexpr std::int16_t kTriangleLines = 4;

// The colour picker's anchor around the held point and where it opens.
constexpr std::int16_t kAnchorHalfWidth = 15;
constexpr std::int16_t kAnchorHalfHeight = 6;
constexpr ScreenPoint kPickerOffset{5, -4};

// The Edit commands the list takes.
constexpr std::uint32_t kEditCommands[] = {FourCharCode("CLER"), FourCharCode("COPY"), FourCharCode("CUTT"),
                                           FourCharCode("DUPL"), FourCharCode("PAST"), FourCharCode("UNDO")};

constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr RGBColor kBlack{0, 0, 0};

// Arithmetic on 16-bit coordinates gives int, and the braced rectangles and points below refuse an
// implicit narrowing, so each sum is cast here. The cast does not clamp.
short Short(int v) { return static_cast<short>(v); }

// The cast is unchecked. It holds because SetLightListLights and AddLightRow append nothing but
// LightListItem rows to this pane.
LightListItem* RowAt(const LightListPane& pane, std::int32_t index) {
  return static_cast<LightListItem*>(ListItemAt(pane, index));
}

// One program-wide guard: the picker is modal, so a second hold while it is
// open must not open another.
bool& PickerOpen() {
  static bool open = false;
  return open;
}

// Pending, through the editor's own modified operation.
void MarkChanged(WindowContent* owner) {
  if (owner != nullptr) owner->SetModified(1);
}

// Reads one light inside a chunk the caller has already begun. Out of memory and a failed transfer
// both come back as null, and a half-read light is destroyed here.
std::unique_ptr<Light> ReadLight(Stream& stream) {
  auto light = std::unique_ptr<Light>(new (std::nothrow) Light);
  if (light == nullptr || light->Transfer(stream) != kStreamOk) return nullptr;
  return light;
}

// Writes two chunks in a fixed order, the light and then its on flag, because ReadLights applies a
// flag to the light read just before it. With nothing selected it writes nothing and returns 0;
// otherwise the first stream error is returned.
std::int16_t WriteSelectedLight(const LightListPane& pane, Stream& stream) {
  Light* light = SelectedLight(pane);
  if (light == nullptr) return 0;
  if (std::int16_t r = stream.StreamBeginWriteChunk(kLightChunkTag); r != kStreamOk) return r;
  if (std::int16_t r = light->Transfer(stream); r != kStreamOk) return r;
  if (std::int16_t r = stream.StreamEndChunk(); r != kStreamOk) return r;
  if (std::int16_t r = stream.StreamBeginWriteChunk(kLightOnChunkTag); r != kStreamOk) return r;
  // A copy reduced to 0 or 1 goes to the stream, so the light's own field stays as it is.
  std::int16_t on = light->on != 0 ? 1 : 0;
  if (std::int16_t r = stream.StreamTransferValue(&on, kStreamValue16); r != kStreamOk) return r;
  return stream.StreamEndChunk();
}

// Appends each light chunk to the working copy and returns how many were taken. It stops at the
// end of the chunks, at a broken chunk or when a chunk cannot be closed; lights appended before
// that stay.
std::int16_t ReadLights(LightListPane& pane, Stream& stream) {
  if (pane.lights == nullptr) return 0;
  Light* last = nullptr;
  std::int16_t read = 0;
  for (;;) {
    bool broken = false;
    const std::uint32_t tag = stream.StreamBeginReadChunk(broken);
    if (tag == 0) break;
    if (broken) {
      static_cast<void>(stream.StreamEndChunk());  // nothing after it is read
      break;
    }
    if (tag == kLightChunkTag) {
      std::unique_ptr<Light> light = ReadLight(stream);
      // Taken before the move, which leaves the unique_ptr empty. It is used only once AppendLight
      // has accepted the light.
      Light* kept = light.get();
      if (light != nullptr && pane.lights->AppendLight(std::move(light)) >= 0) {
        last = kept;
        ++read;
      }
    } else if (tag == kLightOnChunkTag && last != nullptr) {
      // Read into a local first, so a failed transfer leaves the flag the light already has.
      std::int16_t on = last->on;
      if (stream.StreamTransferValue(&on, kStreamValue16) == kStreamOk) last->on = on;
    }
    // Reached for unknown tags and failed lights too, so the chunk just begun is closed before the
    // next one is looked for.
    if (stream.StreamEndChunk() != kStreamOk) break;
  }
  // The row waits until the loop is over, so the row and the selection message it sends see the
  // light with its on flag already set.
  if (last != nullptr) AddLightRow(pane, last);
  return read;
}

}  // namespace

std::int16_t LightListItem::Transfer(Stream&) { return 0; }

// Any state is stored, but only 1 draws: a black frame around the row. Taking the frame away is
// left to ListItemDraw, which paints the whole row white first.
void LightListItem::ListItemSetSelected(std::int16_t selected) {
  state = selected;
  if (selected != 1) return;
  ScreenRect row{};
  ListItemRect(&row);
  SetTransferMode(kModeCopy);
  SetForeColor(kBlack);
  FrameRect(row);
}

// Draws all parts upward from the row's bottom. With rowBottom 40 the boxes run from 28 to 40, the
// on glyph stands at y 29 and the kind glyph at y 30. The selection frame is not drawn here but in
// ListItemSetSelected.
void LightListItem::ListItemDraw() {
  if (light == nullptr) return;
  const std::int16_t b = rowBottom;
  ScreenRect row{};
  ListItemRect(&row);
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  SetForeColor(kWhite);
  PaintRect(row);
  SetForeColor(kBlack);
  FrameRect({1, Short(b - kBoxTop), Short(kLightOnBoxEnd - 1), b});
  SetFont(kGlyphFont, kGlyphSize, 0);
  SetTextMode(kTextTransparent);
  if (light->on != 0) DrawChar(kGlyphOn, {kOnGlyphAt.x, Short(b - kOnGlyphAt.y)});
  FrameRect({kLightOnBoxEnd, Short(b - kBoxTop), Short(kLightKindBoxEnd - 1), b});
  DrawChar(IsAmbientLight(*light) ? kGlyphAmbient : kGlyphDirectional, {kKindGlyphAt.x, Short(b - kKindGlyphAt.y)});
  SetTextMode(kTextOpaque);
  const ScreenRect chip{kLightKindBoxEnd, Short(b - kBoxTop), kChipRight, b};
  SetForeColor(light->color);
  PaintRect(chip);
  SetForeColor(kBlack);
  // Each line starts one lower and ends one higher than the one before. From bottom b, the first
  // runs at x 54 from b - 9 to b - 3 and the last is a single point at x 57, b - 6, so the
  // triangle points right.
  for (std::int16_t i = 0; i < kTriangleLines; ++i) {
    PenMoveTo(kTriangleLeft + i, b - kTriangleTop + i);
    PenLineTo(kTriangleLeft + i, b - kTriangleBottom - i);
  }
  FrameRect(chip);
}

// Only x decides which box was hit: left of kLightOnBoxEnd switches the light on or off, from
// there to kLightKindBoxEnd changes its kind, and further right the click only selects. Turning a
// light ambient clears its direction, so turning it back starts from the fixed z direction and not
// from the earlier one.
void LightListItem::ListItemClick(const ScreenPoint* point, std::int32_t) {
  // A key step brings no point: it selects the row and changes nothing.
  if (point != nullptr && light != nullptr && point->x < kLightKindBoxEnd) {
    if (point->x < kLightOnBoxEnd) {
      light->on = light->on != 0 ? 0 : 1;
    } else if (IsAmbientLight(*light)) {
      SetLightDirection(*light, 0, 0, kLightMadeDirectionalZ);
    } else {
      ClearLightDirection(*light);
    }
    MarkChanged(owner);
  }
  state = 1;
  // Sent after the change, so the receiver reads the light with its new flag and kind. Key steps
  // send it as well.
  if (owner != nullptr) owner->Message(light, kNotifyLightSelection, kCodeRowClicked, 0);
}

std::int16_t LightListItem::ListItemHeight() { return kLightRowItemHeight; }

// Reaches one past rowBottom, so rows standing kListRowHeight apart overlap by one unit.
void LightListItem::ListItemRect(ScreenRect* rect) {
  *rect = {0, Short(rowBottom - kListRowHeight), kLightRowRight, Short(rowBottom + 1)};
}

// Clears the owner, so SetLightListItemOwner has to come after this call. The row only points at
// the light; the light list owns it.
void InitLightListItem(LightListItem& item, Light* light) {
  item.owner = nullptr;
  item.light = light;
}

void SetLightListItemOwner(LightListItem& item, WindowContent* owner) { item.owner = owner; }

// Both delete keys go through Command as CLER, so key and menu share one path. While the mouse
// button is held they are passed to the base instead, and the light under a held press is not
// deleted from here.
std::int16_t LightListPane::Key(std::uint16_t key, std::int32_t modifiers) {
  if ((modifiers & kMouseButtonHeld) == 0 && (key == kDeleteKey || key == kDelShortcutKey)) {
    return Command(static_cast<std::int32_t>(FourCharCode("CLER")), 0) != 0 ? 1 : 0;
  }
  return LayerListPane::Key(key, modifiers);
}

// An Edit command counts as taken, with 1, even when there is no clipboard to work on. UNDO is
// claimed too, though nothing is done for it. Only a copy that fails gives 0.
std::int32_t LightListPane::Command(std::int32_t code, std::int32_t extra) {
  const auto command = static_cast<std::uint32_t>(code);
  if (!IsLightListEditCommand(command)) return LayerListPane::Command(code, extra);
  Stream* clipboard = ProgramClipboard();
  if (clipboard == nullptr) return 1;
  return LightListEditCommand(*this, command, *clipboard) >= 0 ? 1 : 0;
}

void LightListPane::Cursor(ScreenPoint, std::int32_t) {}
std::int16_t LightListPane::ListRowHeight() { return kListRowHeight; }

// The rows get lightsOwner, the editor stored by SetLightListLights, and not newOwner. Their
// clicks therefore go on reporting to that editor when the pane itself changes hands.
void LightListPane::LayerListSetOwner(WindowContent* newOwner) {
  owner = newOwner;
  for (std::int32_t i = 0; i < ListItemCount(); ++i) SetLightListItemOwner(*RowAt(*this, i), lightsOwner);
}

std::int16_t LightListPane::LayerListNewItem() { return NewLight(*this); }
std::int16_t LightListPane::LayerListDeleteSelected() { return DeleteLight(*this); }

void LightListPane::LayerListItemMenu(ScreenPoint point, std::int32_t) {
  if (PickerOpen()) return;
  Light* light = SelectedLight(*this);
  PreferenceSet* set = owner != nullptr ? owner->PreferenceSetOf() : nullptr;
  ColorPicker* picker = set != nullptr && set->modelDefaults != nullptr ? set->modelDefaults->colorPicker.get() : nullptr;
  const SwatchPickerRunner run = InstalledSwatchPickerRunner();
  if (light == nullptr || picker == nullptr || run == nullptr) return;
  PickerOpen() = true;
  // The anchor is wanted in screen coordinates while the opening place stays in the pane's own. A
  // point that lands at (100, 200) on the screen gives an anchor from (85, 194) to (115, 206).
  w16::POINT screen{point.x, point.y};
  if (childWindow != w16::HWND{}) w16::ClientToScreen(childWindow, &screen);
  const ScreenRect anchor{Short(screen.x - kAnchorHalfWidth), Short(screen.y - kAnchorHalfHeight),
                          Short(screen.x + kAnchorHalfWidth), Short(screen.y + kAnchorHalfHeight)};
  // The picker works on a copy, so a run that returns 0 leaves the light's colour alone.
  RGBColor colour = light->color;
  if (run(*picker, {Short(point.x + kPickerOffset.x), Short(point.y + kPickerOffset.y)}, &colour, anchor) != 0) {
    // The comparison must come before the assignment, or the two colours would always be equal and
    // no change would be marked.
    if (!(colour == light->color)) MarkChanged(owner);
    light->color = colour;
    if (owner != nullptr) owner->Message(light, kNotifyLightSelection, 0, 0);
  }
  // There is no return between setting the guard and this line. An exit added in between would
  // have to clear it, or the picker could not be opened again.
  PickerOpen() = false;
}

// The first list that is not null stays for good: later calls only update the two owners. Rows are
// built in list order, so row i shows light i, and none starts selected.
void SetLightListLights(LightListPane& pane, LightList* lights, WindowContent* editor) {
  pane.owner = editor;
  pane.lightsOwner = editor;
  if (pane.lights != nullptr) return;
  pane.lights = lights;
  ClearLightRows(pane);
  for (std::int32_t i = 0; lights != nullptr && i < lights->ArrayCount(); ++i) {
    auto* row = new (std::nothrow) LightListItem;
    if (row == nullptr) break;
    InitLightListItem(*row, lights->LightAt(i));
    SetLightListItemOwner(*row, editor);
    // The array is handed the address of a ListItem pointer, the type RowAt's lookup yields, so
    // the derived pointer is converted before its address is taken.
    ListItem* item = row;
    if (pane.itemArray == nullptr || pane.itemArray->ArrayAppend(&item) < 0) {
      row->ListItemFree();
      break;
    }
  }
  pane.selected = -1;
}

// Frees the rows and leaves the lights in their list. Each row is fetched before its removal,
// since index 0 then names the next one. If a removal fails the row stays in the array and is not
// freed.
void ClearLightRows(LightListPane& pane) {
  while (pane.ListItemCount() > 0) {
    ListItem* row = ListItemAt(pane, 0);
    if (pane.itemArray->ArrayRemoveAt(0) != kArrayOk) return;
    row->ListItemFree();
  }
  pane.selected = -1;
}

std::int16_t NewLight(LightListPane& pane) {
  if (pane.lights == nullptr) return 0;
  auto light = std::unique_ptr<Light>(new (std::nothrow) Light);
  Light* kept = light.get();
  if (light == nullptr || pane.lights->AppendLight(std::move(light)) < 0) return 0;
  AddLightRow(pane, kept);
  return 1;
}

// Appends a row for a light that is already in the list, makes it the only selected one and tells
// the owner. Without memory or an item array it returns with the selection unchanged.
void AddLightRow(LightListPane& pane, Light* light) {
  auto* row = new (std::nothrow) LightListItem;
  if (row == nullptr || pane.itemArray == nullptr) {
    delete row;
    return;
  }
  InitLightListItem(*row, light);
  SetLightListItemOwner(*row, pane.owner);
  ListItem* item = row;
  if (pane.itemArray->ArrayAppend(&item) < 0) {
    row->ListItemFree();
    return;
  }
  // This pass clears the new row as well, so its own state has to be set after the loop.
  for (std::int32_t i = 0; i < pane.ListItemCount(); ++i) ListItemSetState(*ListItemAt(pane, i), 0);
  ListItemSetState(*row, 1);
  ListSelect(pane, pane.ListItemCount() - 1);
  if (pane.owner != nullptr) pane.owner->Message(light, kNotifyLightSelection, 0, 0);
  LayerListRefit(pane);
}

// The order matters: the light leaves the list before it is deleted, so the list does not keep a
// dead pointer, and then its row goes. Returns 0 when nothing is selected or there is no list.
std::int16_t DeleteLight(LightListPane& pane) {
  Light* light = SelectedLight(pane);
  if (light == nullptr || pane.lights == nullptr) return 0;
  RemoveFromList(*pane.lights, light);
  delete light;
  // The qualified name calls the base's version directly. The pane's own override calls
  // DeleteLight and would come straight back here.
  static_cast<void>(pane.LayerListPane::LayerListDeleteSelected());  // a row is selected
  // Asks for the selection again, as the old light is gone. The message carries null when no row
  // is selected any more.
  if (pane.owner != nullptr) pane.owner->Message(SelectedLight(pane), kNotifyLightSelection, 0, 0);
  return 1;
}

void NotifyLightSelection(LightListPane& pane) {
  LightListItem* row = RowAt(pane, pane.selected);
  if (row != nullptr && pane.owner != nullptr)
    pane.owner->Message(row->light, kNotifyLightSelection, pane.selected, 0);
}

Light* SelectedLight(const LightListPane& pane) {
  const LightListItem* row = pane.selected >= 0 ? RowAt(pane, pane.selected) : nullptr;
  return row != nullptr ? row->light : nullptr;
}

bool IsLightListEditCommand(std::uint32_t code) {
  for (const std::uint32_t edit : kEditCommands)
    if (code == edit) return true;
  return false;
}

// Returns -1 when the clipboard's header cannot be written and 0 otherwise. DUPL runs as a copy
// followed by a paste, so it replaces what the clipboard held.
std::int16_t LightListEditCommand(LightListPane& pane, std::uint32_t code, Stream& clipboard) {
  const auto copy = [&]() -> std::int16_t {
    static_cast<void>(clipboard.StreamSetLength(0));  // shrinking cannot fail
    clipboard.StreamReset(kStreamWrite);
    if (TransferOrCheckTag(clipboard, kLightClipboardCode) != kStreamOk) return -1;
    if (TransferStreamVersion(clipboard) != kStreamOk) return -1;
    // With no light selected this writes nothing, copy still returns 0, and the clipboard holds
    // the header alone; a paste then adds no light.
    static_cast<void>(StreamLightClipboard(pane, clipboard));
    return 0;
  };
  const auto deleteLight = [&] {
    if (DeleteLight(pane) != 0) MarkChanged(pane.owner);
  };
  const auto paste = [&]() -> std::int16_t {
    if (clipboard.StreamSeek(0) != kStreamOk || clipboard.StreamSetMode(kStreamRead) != kStreamOk) return 0;
    std::uint32_t leading = 0;
    // Takes the header in the order copy wrote it, four bytes of tag and then the version. If
    // either fails, the light chunks are not read.
    if (clipboard.StreamTransferValue(&leading, kStreamValue32) == kStreamOk &&
        TransferStreamVersion(clipboard) == kStreamOk)
      static_cast<void>(StreamLightClipboard(pane, clipboard));
    if (pane.owner != nullptr) pane.owner->Message(&pane, kNotifyLightApply, kCodeLightsPasted, 0);
    return 0;
  };
  if (code == FourCharCode("COPY")) return copy();
  if (code == FourCharCode("CUTT")) {
    // The copy has to come first, because deleteLight frees the light that it writes.
    const std::int16_t copied = copy();
    deleteLight();
    return copied;
  }
  if (code == FourCharCode("CLER")) {
    deleteLight();
    return 0;
  }
  if (code == FourCharCode("PAST")) return paste();
  if (code == FourCharCode("DUPL")) return copy() < 0 ? -1 : paste();
  return 0;
}

// The stream's mode chooses the direction: copy leaves it writing and paste leaves it reading. A
// read returns the number of lights added, a write returns 0.
std::int16_t StreamLightClipboard(LightListPane& pane, Stream& stream) {
  if (stream.StreamMode() == kStreamWrite) {
    static_cast<void>(WriteSelectedLight(pane, stream));
    return 0;
  }
  return ReadLights(pane, stream);
}

}  // namespace qc
