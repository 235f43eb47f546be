// What the editor document's window factory needs from the window contents
// it makes: a maker per content kind, installed by the code of that kind of
// window, and the view geometry template a new editing window starts from.
#pragma once

#include <cstdint>
#include <memory>

#include "documents/window_content.h"
#include "geometry/view_geometry.h"

namespace qc {

class DynamicArray;
class ModelObject;

// A new, zero-filled content of one kind, or none when it cannot be had.
// model is the document's model root and subject what the window was asked
// for with: the maker gives the content its model and subject (a View
// window the model root, the surface editor the edited side as target and
// its owner as model, the Tumble editor the subject as model, the lighting
// editor the subject whose lights it edits).
using WindowContentMaker = WindowContent* (*)(ModelObject* model, void* subject);
// Kinds 46, 47, 48 and 50; any other kind is ignored. Null removes the
// maker: without one the factory opens nothing of that kind.
void SetWindowContentMaker(std::int16_t contentKind, WindowContentMaker maker);
WindowContentMaker WindowContentMakerFor(std::int16_t contentKind);

// The View window that is to own the depth ruler now that the window that
// owned it closed; the View windows install their hand-over.
using DepthRulerHandOver = void (*)(WindowContent& viewWindow);
void SetDepthRulerHandOver(DepthRulerHandOver handOver);
DepthRulerHandOver TheDepthRulerHandOver();

// The first free entry of the view index table (an entry holding -1), or a
// new entry at the end, made to hold its own index; -1 when the table cannot
// grow.
std::int16_t TakeViewIndex(DynamicArray& table);
// The entry becomes free for the next View window; an index outside the
// table is ignored.
void FreeViewIndex(DynamicArray& table, std::int16_t index);

struct ViewGeometryDeleter {
  void operator()(ViewGeometry* g) const;
};
using ViewGeometryPtr = std::unique_ptr<ViewGeometry, ViewGeometryDeleter>;

// A new geometry with both view flags set and, with a table, the first free
// view index taken from it (none, index 0, without one). Null when the
// geometry or the index cannot be had; no index stays taken then.
ViewGeometryPtr MakeViewGeometryTemplate(DynamicArray* viewIndexTable);

}  // namespace qc
