// What the plan view's commands ask of their View window.
#include "documents/model_document.h"
#include "editing/view_window.h"

namespace qc {

TextureTable* ViewWindow::DocumentTextures() {
  const auto* document = dynamic_cast<const ModelDocument*>(supervisor);
  return document != nullptr ? document->textureTable : nullptr;
}

}  // namespace qc
