// In-place conversions between C texts and length-prefixed (Pascal) texts.
// Both keep within the bytes the text already occupies: a C text of n
// characters and its terminator become a length byte and n characters.
#pragma once

namespace qc {

// Shifts the characters one place up and stores the length (its low 8 bits)
// in the first byte; the result has no terminator.
void CToPascalString(char* text);
// Shifts the characters down over the length byte and ends them with a 0.
void PascalToCString(char* text);

}  // namespace qc
