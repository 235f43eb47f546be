// The program's 8-bit code page: Windows-1252, except that byte 0x8F is the
// program's Angstrom sign (U+00C5). Only drawing interprets bytes; everything
// else passes them through unchanged.
#pragma once

namespace w16::detail {

// The character a byte stands for, or 0 for the bytes that have none
// (0x00-0x1F, 0x81, 0x8D, 0x90, 0x9D).
char32_t CodePageToUnicode(unsigned char byte);

}  // namespace w16::detail
