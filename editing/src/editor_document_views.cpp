// The document's requests to all its View windows at once.
#include "editing/editor_document.h"
#include "editing/view_window_requests.h"
#include "framework/typed_array.h"

namespace qc {
namespace {

// Calls request on the content of every View window, front first.
template <typename Request>
void ForEachViewWindow(const DynamicArray* windows, Request request) {
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    WindowContent* content = PointerAt<WindowContent>(windows, i);
    if (content->kind != kKindViewWindow) continue;
    if (auto* view = dynamic_cast<ViewWindowRequests*>(content)) request(*view);
  }
}

}  // namespace

void EditorDocument::DrawObjectInViews(std::int16_t value, ModelObject* object) {
  ForEachViewWindow(windows, [&](ViewWindowRequests& view) {
    view.ViewWindowDrawRequest(value, kCodeDrawInThisView, object);
  });
  SetModified(1);
}

void EditorDocument::DocumentViewsChanged(ModelObject* object) {
  ForEachViewWindow(windows, [&](ViewWindowRequests& view) { view.ViewWindowRefreshObject(object); });
  SetModified(1);
}

void EditorDocument::ForwardToPlanViews(ModelObject* object, std::int16_t flag) {
  ForEachViewWindow(windows, [&](ViewWindowRequests& view) { view.ViewWindowDrawHandles(object, flag); });
}

}  // namespace qc
