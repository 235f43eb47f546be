// The sample model a first run opens: a living room, a kitchen to its north
// and a bedroom to its east, joined by doors in linked walls, furnished,
// with brick walls and plank floors, a translucent window in the kitchen,
// collisions on, and the observer at eye height in the living room facing
// the kitchen door.
#pragma once

#include <cstdint>

namespace qc {
class EditorDocument;
}

namespace qc::sample {

// Builds the sample into a new, empty editor document: the rooms and their
// furniture on the document's first layer, the textures in its table, and
// its preferences and observer. 0, or the first failure.
std::int16_t BuildSampleModel(EditorDocument& document);

}  // namespace qc::sample
