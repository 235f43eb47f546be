// Shared by the offscreen's sources.
#pragma once

#include "framework/offscreen.h"

namespace qc {

// Forgets the row table and the direct access to the bits: the port is drawn
// through GDI only.
void ForgetRows(Q_Offscreen& port);

}  // namespace qc
