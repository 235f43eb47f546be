/*
 * Converts text in place between C and Pascal strings; the length byte takes the terminator's
 * room, so the buffer never grows.
 */
#include "framework/pascal_string.h"

#include <cstring>

namespace qc {

void CToPascalString(char* text) {
  const std::size_t length = std::strlen(text);
  std::memmove(text + 1, text, length);
  text[0] = static_cast<char>(length & 0xFF);
}

void PascalToCString(char* text) {
  const std::size_t length = static_cast<unsigned char>(text[0]);
  std::memmove(text, text + 1, length);
  text[length] = '\0';
}

}  // namespace qc
