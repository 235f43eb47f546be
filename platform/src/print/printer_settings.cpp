/*
 * Turns paper, orientation and resolution into page sizes, and carries settings to and from a
 * DEVMODE. Sizes start as upright sheets in tenths of a millimetre; GeometryOf turns them before
 * converting, while DevModeOf reports them unturned.
 */
#include "print/printer_settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace w16::detail {
namespace {

// Portrait paper sizes in tenths of a millimetre.
struct Paper {
  int width;
  int height;
};
Paper PaperOf(int paper) { return paper == DMPAPER_LETTER ? Paper{2159, 2794} : Paper{2100, 2970}; }

// An inch is 254 tenths of a millimetre: A4's 2100 at 300 dpi is 630000 / 254.0 = 2480.3, so 2480
// pixels. The double divisor keeps the fraction for the rounding.
int Pixels(int tenthsOfMm, int dpi) { return static_cast<int>(std::lround(tenthsOfMm * dpi / 254.0)); }
double Points(int tenthsOfMm) { return tenthsOfMm * 72.0 / 254.0; }

}  // namespace

PageGeometry GeometryOf(const PrinterSettings& s) {
  Paper p = PaperOf(s.paper);
  if (s.orientation == DMORIENT_LANDSCAPE) p = Paper{p.height, p.width};
  return PageGeometry{Pixels(p.width, s.dpi), Pixels(p.height, s.dpi), Points(p.width), Points(p.height)};
}

PrinterSettings Apply(PrinterSettings s, const DEVMODE& dm) {
  if ((dm.dmFields & DM_ORIENTATION) &&
      (dm.dmOrientation == DMORIENT_PORTRAIT || dm.dmOrientation == DMORIENT_LANDSCAPE))
    s.orientation = dm.dmOrientation;
  if ((dm.dmFields & DM_PAPERSIZE) && (dm.dmPaperSize == DMPAPER_A4 || dm.dmPaperSize == DMPAPER_LETTER))
    s.paper = dm.dmPaperSize;
  if ((dm.dmFields & DM_PRINTQUALITY) && (dm.dmPrintQuality == 300 || dm.dmPrintQuality == 150))
    s.dpi = dm.dmPrintQuality;
  if ((dm.dmFields & DM_COPIES) && dm.dmCopies >= 1 && dm.dmCopies <= kMaxCopies) s.copies = dm.dmCopies;
  return s;
}

DEVMODE DevModeOf(const std::string& device, const PrinterSettings& s) {
  // Zeroed, so that the copied name, at most CCHDEVICENAME - 1 bytes, is followed by a null.
  DEVMODE dm{};
  // Longer names are cut; the name in DEVNAMES is the one that counts.
  std::memcpy(dm.dmDeviceName, device.data(), std::min<std::size_t>(device.size(), CCHDEVICENAME - 1));
  dm.dmSpecVersion = DM_SPECVERSION;
  dm.dmSize = sizeof(DEVMODE);
  // The same four fields that Apply reads.
  dm.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY;
  dm.dmOrientation = s.orientation;
  dm.dmPaperSize = s.paper;
  Paper p = PaperOf(s.paper);
  // Upright measures even for landscape; dmOrientation carries the turn.
  dm.dmPaperWidth = p.width;
  dm.dmPaperLength = p.height;
  dm.dmScale = 100;
  dm.dmCopies = s.copies;
  dm.dmPrintQuality = s.dpi;
  return dm;
}

}  // namespace w16::detail
