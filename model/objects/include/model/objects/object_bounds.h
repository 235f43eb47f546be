// The two bounding boxes of an object recomputed from its render records,
// after something on its faces (a feature) changed.
#pragma once

#include "model/objects/model_object.h"

namespace qc {

// localBounds from the records' local boxes, then worldBounds after each
// record's world data was rebuilt.
void RecomputeObjectBounds(ModelObject& object);

}  // namespace qc
