/*
 * Computes an object's local and world boxes by merging the boxes of its render records in two
 * passes, the second after rebuilding each record's placement.
 */
#include "model/objects/object_bounds.h"

#include "model/objects/object_rebuild.h"
#include "model/render_data/object_render_data.h"

namespace qc {

void RecomputeObjectBounds(ModelObject& object) {
  ShortBox box = kEmptyBox;
  for (std::int32_t i = 0; i < RenderRecordCount(object); ++i) {
    ObjectRenderData& record = *RenderRecordAt(object, i);
    RenderBounds(record, kLocalBounds);
    MergeRenderBounds(record, box, kLocalBounds);
  }
  object.localBounds = box;
  // Emptied again, or the local extents would widen the world box.
  box = kEmptyBox;
  for (std::int32_t i = 0; i < RenderRecordCount(object); ++i) {
    ObjectRenderData& record = *RenderRecordAt(object, i);
    RebuildRenderPlacement(record);
    RenderBounds(record, kWorldBounds);
    MergeRenderBounds(record, box, kWorldBounds);
  }
  object.worldBounds = box;
}

}  // namespace qc
