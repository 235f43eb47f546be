// The measurement pane: its twenty fields and the value each computes from
// a record, the five formats they show their values in, the rows the window
// chooses, the refresh that redraws only what changed, and its drawing.
#include "editing/measurement_pane.h"

#include <algorithm>
#include <cmath>

#include "documents/window_content.h"
#include "framework/drawing.h"
#include "geometry/view_geometry.h"
#include "model/records/preference_records.h"
#include "model/records/preference_set.h"

namespace qc {
namespace {

constexpr RGBColor kPaletteGrey{0xBAE1, 0xBAE1, 0xBAE1};
constexpr RGBColor kBlack{0, 0, 0};
constexpr std::int16_t kGreyDepth = 4;

// Layout: rows from left + 10 to right - 4, the first from y 5 to 15, then
// every 13 pixels; the pane takes the bottom of its window's rectangle.
constexpr std::int16_t kRowLeft = 10, kRowRightInset = 4, kRowTop = 5, kRowHeight = 10, kRowPitch = 13;
// Six rows fit: the sixth ends at 5 + 5 * 13 + 10 = 80, while a seventh would end at 93.
constexpr std::int16_t kPaneHeight = 83;
constexpr std::int16_t kTextInset = 2;
// Measured leftwards from the row's rectangle. As that starts 10 pixels into the pane, the label
// begins 1 pixel in and the delta mark 3 pixels in.
constexpr std::int16_t kLabelLeft = 9;
constexpr std::int16_t kMarkLeft = 7, kMarkSide = 3;

constexpr std::int16_t kLabelFont = 1, kValueFont = 4, kFieldSize = 9;
constexpr std::int16_t kDefaultFont = 0, kDefaultSize = 12;
constexpr std::int16_t kTransparent = 1, kOpaque = 0;

constexpr std::int16_t kAxisX = 1, kAxisY = 2, kAxisZ = 3;
constexpr Fixed kHalfTurn = 180 * FixedOne, kFullTurn = 360 * FixedOne;
constexpr double kPercent = 100.0;
constexpr const char* kPercentSign = "%";

// Rows are looked up by kind number, so the table below must keep the order of the kind constants.
struct KindRow {
  char label;
  bool deltaMark;
};
// MeasureFieldKindTable: labels and delta marks by kind.
constexpr std::array<KindRow, kMeasureFieldCount> kKinds{{{'h', false}, {'v', false}, {'h', true}, {'v', true},
                                                          {'x', false}, {'y', false}, {'z', false}, {'x', true},
                                                          {'y', true}, {'z', true}, {'l', false}, {'a', false},
                                                          {'a', true}, {'h', true}, {'v', true}, {'x', false},
                                                          {'y', false}, {'z', false}, {'f', false}, {'d', false}}};

short Short(int v) { return static_cast<short>(v); }

// Every axis other than x and y reads z, including the 0 that DepthAxis gives without a view.
Fixed Component(const FixedVector3& p, std::int16_t axis) {
  return axis == kAxisX ? p.x : axis == kAxisY ? p.y : p.z;
}

// The nearest Fixed, held within the range.
Fixed FixedClamped(double x) {
  // Clamping first keeps the conversion within 32 bits; the limit is just under 32768 on either
  // side.
  const double limit = static_cast<double>(INT32_MAX) / 65536.0;
  return FixedFromDouble(std::clamp(x, -limit, limit));
}

// Without a view the model coordinates pass through unchanged, so the h and v fields then show
// plain x and y.
FixedVector3 ToView(const ViewGeometry* view, const FixedVector3& p) {
  return view != nullptr ? ProjectPoint(*view, kModelToView, p) : p;
}

// The 0 for a missing view matches no axis, which makes Position and Difference fall back to the
// record's own points.
std::int16_t DepthAxis(const ViewGeometry* view) { return view != nullptr ? ViewDepthAxis(*view) : 0; }

// The depth box: the View window's own copy, else the new-model defaults'.
void DepthRange(WindowContent* target, FixedVector3* from, FixedVector3* to) {
  *from = *to = {};
  if (auto* source = dynamic_cast<MeasureDepthSource*>(target)) {
    source->ViewWindowDepthRange(from, to);
    return;
  }
  // Both ends were zeroed on entry, so a target without defaults, or no target at all, yields a
  // depth range of zero.
  PreferenceSet* set = target != nullptr ? target->PreferenceSetOf() : nullptr;
  if (set == nullptr || set->modelDefaults == nullptr) return;
  *from = set->modelDefaults->depthFrom;
  *to = set->modelDefaults->depthTo;
}

// (current - start) / (reference - start), 1.0 when either difference is 0.
Fixed Ratio(Fixed start, Fixed current, Fixed reference) {
  // Widened to double before subtracting, so distant points cannot overflow. The fixed-point scale
  // cancels in the quotient: start 10, current 25 and reference 20 give 15 / 10 = 1.5.
  const double moved = static_cast<double>(current) - start, whole = static_cast<double>(reference) - start;
  if (moved == 0 || whole == 0) return FixedOne;
  return FixedClamped(moved / whole);
}

using ValueOf = Fixed (*)(const MeasureField& field, const MeasurementRecord& record, const ViewGeometry* view);

Fixed ViewH(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) { return ToView(v, r.current).x; }
Fixed ViewV(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) { return ToView(v, r.current).y; }
Fixed ViewDeltaH(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) {
  return ToView(v, r.current).x - ToView(v, r.start).x;
}
Fixed ViewDeltaV(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) {
  return ToView(v, r.current).y - ToView(v, r.start).y;
}

// The axis the view looks along takes its value from the start of the depth range, not from the
// record's current point. The other axes read the record in model coordinates.
template <std::int16_t Axis>
Fixed Position(const MeasureField& f, const MeasurementRecord& r, const ViewGeometry* v) {
  if (DepthAxis(v) != Axis) return Component(r.current, Axis);
  FixedVector3 from{}, to{};
  DepthRange(f.target, &from, &to);
  return Component(from, Axis);
}

// Along the view's depth axis this is the thickness of the depth range, to minus from; elsewhere
// it is how far the current point lies from the start.
template <std::int16_t Axis>
Fixed Difference(const MeasureField& f, const MeasurementRecord& r, const ViewGeometry* v) {
  if (DepthAxis(v) != Axis) return Component(r.current, Axis) - Component(r.start, Axis);
  FixedVector3 from{}, to{};
  DepthRange(f.target, &from, &to);
  return Component(to, Axis) - Component(from, Axis);
}

// In doubles: the squares of two Fixed differences overflow 32 bits long
// before the length does.
Fixed DragLength(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) {
  // Only the two projected coordinates count, so movement along the depth of the view adds
  // nothing. A drag of 3 across and 4 down measures 5.
  const FixedVector3 a = ToView(v, r.start), b = ToView(v, r.current);
  const double dh = FixedToDouble(b.x) - FixedToDouble(a.x), dv = FixedToDouble(b.y) - FixedToDouble(a.y);
  return FixedClamped(std::sqrt(dh * dh + dv * dv));
}

Fixed Angle(const MeasureField&, const MeasurementRecord& r, const ViewGeometry*) {
  const Fixed a = r.angles.z;
  // Angles past a half turn are shown as negative: 270 becomes -90. The test compares whole
  // degrees, so 180.5 stays as it is while 181 becomes -179.
  return (a >> 16) > (kHalfTurn >> 16) ? a - kFullTurn : a;
}

// The h and v scales compare projected points, whereas ScaleAlong below takes the model axis
// directly and ignores the view.
Fixed ScaleH(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) {
  return Ratio(ToView(v, r.start).x, ToView(v, r.current).x, ToView(v, r.reference).x);
}
Fixed ScaleV(const MeasureField&, const MeasurementRecord& r, const ViewGeometry* v) {
  return Ratio(ToView(v, r.start).y, ToView(v, r.current).y, ToView(v, r.reference).y);
}
template <std::int16_t Axis>
Fixed ScaleAlong(const MeasureField&, const MeasurementRecord& r, const ViewGeometry*) {
  return Ratio(Component(r.start, Axis), Component(r.current, Axis), Component(r.reference, Axis));
}

// Reads nothing from the record, so the value changes only with the depth range or the view's
// depth axis. Without a view the axis is 0 and z is read.
Fixed DepthFrom(const MeasureField& f, const MeasurementRecord&, const ViewGeometry* v) {
  FixedVector3 from{}, to{};
  DepthRange(f.target, &from, &to);
  return Component(from, DepthAxis(v));
}
Fixed DepthSize(const MeasureField& f, const MeasurementRecord&, const ViewGeometry* v) {
  FixedVector3 from{}, to{};
  DepthRange(f.target, &from, &to);
  return Component(to, DepthAxis(v)) - Component(from, DepthAxis(v));
}

// The field classes differ only in their value.
template <ValueOf Compute>
class MeasureFieldOf final : public MeasureField {
 public:
  explicit MeasureFieldOf(std::int16_t fieldKind) : MeasureField(fieldKind) {}
  // The function is fixed as a template argument, so each kind gets its own class without a
  // hand-written override.
  Fixed Value(const MeasurementRecord& record, const ViewGeometry* view) override {
    return Compute(*this, record, view);
  }
};

template <ValueOf Compute>
std::unique_ptr<MeasureField> Make(std::int16_t kind) {
  return std::make_unique<MeasureFieldOf<Compute>>(kind);
}

// Only the h, x, v and y positions use the formats that carry the ruler origins. Differences,
// lengths and depths fall to lengthUnits, whose origin SetMeasureUnits sets to 0, because an
// origin would shift a distance.
const UnitsFormat& FormatOfKind(const MeasurementPane& pane, std::int16_t kind) {
  switch (kind) {
    case kMeasureH:
    case kMeasureX:
      return pane.horizontalUnits;
    case kMeasureV:
    case kMeasureY:
      return pane.verticalUnits;
    case kMeasureAngle:
    case kMeasureDeltaAngle:
      return pane.angleUnits;
    case kMeasureScaleH:
    case kMeasureScaleV:
    case kMeasureScaleX:
    case kMeasureScaleY:
    case kMeasureScaleZ:
      return pane.percentUnits;
    default:
      return pane.lengthUnits;
  }
}

bool PaneShown(const MeasurementPane& pane) { return pane.window != nullptr && !w16::IsNull(pane.childWindow); }

// Keeps the text so that MeasureField::Draw can repeat it without computing the value. The caller
// must have begun drawing and set the value font and text mode.
void ShowValue(MeasureField& field, const std::string& text) {
  field.valueText = text;
  EraseRect(field.rect);
  DrawTextAt(text.c_str(), 0, static_cast<int>(text.size()), {Short(field.rect.left + kTextInset), field.rect.top});
}

}  // namespace

// The kind indexes the table unchecked and must lie from 0 to kMeasureFieldCount - 1.
// MakeMeasureField passes on only the kinds its switch names.
MeasureField::MeasureField(std::int16_t fieldKind)
    : kind(fieldKind), deltaMark(kKinds[static_cast<std::size_t>(fieldKind)].deltaMark ? 1 : 0) {
  const char label[2] = {kKinds[static_cast<std::size_t>(fieldKind)].label, '\0'};
  SetText(label);
  style.fontNumber = kLabelFont;
  style.fontSize = kFieldSize;
}

void MeasureField::Draw() {
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  SetForeColor(kBlack);
  // The frame sits one pixel outside the rectangle, so the EraseRect in ShowValue clears the old
  // value without touching it.
  FrameRect({Short(rect.left - 1), Short(rect.top - 1), Short(rect.right + 1), Short(rect.bottom + 1)});
  SetFont(style.fontNumber, style.fontSize, 0);
  SetTextMode(kTransparent);
  DrawTextAt(text.c_str(), 0, static_cast<int>(text.size()), {Short(rect.left - kLabelLeft), rect.top});
  if (deltaMark != 0) {
    // For a rectangle starting at 20 the mark covers 13 to 16, and the label starts at 11.
    const int left = rect.left - kMarkLeft;
    FrameRect({Short(left), rect.top, Short(left + kMarkSide), Short(rect.top + kMarkSide)});
  }
  if (!valueText.empty()) {
    SetFont(kValueFont, kFieldSize, 0);
    DrawTextAt(valueText.c_str(), 0, static_cast<int>(valueText.size()),
               {Short(rect.left + kTextInset), rect.top});
  }
  SetTextMode(kOpaque);
}

std::int16_t MeasureField::MouseDown(ScreenPoint, std::int32_t) { return 0; }

// The base class hands back the last stored value; the classes built by MakeMeasureField replace
// this with a computation.
Fixed MeasureField::Value(const MeasurementRecord&, const ViewGeometry*) { return value; }

std::unique_ptr<MeasureField> MakeMeasureField(std::int16_t kind) {
  switch (kind) {
    case kMeasureH: return Make<ViewH>(kind);
    case kMeasureV: return Make<ViewV>(kind);
    case kMeasureDeltaH: return Make<ViewDeltaH>(kind);
    case kMeasureDeltaV: return Make<ViewDeltaV>(kind);
    case kMeasureX: return Make<Position<kAxisX>>(kind);
    case kMeasureY: return Make<Position<kAxisY>>(kind);
    case kMeasureZ: return Make<Position<kAxisZ>>(kind);
    case kMeasureDeltaX: return Make<Difference<kAxisX>>(kind);
    case kMeasureDeltaY: return Make<Difference<kAxisY>>(kind);
    case kMeasureDeltaZ: return Make<Difference<kAxisZ>>(kind);
    case kMeasureLength: return Make<DragLength>(kind);
    // Both angle kinds compute the same value and differ in the delta mark drawn beside the label.
    case kMeasureAngle:
    case kMeasureDeltaAngle: return Make<Angle>(kind);
    case kMeasureScaleH: return Make<ScaleH>(kind);
    case kMeasureScaleV: return Make<ScaleV>(kind);
    case kMeasureScaleX: return Make<ScaleAlong<kAxisX>>(kind);
    case kMeasureScaleY: return Make<ScaleAlong<kAxisY>>(kind);
    case kMeasureScaleZ: return Make<ScaleAlong<kAxisZ>>(kind);
    case kMeasureDepthFrom: return Make<DepthFrom>(kind);
    case kMeasureDepthSize: return Make<DepthSize>(kind);
    default: return nullptr;
  }
}

// Each field sits at the index of its own kind, and the layout code relies on this to find a field
// from a kind number.
MeasurementPane::MeasurementPane() {
  for (std::int16_t kind = 0; kind < kMeasureFieldCount; ++kind)
    fields[static_cast<std::size_t>(kind)] = MakeMeasureField(kind);
}

MeasurementPane::~MeasurementPane() {
  // The item list frees what it holds: the fields are the pane's own.
  for (auto& field : fields) PaneRemoveItem(*this, field.get());
}

// The angle and percent formats get their settings here and are not touched by SetMeasureUnits,
// which replaces the other three.
void MeasurementPane::Init(std::uint16_t paneFlags) {
  PaneInit(*this, paneFlags);
  for (UnitsFormat* f : {&horizontalUnits, &verticalUnits, &lengthUnits, &angleUnits, &percentUnits})
    UnitsFormatCreate(*f);
  UnitsSetKind(angleUnits, UnitDegree);
  UnitsSetPromotable(angleUnits, 0);
  UnitsSetKind(percentUnits, UnitCustom);
  UnitsSetPromotable(percentUnits, 0);
  UnitsSetSuffix(percentUnits, kPercentSign);
  // Scales are held as ratios with 1.0 for unchanged, so the factor turns 1.5 into 150%.
  UnitsSetScale(percentUnits, FixedFromDouble(kPercent));
}

void SetMeasureTarget(MeasurementPane& pane, WindowContent* window) {
  pane.target = window;
  // The fields need the target themselves, because DepthRange is reached through the field and not
  // through the pane.
  for (auto& field : pane.fields) field->target = window;
}

// The pointer is kept, not a copy, so the view must outlive its use here or be replaced by another
// call.
void SetMeasureObject(MeasurementPane& pane, const ViewGeometry* view) { pane.view = view; }

void SetMeasureUnits(MeasurementPane& pane, const UnitsFormat& units) {
  // The origins are the rulers' and stay.
  const Fixed h = UnitsGetOrigin(pane.horizontalUnits), v = UnitsGetOrigin(pane.verticalUnits);
  // Copying a format could replace its origin, hence the two ruler origins are read before the
  // copies and put back after them.
  UnitsFormatCopy(pane.horizontalUnits, units);
  UnitsFormatCopy(pane.verticalUnits, units);
  UnitsFormatCopy(pane.lengthUnits, units);
  UnitsSetOrigin(pane.horizontalUnits, h);
  UnitsSetOrigin(pane.verticalUnits, v);
  UnitsSetOrigin(pane.lengthUnits, 0);
}

void SetMeasureOrigin(MeasurementPane& pane, Fixed horizontalOrigin, Fixed verticalOrigin) {
  UnitsSetOrigin(pane.horizontalUnits, horizontalOrigin);
  UnitsSetOrigin(pane.verticalUnits, verticalOrigin);
}

// With the content's top at 100, row 2 runs from 100 + 5 + 26 = 131 to 141.
ScreenRect MeasureRowRect(const MeasurementPane& pane, std::int16_t row) {
  const int top = pane.content.top + kRowTop + row * kRowPitch;
  return {Short(pane.content.left + kRowLeft), Short(top), Short(pane.content.right - kRowRightInset),
          Short(top + kRowHeight)};
}

// Takes out the old fields by the old layout before clearing it, since that layout is the record
// of which fields were added to the pane.
void SetMeasureLayout(MeasurementPane& pane, const MeasureLayout& choice) {
  for (std::int16_t i = 0; i < pane.layout.count; ++i)
    PaneRemoveItem(pane, pane.fields[static_cast<std::size_t>(pane.layout.kinds[i])].get());
  pane.layout = {};
  const std::int16_t count = std::clamp<std::int16_t>(choice.count, 0, kMeasureRowsMax);
  for (std::int16_t i = 0; i < count; ++i) {
    const std::int16_t kind = choice.kinds[i];
    // An unknown kind is skipped without leaving a gap, because rows are numbered by the fields
    // accepted so far. Choices 4, 99, 4, 7 put 4 in row 0 and 7 in row 1.
    if (kind < 0 || kind >= kMeasureFieldCount) continue;
    // A kind chosen twice keeps its first row.
    const std::int16_t* chosen = pane.layout.kinds;
    if (std::find(chosen, chosen + pane.layout.count, kind) != chosen + pane.layout.count) continue;
    MeasureField& field = *pane.fields[static_cast<std::size_t>(kind)];
    field.SetRect(MeasureRowRect(pane, pane.layout.count));
    PaneAddItem(pane, &field);
    // The count rises only after the field is placed, so it serves as the row number above and as
    // the end of the list searched for duplicates.
    pane.layout.kinds[pane.layout.count++] = kind;
  }
}

std::string FormatMeasure(const MeasurementPane& pane, std::int16_t kind, Fixed value) {
  return FormatLength(FormatOfKind(pane, kind), value);
}

// Does nothing while the pane has no window to draw in; the stored values then stay as they were.
void RefreshMeasurements(MeasurementPane& pane, const MeasurementRecord& record) {
  if (!PaneShown(pane)) return;
  // Drawing is begun and ended here only if this pane is not already the current one, so a call
  // made during its own drawing does not end that drawing early.
  const bool began = CurrentPane() != &pane;
  if (began) PaneBeginDraw(pane);
  SetTextMode(kTransparent);
  SetFont(kValueFont, kFieldSize, 0);
  const bool force = (record.force & kMeasureForce) != 0;
  for (std::int16_t i = 0; i < pane.layout.count; ++i) {
    MeasureField& field = *pane.fields[static_cast<std::size_t>(pane.layout.kinds[i])];
    const Fixed value = field.Value(record, pane.view);
    // Only the number is compared, so a change of units alone needs kMeasureForce to show. An
    // empty text means the field has not been shown yet and is drawn even if its value matches.
    if (!force && value == field.value && !field.valueText.empty()) continue;
    field.value = value;
    ShowValue(field, FormatMeasure(pane, field.kind, value));
  }
  // The font and text mode are put back before drawing ends, so later drawing does not inherit the
  // value style.
  SetFont(kDefaultFont, kDefaultSize, 0);
  SetTextMode(kOpaque);
  if (began) PaneEndDraw(pane);
}

// Paints the ground, border and fields offscreen, copies them to the window, and then writes the
// values in a separate pass.
void MeasurementPane::Draw(std::int16_t, std::int16_t, std::int16_t) {
  Lock();
  SetTransferMode(kModeCopy);
  SetPenPattern(kPatternSolid);
  if (depth >= kGreyDepth) {
    SetForeColor(kPaletteGrey);
    PaintRect(content);
    SetForeColor(kBlack);
  } else {
    EraseRect(content);
  }
  // Top, right and bottom; the left edge meets the window's.
  PenMoveTo(content.left, content.top);
  PenLineTo(content.right - 1, content.top);
  PenLineTo(content.right - 1, content.bottom - 1);
  PenLineTo(content.left - 1, content.bottom - 1);
  PaneDrawItems(*this);
  PaneDrawFromOffscreen(*this, content);
  Unlock();
  // A full redraw resets the values to those of an empty record: differences off the depth axis
  // show zero and scales 100%, as Ratio gives 1.0 for no movement. Fields fed by the depth range
  // still show it.
  MeasurementRecord zero{};
  zero.force = kMeasureForce;
  RefreshMeasurements(*this, zero);
}

void MeasurementPane::Layout(ScreenRect* rect, ScreenPoint*, std::int16_t, std::int16_t) {
  if (target != nullptr) target->PaneRect(rect, kMeasurePaneKind);
  // Keeps the bottom 83 pixels: a rectangle from 0 to 400 gets its top at 317, while one already
  // starting at 350 is left alone.
  rect->top = std::max<std::int16_t>(rect->top, Short(rect->bottom - kPaneHeight));
}

}  // namespace qc
