/*
 * Gives the preference records their defaults and their stored form. Each derived SetDefaults
 * first calls the base, which marks the state, and then fills the fields. The Transfer methods
 * serve both reading and writing, so the order of their calls is the file format and must not
 * change. Chain stops at the first failure, and some records then put odd values back into range
 * or supply what a short chunk leaves out. Names, markers, recent colours and lights are nested
 * parts that follow the plain fields in steps of their own.
 */
#include "model/records/preference_records.h"

#include "framework/typed_array.h"

#include <cstring>
#include <new>

#include "framework/stream.h"
#include "framework/typed_values.h"

namespace qc {
namespace {

constexpr std::int16_t kByteType = 1;
constexpr std::int16_t kLongType = 4;
constexpr std::int16_t kDoubleType = 8;
constexpr std::int16_t kTypedWordPair = 102;
constexpr std::int16_t kTypedText = 112;

constexpr std::int16_t kLastAspectPreset = 10;
constexpr double kFixedScale = 65536.0;

// Runs the steps in order and keeps the first failure; later steps are
// skipped once one failed.
class Chain {
 public:
  explicit Chain(Stream& stream) : stream_(stream) {}
  Chain& Value(void* value, std::int16_t type) {
    if (result_ == kStreamOk) result_ = stream_.StreamTransferValue(value, type);
    return *this;
  }
  Chain& Typed(void* value, std::int16_t code) {
    if (result_ == kStreamOk) result_ = TransferTypedField(stream_, value, code);
    return *this;
  }
  std::int16_t Result() const { return result_; }

