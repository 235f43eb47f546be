#include "commdlg/file_names.h"

#include "gdi/code_page.h"

namespace w16::detail {

namespace {

// The code page's byte for a character, or 0.
unsigned char ByteFor(char32_t c) {
  if (c < 0x80) return static_cast<unsigned char>(c);
  // 0xA0..0xFF first: the Angstrom sign's own byte 0x8F comes after the letter Å.
  for (int b = 0xA0; b <= 0xFF; ++b) {
    if (CodePageToUnicode(static_cast<unsigned char>(b)) == c) return static_cast<unsigned char>(b);
  }
  for (int b = 0x80; b < 0xA0; ++b) {
    if (CodePageToUnicode(static_cast<unsigned char>(b)) == c) return static_cast<unsigned char>(b);
  }
  return 0;
}

}  // namespace

std::string DisplayName(const std::string& raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size();) {
    auto b = static_cast<unsigned char>(raw[i]);
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= raw.size() + (extra == 0 ? 1 : 0)) return raw;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(raw[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return raw;
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms are not UTF-8 either.
    if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000)) return raw;
    unsigned char shown = ByteFor(c);
    out.push_back(static_cast<char>(shown ? shown : '?'));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

}  // namespace w16::detail
