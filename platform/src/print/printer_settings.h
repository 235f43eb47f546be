// The settings a printer offers (A4 or Letter, portrait or landscape, 300 or
// 150 dots per inch, copies) and the page they give: its size in pixels for
// the page bitmap and in points for the PDF.
#pragma once

#include <string>

#include "w16/print.h"

namespace w16::detail {

struct PrinterSettings {
  int orientation = DMORIENT_PORTRAIT;
  int paper = DMPAPER_A4;
  int dpi = 300;
  int copies = 1;
};

inline constexpr int kMaxCopies = 999;

struct PageGeometry {
  int widthPixels = 0;
  int heightPixels = 0;
  double widthPoints = 0;
  double heightPoints = 0;
};

PageGeometry GeometryOf(const PrinterSettings& settings);

// The settings with the fields of a DEVMODE applied: each only when its
// DM_ bit is set and its value is one the printers offer.
PrinterSettings Apply(PrinterSettings settings, const DEVMODE& devmode);

// A DEVMODE describing the settings for the named printer.
DEVMODE DevModeOf(const std::string& device, const PrinterSettings& settings);

}  // namespace w16::detail
