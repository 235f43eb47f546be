// The preference records of a model document: editing aids, walk navigation
// and rendering, the defaults for new models and the observer, units, the
// lighting model of new models, the configuration word, and the record
// nothing uses. Each stores its payload in its own chunk of the preference
// form; reading mends values that no page of the preferences dialog makes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/dynamic_array.h"
#include "framework/fixed.h"
#include "framework/rgb_color.h"
#include "framework/streamable.h"
#include "model/records/color_picker.h"
#include "model/lights/light_list.h"
#include "model/records/ruler_marker.h"

namespace qc {

// The state word: nothing to apply after set-defaults; a preferences page
// stores whether it changed the record.
inline constexpr std::int16_t kPreferenceDefaults = -1;
inline constexpr std::int16_t kPreferenceUnchanged = 0;
inline constexpr std::int16_t kPreferenceChanged = 1;

class PreferenceRecord : public Streamable {
 public:
  // The base moves nothing.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  // The base sets the state; every record runs it before its own defaults.
  virtual void SetDefaults();

  std::int16_t state = kPreferenceDefaults;
};

inline std::int16_t SetPreferenceState(PreferenceRecord& record, std::int16_t state) { return record.state = state; }
inline std::int16_t PreferenceState(const PreferenceRecord& record) { return record.state; }

// Editing aids.
inline constexpr std::uint32_t kAidShowRuler = 0x01;
inline constexpr std::uint32_t kAidShowGrid = 0x02;
inline constexpr std::uint32_t kAidShowDepth = 0x04;
inline constexpr std::uint32_t kAidShowOrigin = 0x08;
inline constexpr std::uint32_t kAidShowGuides = 0x10;
inline constexpr std::uint32_t kAidSnapToGrid = 0x20;
inline constexpr std::int32_t kTrackingWorld = 1;
inline constexpr std::int32_t kTrackingView = 2;

// "PEDT": the aids and colours of the editing views.
class EditorPreferences : public PreferenceRecord {
 public:
  // Aids, tracking, then the background, grid, ruler, depth, origin and
  // guide colours (typed 110).
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  RGBColor background{};
  RGBColor grid{};
  RGBColor ruler{};
  RGBColor origin{};
  RGBColor guide{};
  RGBColor depth{};
  std::uint32_t aids = 0;
  std::int32_t tracking = 0;
};

// Navigation aids.
inline constexpr std::uint32_t kNavButtonDown = 0x01;
inline constexpr std::uint32_t kNavCrossHair = 0x02;
inline constexpr std::uint32_t kNavVelocityGrid = 0x04;
inline constexpr std::uint32_t kNavCollisions = 0x08;
// The lens pane's range of focal lengths, in millimetres.
inline constexpr std::int16_t kMinFocalLength = 15;
inline constexpr std::int16_t kMaxFocalLength = 500;
inline constexpr std::int16_t kDefaultFocalLength = 35;
inline constexpr std::int16_t kDefaultFilmWidth = 36;

// "PNAV": the walk window's aids, aspect frame and lens.
class NavigationPrefs : public PreferenceRecord {
 public:
  // Flags, frame shown, aspect preset, aspect width and height (typed 102),
  // focal length, film width. Reading starts the lens from 35 and 36, so a
  // chunk that ends early leaves those; an aspect preset outside 0 to 10, a
  // focal length outside the lens pane's range and a film width of 0 or
  // less are mended.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  std::uint32_t flags = 0;
  std::int16_t aspectWidth = 0;
  std::int16_t aspectHeight = 0;
  std::int16_t aspectFrameShown = 0;
  std::int16_t aspectPreset = 0;
  std::int16_t focalLength = 0;
  std::int16_t filmWidth = 0;
};

// The walk view's drawing word (not the polygon mode word of the Region
// drawing) and its shading and openings options.
inline constexpr std::int32_t kDrawingFill = 1;
inline constexpr std::int32_t kDrawingFrame = 2;
inline constexpr std::int32_t kDrawingNoTextures = 8;
inline constexpr std::int32_t kShadeUnshaded = 1;
inline constexpr std::int32_t kShadeWhite = 2;
inline constexpr std::int32_t kShadeShaded = 4;
inline constexpr std::int32_t kSeeIn = 0x01;
inline constexpr std::int32_t kSeeOut = 0x02;
inline constexpr std::int32_t kSeeThrough = 0x04;

// "PRND": how the walk view draws.
class RenderPrefs : public PreferenceRecord {
 public:
  // Drawing, shading, openings, then the four bytes; the last two are moved
  // without looking, so a 14-byte chunk reads whole and keeps them.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  std::int32_t drawing = 0;
  std::int32_t shading = 0;
  std::int32_t openings = 0;
  std::uint8_t blackFrames = 0;
  std::uint8_t printWithoutFill = 0;
  std::uint8_t dithering = 0;
  std::uint8_t blendedTranslucency = 0;
};

// "PDEF": what new models, the rulers and the observer start with.
class ModelDefaultsPrefs : public PreferenceRecord {
 public:
  // Sides, levels, home, ruler origin, depth from and to (typed 107),
  // colour, the three names (typed 112, at most 255 characters), the ruler
  // markers (a count and each marker), then the picker's recent colours.
  // Reading replaces the markers; a name changes only when it was read.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;
  ModelDefaultsPrefs() = default;
  ModelDefaultsPrefs(const ModelDefaultsPrefs&) = delete;
  ModelDefaultsPrefs& operator=(const ModelDefaultsPrefs&) = delete;
  ~ModelDefaultsPrefs() override;

