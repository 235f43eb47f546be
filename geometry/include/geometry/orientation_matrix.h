// The small rotation that the orientation preview panes turn with the mouse:
// 3x3 in 2.14 fixed point, turned by column pairs through the 256-step sine
// table and re-orthonormalised after every drag so that rounding never
// accumulates.
#pragma once

#include <cstdint>

namespace qc {

// 2.14 fixed point: 0x4000 is 1.0.
inline constexpr std::int16_t kOrientationOne = 0x4000;

// Flag bits: which turns are allowed.
inline constexpr std::uint8_t kOrientationAllowXY = 1;
inline constexpr std::uint8_t kOrientationAllowXZ = 2;
inline constexpr std::uint8_t kOrientationAllowYZ = 4;

// Angles of turns are 16-bit values in 1/16384 of a turn.
struct OrientationMatrix {
  std::int16_t m[3][3];  // row by row
  std::uint8_t flags;
};

// The identity with every turn allowed.
void OrientationIdentity(OrientationMatrix& matrix);

// Elements from three angles in radians (truncated to 16 bits):
// m00 = K cos a cos b, m01 = K sin a cos b, m02 = -K sin b, and so on.
void OrientationFromAngles(OrientationMatrix& matrix, double a, double b, double c);
// The three angles back, each in 0 .. 2 pi; near a quarter turn of b the
// first is 0 and the third takes the whole turn.
void OrientationToAngles(const OrientationMatrix& matrix, double& a, double& b, double& c);

// Row 0 normalised, row 1 made orthogonal to it and normalised, row 2 their
// cross product; a row that comes out zero becomes (1, 0, 0).
void Orthonormalize(OrientationMatrix& matrix);

// Turns of the first two rows in the column pairs (0, 1), (0, 2) and (1, 2),
// each only when its flag allows it. The table cosine peaks at 127/128, so
// every turn, even by 0, also shrinks the pair by 127/128 until the next
// Orthonormalize. The XY and YZ turns run the opposite way to the XZ turn.
void OrientationTurnXY(OrientationMatrix& matrix, std::int16_t angle);
void OrientationTurnXZ(OrientationMatrix& matrix, std::int16_t angle);
void OrientationTurnYZ(OrientationMatrix& matrix, std::int16_t angle);

// Turns the matrix by a mouse drag (dx, dy) grabbed at (x, y) from the centre
// of a ball of radius r (pixels): inside the ball about the two screen axes
// and by a roll about the viewing axis, between r and 2r by the roll alone,
// farther out not at all. A radius of 0 or less ignores the drag.
void OrientationTrackball(OrientationMatrix& matrix, std::int16_t x, std::int16_t y, std::int16_t dx, std::int16_t dy,
                          std::int16_t r);

void OrientationSetFlags(OrientationMatrix& matrix, std::uint8_t flags);
std::uint8_t OrientationGetFlags(const OrientationMatrix& matrix);

// Copy the nine elements out or in, without re-orthonormalising.
void OrientationGetMatrix(const OrientationMatrix& matrix, std::int16_t (&elements)[3][3]);
void OrientationSetMatrix(OrientationMatrix& matrix, const std::int16_t (&elements)[3][3]);

}  // namespace qc
