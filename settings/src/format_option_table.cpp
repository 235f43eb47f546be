// The content of each format code.
#include <new>

#include "settings/export_options.h"
#include "settings/format_options.h"

namespace qc {

// Creates the option content for a format code; only the 3D DXF format also looks at the mode. The
// caller owns the result, which is null both for a code not listed and for a failed allocation,
// and BuildFormatOptionList treats the two alike. A new content has no items yet: Init, BuildItems
// and LoadValues have to follow in that order.
std::unique_ptr<FormatOptionsDialog> MakeFormatOptions(std::int16_t format, std::int16_t mode) {
  FormatOptionsDialog* content = nullptr;
  switch (format) {
    case kFormatDxf3D:
      // Any mode other than the export mode gets the import options, so a new mode would land
      // there too.
      if (mode == kDxf3DExportMode) {
        content = new (std::nothrow) Dxf3DOptionsDialog();
      } else {
        content = new (std::nothrow) DxfImportOptionsDialog();
      }
      break;
    case kFormatDxf2D: content = new (std::nothrow) Dxf2DOptionsDialog(); break;
    case kFormatClarisCad: content = new (std::nothrow) ClarisCadOptionsDialog(); break;
    case kFormatMacDraw: content = new (std::nothrow) MacDrawOptionsDialog(); break;
    case kFormatPict: content = new (std::nothrow) PictOptionsDialog(); break;
    case kFormatPics: content = new (std::nothrow) PicsOptionsDialog(); break;
    case kFormatQuickTime: content = new (std::nothrow) QuickTimeOptionsDialog(); break;
    case kFormatEps: content = new (std::nothrow) EpsOptionsDialog(); break;
    case kExportBmp: content = new (std::nothrow) BmpOptionsDialog(); break;
    case kFormatTiff: content = new (std::nothrow) TiffOptionsDialog(); break;
    case kFormatAnimatorPro: content = new (std::nothrow) AnimatorProOptionsDialog(); break;
    case kFormatIllustrator: content = new (std::nothrow) IllustratorOptionsDialog(); break;
    case kFormatVideoForWindows: content = new (std::nothrow) VideoForWindowsOptionsDialog(); break;
    default: break;
  }
  return std::unique_ptr<FormatOptionsDialog>(content);
}

}  // namespace qc
