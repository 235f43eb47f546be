// The painter's order of a space's contents: sorted farther-first by the
// nearest eye depth of each screen box, then corrected where two boxes
// overlap on the screen and the separating plane between the two objects
// shows that the later one lies behind the earlier one as the eye sees them.
#pragma once

#include <cstdint>

#include "framework/short_types.h"

namespace qc {

class DepthSortArray;
class ObjectRenderData;
struct Contact;

// (b's nearest depth - a's) >> 6, arithmetically: whole model units of the
// 1/64-unit depths, so that b - a of 0 .. 63 compares equal and -64 .. -1 as
// -1. Ascending order by it puts the farthest object first. Differences
// beyond 16 bits saturate instead of wrapping round.
std::int16_t DepthOrderCompare(const ObjectRenderData& a, const ObjectRenderData& b);

// 1 when the eye lies on the owner's side of the contact's plane, so that
// the partner is behind it: (point - eye) . normal >= 0.
std::int16_t IsBehindSeparatingPlane(const Contact& contact, const ShortVector3& eye);

// Corrects a sorted array in place for the eye position: for each entry in
// turn, the earliest later partner that is visible, overlaps it on the
// screen and lies behind their plane is pulled in front of it; an entry
// pulls at most one partner while it stays at one position, so that planes
// that contradict each other cannot swap two entries forever. Partners that
// are not at their sort position in the array are never moved.
void ResolveDepthOrder(DepthSortArray& array, const ShortVector3& eye);

}  // namespace qc
