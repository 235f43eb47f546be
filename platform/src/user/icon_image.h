// The images of icons and cursors: 32 x 32 pixels, each an XOR colour and an
// AND mask bit, read from the ICO and CUR files of the resources.
#pragma once

#include <array>

#include "w16/types.h"

namespace w16::detail {

constexpr int kIconSize = 32;

struct IconImage {
  std::array<COLORREF, kIconSize * kIconSize> colour{};   // the XOR image, rows top-down
  std::array<bool, kIconSize * kIconSize> transparent{};  // the AND mask's 1 bits
  bool monochrome = false;                                // a 1-bit image
};

// The file kinds, by their directory's type word.
enum class IconFileKind : WORD { Icon = 1, Cursor = 2 };

// The 32 x 32 image of an ICO or CUR file: the directory (reserved, type,
// count, 16-byte entries), then at an entry's offset a BITMAPINFOHEADER of
// twice the height, its colour table, the XOR rows and the AND rows,
// bottom-up. False when the file holds no readable 32 x 32 image.
bool ReadIconFile(const BYTE* data, DWORD size, IconFileKind kind, IconImage* out);

}  // namespace w16::detail
