// A model document's preferences: its ten records, the form that stores them
// in a model file, in the defaults file and in the memory copies of the
// preferences dialog, and the older compact chunk that model files carry.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/streamable.h"
#include "model/records/export_settings.h"
#include "model/records/preference_records.h"
#include "model/records/window_layout.h"

namespace qc {

// Record kinds (GetPreferenceRecord).
inline constexpr std::int16_t kPrefEditor = 1;
inline constexpr std::int16_t kPrefNavigation = 2;
inline constexpr std::int16_t kPrefRendering = 3;
inline constexpr std::int16_t kPrefModelDefaults = 4;
inline constexpr std::int16_t kPrefUnits = 5;
inline constexpr std::int16_t kPrefWindowLayout = 6;
inline constexpr std::int16_t kPrefLighting = 7;
inline constexpr std::int16_t kPrefTransfer = 8;
inline constexpr std::int16_t kPrefKind9 = 9;
inline constexpr std::int16_t kPrefConfig = 10;

// Modes of LoadSaveDefaultsFile: the File access modes.
inline constexpr std::int16_t kDefaultsSave = 1;
inline constexpr std::int16_t kDefaultsLoad = 4;

class PreferenceSet : public Streamable {
 public:
  // TransferPreferenceForm.
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  std::unique_ptr<EditorPreferences> editor;
  std::unique_ptr<NavigationPrefs> navigation;
  std::unique_ptr<RenderPrefs> rendering;
  std::unique_ptr<ModelDefaultsPrefs> modelDefaults;
  std::unique_ptr<UnitPrefs> units;
  std::unique_ptr<LightingPreferences> lighting;
  std::unique_ptr<Kind9Preferences> kind9;
  std::unique_ptr<WindowLayoutPrefs> windowLayout;
  std::unique_ptr<TransferPreferences> snapshot;
  std::unique_ptr<ConfigPrefs> config;
  std::int16_t kind = 0;  // 1 once filled
};

// Makes the ten records with their defaults (navigation, rendering, window
// layout, kind 9, model defaults, editor, units, snapshot, lighting,
// configuration: the layout and the snapshot frame read the screen) and sets
// the kind word to 1. 0, or -108 with no records when memory runs out.
[[nodiscard]] std::int16_t MakePreferenceSet(PreferenceSet& set);
// The record of kind 1 to 10, or null.
PreferenceRecord* GetPreferenceRecord(const PreferenceSet& set, std::int16_t kind);

// One "FORM" chunk of type 'QPRF' with a "VERS" and each stored record's
// chunk; "CNFG" only into memory streams, never into a file. Writing stops at
// the first failure. Reading takes the chunks in any order, skips unknown
// ones and reads a repeated one again; a version outside the accepted range
// ends it with 1, a failing record with its failure (records read before
// keep their values). A first chunk that is no such form reads nothing and
// answers 0.
[[nodiscard]] std::int16_t TransferPreferenceForm(PreferenceSet& set, Stream& stream);
// The compact "CPRF" payload: version 2, depth from and to, three editor
// colours, sides, levels, the aids and export words and the recent colours.
// Reading takes the two depth triples the other way round (only old files
// reach it), and a version above 2 only the recent colours.
[[nodiscard]] std::int16_t TransferCompactPreferences(PreferenceSet& set, Stream& stream);

// The defaults file, "QUARLE/QCorv.INI" in the configuration directory. Load
// (4) reads it into the set when it exists; save (1) makes the directory when
// missing and writes the set through the safe save (framework/safe_save.h).
// Either then applies the "Flash" setting of the program's ini file (load
// reads it, save writes it). Any other mode answers whether the
// configuration directory can be had. 0, or the failing step's result; a
// save whose folder could not be synced after the new file took the old
// one's place answers kFileReplacedNotSynced.
[[nodiscard]] std::int16_t LoadSaveDefaultsFile(PreferenceSet& set, std::int16_t mode);
// "Flash" of the ini file's section: when present the configuration's flash
// byte takes it (non-zero: on); then the drawing layer's switch follows the
// byte.
void ReadFlashSetting(PreferenceSet& set);
// Writes the flash byte as "Flash", then sets the drawing layer's switch.
void WriteFlashSetting(PreferenceSet& set);

}  // namespace qc
