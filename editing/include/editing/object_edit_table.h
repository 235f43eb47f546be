// The edits of editable objects, installed for the undo records and the
// trace items of the model, which cannot reach the editing code themselves.
#pragma once

#include "model/edits/object_edits.h"

namespace qc {

// The table of every edit; it lives as long as the process.
const ObjectEdits& EditingObjectEdits();
// Installs it (SetObjectEdits).
void InstallObjectEdits();

}  // namespace qc