 private:
  Stream& stream_;
  std::int16_t result_ = kStreamOk;
};

bool Reading(const Stream& stream) { return stream.StreamMode() == kStreamRead; }

// A text as typed value 112: at most 255 characters are written; a read
// replaces the text only when it arrived whole.
std::int16_t StreamText(Stream& stream, std::string& text) {
  // string::copy writes no terminator; the zero fill supplies it, since at most 255 of the 256
  // bytes are overwritten.
  char buffer[256] = {};
  if (!Reading(stream)) text.copy(buffer, sizeof buffer - 1);
  const std::int16_t result = TransferTypedField(stream, buffer, kTypedText);
  if (result == kStreamOk && Reading(stream)) text.assign(buffer);
  return result;
}

}  // namespace

std::int16_t PreferenceRecord::Transfer(Stream& /*stream*/) { return kStreamOk; }
void PreferenceRecord::SetDefaults() { state = kPreferenceDefaults; }

void EditorPreferences::SetDefaults() {
  PreferenceRecord::SetDefaults();
  background = {0xFFFF, 0xFFFF, 0xFFFF};
  grid = {0x544F, 0xC69C, 0xFFFF};
  ruler = {0, 0, 0};
  origin = {0x6E14, 0x5484, 0xFFFF};
  guide = {0xB5C3, 0, 0xFFFF};
  depth = {0xC000, 0xC000, 0xC000};
  aids = kAidShowRuler | kAidShowGrid | kAidShowDepth | kAidShowOrigin | kAidShowGuides | kAidSnapToGrid;
  tracking = kTrackingView;
}

// Depth is stored before origin and guide, unlike the order in SetDefaults; the order here is the
// one that must match a file.
std::int16_t EditorPreferences::Transfer(Stream& stream) {
  return Chain(stream)
      .Value(&aids, kLongType)
      .Value(&tracking, kLongType)
      .Typed(&background, kTypedColor)
      .Typed(&grid, kTypedColor)
      .Typed(&ruler, kTypedColor)
      .Typed(&depth, kTypedColor)
      .Typed(&origin, kTypedColor)
      .Typed(&guide, kTypedColor)
      .Result();
}

void NavigationPrefs::SetDefaults() {
  PreferenceRecord::SetDefaults();
  flags = kNavButtonDown | kNavCrossHair;
  aspectWidth = 133;
  aspectHeight = 100;
  aspectFrameShown = 0;
  aspectPreset = 6;  // Television
  focalLength = kDefaultFocalLength;
  filmWidth = kDefaultFilmWidth;
}

std::int16_t NavigationPrefs::Transfer(Stream& stream) {
  // Set beforehand so that a read ending before the lens words leaves the default lens instead of
  // the one held earlier.
  if (Reading(stream)) {
    focalLength = kDefaultFocalLength;
    filmWidth = kDefaultFilmWidth;
  }
  Chain chain(stream);
  chain.Value(&flags, kLongType).Value(&aspectFrameShown, kWordType).Value(&aspectPreset, kWordType);
  // Type 102 moves two words at once, so the pair goes through an array; if the step is skipped,
  // the copies put the old values back.
  std::int16_t aspect[2] = {aspectWidth, aspectHeight};
  chain.Typed(aspect, kTypedWordPair);
  aspectWidth = aspect[0];
  aspectHeight = aspect[1];
  // Preset 0 matches no entry of AspectRatioPreset, so a stored 11 becomes 0 and the width and
  // height just read stand.
  if (aspectPreset < 0 || aspectPreset > kLastAspectPreset) aspectPreset = 0;
  chain.Value(&focalLength, kWordType).Value(&filmWidth, kWordType);
  // A lens the lens pane cannot show would give the walk view a degenerate
  // projection.
  if (focalLength < kMinFocalLength || focalLength > kMaxFocalLength) focalLength = kDefaultFocalLength;
  if (filmWidth <= 0) filmWidth = kDefaultFilmWidth;
  return chain.Result();
}

void RenderPrefs::SetDefaults() {
  PreferenceRecord::SetDefaults();
  drawing = kDrawingFill | kDrawingFrame;
  shading = kShadeShaded;
  openings = kSeeIn | kSeeOut | kSeeThrough;
  blackFrames = 0;
  printWithoutFill = 0;
  dithering = 1;
  blendedTranslucency = 1;
}

std::int16_t RenderPrefs::Transfer(Stream& stream) {
  const std::int16_t result = Chain(stream)
                                  .Value(&drawing, kLongType)
                                  .Value(&shading, kLongType)
                                  .Value(&openings, kLongType)
                                  .Value(&blackFrames, kByteType)
                                  .Value(&printWithoutFill, kByteType)
                                  .Result();
  if (result != kStreamOk) return result;
  // Older chunks end before these two.
  (void)stream.StreamTransferValue(&dithering, kByteType);
  (void)stream.StreamTransferValue(&blendedTranslucency, kByteType);
  return kStreamOk;
}

namespace {

// The array holds plain pointers, so each marker is deleted here before the count drops to 0. A
// second call then finds nothing to delete.
void FreeMarkers(DynamicArray& markers) {
  for (std::int32_t i = 0; i < markers.ArrayCount(); ++i) RulerMarkerFree(PointerAt<RulerMarker>(&markers, i));
  (void)markers.ArraySetCount(0);
}

}  // namespace

ModelDefaultsPrefs::~ModelDefaultsPrefs() { FreeMarkers(markers); }

void ModelDefaultsPrefs::SetDefaults() {
  PreferenceRecord::SetDefaults();
  FreeMarkers(markers);
  rulerOrigin = ZeroVector3;
  observerHome = {0, 0, 66 * FixedOne};  // eye height in inches
  depthFrom = ZeroVector3;
  depthTo = {96 * FixedOne, 96 * FixedOne, 96 * FixedOne};
  color = {0xFFFF, 0xFFFF, 0xFFFF};
  // A new picker empties the recent list, so after the select white is its only entry.
  colorPicker = std::make_unique<ColorPicker>();
  ColorPickerSelect(*colorPicker, &color);
  firstName = "DrawLayer";
  secondName.clear();
  thirdName = "DrawLayer";
  sides = 16;
  levels = 5;
}

std::int16_t ModelDefaultsPrefs::Transfer(Stream& stream) {
  Chain chain(stream);
  chain.Value(&sides, kWordType)
      .Value(&levels, kWordType)
      .Typed(&observerHome, kTypedPosition)
      .Typed(&rulerOrigin, kTypedPosition)
      .Typed(&depthFrom, kTypedPosition)
      .Typed(&depthTo, kTypedPosition)
      .Typed(&color, kTypedColor);
  if (chain.Result() != kStreamOk) return chain.Result();
  for (std::string* name : {&firstName, &secondName, &thirdName}) {
    if (const std::int16_t result = StreamText(stream, *name); result != kStreamOk) return result;
  }
  // A read replaces this with the stored count; a write uses it as the number of markers that
  // follow.
  std::uint16_t count = static_cast<std::uint16_t>(markers.ArrayCount());
  if (const std::int16_t result = stream.StreamTransferValue(&count, kWordType); result != kStreamOk) return result;
  if (Reading(stream)) {
    // The old markers go only once the count has arrived, so a read that fails earlier keeps them.
    FreeMarkers(markers);
    for (std::uint16_t i = 0; i < count; ++i) {
      // The unique_ptr owns the marker until the array has taken its pointer. A failed transfer or
      // append therefore deletes just this one, and the markers appended before it stay in the
      // record.
      std::unique_ptr<RulerMarker> marker(new (std::nothrow) RulerMarker);
      if (!marker) return kOutOfMemory;
      if (const std::int16_t result = marker->Transfer(stream); result != kStreamOk) return result;
      RulerMarker* kept = marker.get();
      if (markers.ArrayAppend(&kept) < 0) return kOutOfMemory;
      static_cast<void>(marker.release());
    }
  } else {
    for (std::uint16_t i = 0; i < count; ++i) {
      if (const std::int16_t result = PointerAt<RulerMarker>(&markers, i)->Transfer(stream); result != kStreamOk)
        return result;
    }
  }
  // The picker can still be null when SetDefaults has not run, and StreamRecentColors needs an
  // object to work on.
  if (!colorPicker) colorPicker = std::make_unique<ColorPicker>();
  return StreamRecentColors(*colorPicker, stream);
}

// Both forms must change together, so the size is set through here. A size of 2.5 gives 2.5 *
// 65536 = 163840 for sizeFixed.
void SetUnitSize(UnitPrefs& record, double size) {
  record.size = size;
  record.sizeFixed = size * kFixedScale;
}

void UnitPrefs::SetDefaults() {
  PreferenceRecord::SetDefaults();
  unit = kUnitInch;
  metersPerUnit = 0.0254;
  SetUnitSize(*this, 1.0);
  world = 1.0;
  customName = "Custom Name";
  customSymbol = "cu";
  promotable = 1;
}

std::int16_t UnitPrefs::Transfer(Stream& stream) {
  // The doubles go through locals, so a read that fails part way leaves the three fields alone,
  // and sizeFixed is derived anew from the size that is taken.
  double meters = metersPerUnit, storedSize = size, storedWorld = world;
  const std::int16_t result = Chain(stream)
                                  .Value(&unit, kWordType)
                                  .Value(&promotable, kWordType)
                                  .Value(&meters, kDoubleType)
                                  .Value(&storedSize, kDoubleType)
                                  .Value(&storedWorld, kDoubleType)
                                  .Result();
  if (Reading(stream)) {
    if (result == kStreamOk) {
      metersPerUnit = meters;
      SetUnitSize(*this, storedSize);
      world = storedWorld;
    }
    // The unit is read straight into the record, so it is checked even when a later value failed.
    if (unit < 0 || unit >= kUnitCount) unit = kUnitCustom;
  }
  if (result != kStreamOk) return result;
  if (const std::int16_t name = StreamText(stream, customName); name != kStreamOk) return name;
  return StreamText(stream, customSymbol);
}

void LightingPreferences::SetDefaults() {
  PreferenceRecord::SetDefaults();
  position = ZeroVector3;
  orientation = ZeroVector3;
  skyColor = {0x4D5F, 0xD83B, 0xFFF6};
  // A fresh list keeps repeated calls from adding the four lights again.
  lights = std::make_unique<LightList>();
  struct DefaultLight {
    ShortVector3 direction;  // (0, 0, 0): ambient
    std::uint16_t gray;
  };
  // The non-zero directions have a length near 256: for the second light, 34 * 34 + 57 * 57 + 247
  // * 247 = 65414, whose root is about 255.8.
  constexpr DefaultLight kDefaults[] = {
      {{0, 0, 0}, 0x6000}, {{-34, -57, 247}, 0x8000}, {{209, 105, 104}, 0x7000}, {{-5, -226, -119}, 0x8000}};
  for (const DefaultLight& d : kDefaults) {
    auto light = std::make_unique<Light>();
    SetLightDirection(*light, d.direction.x, d.direction.y, d.direction.z);
    SetLightColorGray(*light, d.gray);
    lights->AppendLight(std::move(light));
  }
}

std::int16_t LightingPreferences::Transfer(Stream& stream) {
  const std::int16_t result = Chain(stream)
                                  .Typed(&position, kTypedPosition)
                                  .Typed(&orientation, kTypedAngles)
                                  .Typed(&skyColor, kTypedColor)
                                  .Result();
  if (result != kStreamOk) return result;
  // A read starts from a new list, so the lights held before are gone even if it fails later. A
  // write without a list makes one, so the lights part is still written.
  if (Reading(stream) || !lights) {
    lights.reset(new (std::nothrow) LightList);
    if (!lights) return kOutOfMemory;
  }
  return lights->Transfer(stream);
}

void Kind9Preferences::SetDefaults() {
  PreferenceRecord::SetDefaults();
  value = 6;
  flag = 0;
}

std::int16_t Kind9Preferences::Transfer(Stream& stream) {
  return Chain(stream).Value(&value, kLongType).Value(&flag, kByteType).Result();
}

void ConfigPrefs::SetDefaults() {
  PreferenceRecord::SetDefaults();
  flashGraphics = 1;
}

std::int16_t ConfigPrefs::Transfer(Stream& stream) { return stream.StreamTransferValue(&flashGraphics, kByteType); }

void AspectRatioPreset(std::int16_t preset, std::int16_t* width, std::int16_t* height) {
  struct Ratio {
    std::int16_t width, height;
  };
  // 35mm across and upright, 2.25 square, 4 x 5 across and upright,
  // television, academy, European and US wide screen, anamorphic.
  constexpr Ratio kRatios[kLastAspectPreset] = {{36, 24}, {24, 36},  {1, 1},    {5, 4},    {4, 5},
                                                {133, 100}, {133, 100}, {166, 100}, {185, 100}, {235, 100}};
  // A preset out of range leaves the caller's values alone. The table starts at preset 1, so
  // preset 6 reads kRatios[5], 133 by 100, the same ratio NavigationPrefs::SetDefaults uses.
  if (preset < 1 || preset > kLastAspectPreset) return;
  *width = kRatios[preset - 1].width;
  *height = kRatios[preset - 1].height;
}

}  // namespace qc