  // The guide markers (RulerMarker pointers, the record's): every View
  // window's rulers show them, and the undo of a guide drag adds to and
  // takes from this one list.
  DynamicArray markers{0, static_cast<std::int32_t>(sizeof(RulerMarker*)), 4};
  FixedVector3 rulerOrigin{};
  FixedVector3 observerHome{};
  FixedVector3 depthFrom{};
  FixedVector3 depthTo{};
  RGBColor color{};
  std::unique_ptr<ColorPicker> colorPicker;
  std::string firstName;  // the default layer name
  std::string secondName;
  std::string thirdName;
  std::int16_t sides = 0;
  std::int16_t levels = 0;
};

inline constexpr std::int16_t kUnitCustom = 0;
inline constexpr std::int16_t kUnitInch = 1;
inline constexpr std::int16_t kUnitCount = 13;  // Custom and Inch to Parsec

// "PUNT": units of measure.
class UnitPrefs : public PreferenceRecord {
 public:
  // Unit, promotable, metres per unit, size and world (IEEE doubles), the
  // custom name and symbol (typed 112). The doubles are kept only when all
  // three arrived; a unit outside 0 to 12 becomes Custom.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  std::int16_t unit = 0;
  double metersPerUnit = 0.0;
  double size = 0.0;
  double sizeFixed = 0.0;  // size in 16.16 units, never stored
  double world = 0.0;
  std::string customName;
  std::string customSymbol;
  std::int16_t promotable = 0;
};

// Sets the size and its 16.16 form together.
void SetUnitSize(UnitPrefs& record, double size);

// "PMOD": the lighting model of new models.
class LightingPreferences : public PreferenceRecord {
 public:
  // Position (typed 107), orientation (108), sky colour, then the lights.
  // Reading replaces the whole list, also by an empty one.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  std::unique_ptr<LightList> lights;
  FixedVector3 position{};
  FixedVector3 orientation{};
  RGBColor skyColor{};
};

// The record of kind 9: kept in the set, never stored in the form.
class Kind9Preferences : public PreferenceRecord {
 public:
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  std::int32_t value = 0;
  std::uint8_t flag = 0;
};

// "CNFG": the flash switch, mirrored in the program's ini file; carried only
// by copies through memory streams.
class ConfigPrefs : public PreferenceRecord {
 public:
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  void SetDefaults() override;

  std::uint8_t flashGraphics = 0;
};

// The ratio of an aspect preset (1 to 10); any other preset, the custom
// one, leaves width and height as they are.
void AspectRatioPreset(std::int16_t preset, std::int16_t* width, std::int16_t* height);

}  // namespace qc
