/*
 * Keeps the installed table of edit functions, borrowed from its owner, with an empty one as
 * fallback.
 */
#include "model/edits/object_edits.h"

namespace qc {

namespace {

const ObjectEdits kNoEdits{};
const ObjectEdits* installedEdits = nullptr;

}  // namespace

void SetObjectEdits(const ObjectEdits* edits) { installedEdits = edits; }

const ObjectEdits& CurrentObjectEdits() { return installedEdits != nullptr ? *installedEdits : kNoEdits; }

}  // namespace qc
