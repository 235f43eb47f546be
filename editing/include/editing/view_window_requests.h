// What the editor document asks of the content of each View window: drawing
// one object in its plan view, redrawing it there, showing its handles.
#pragma once
#include <cstdint>

namespace qc {

class ModelObject;

// The code of a draw request for this window's plan view alone; 1010 asks
// the document to draw the object in every View window.
inline constexpr std::int16_t kCodeDrawInViews = 1010;
inline constexpr std::int16_t kCodeDrawInThisView = 1013;

class ViewWindowRequests {
 public:
  // kCodeDrawInThisView draws the object in the plan view; kCodeDrawInViews
  // hands it to the document's DrawObjectInViews; other codes do nothing.
  virtual void ViewWindowDrawRequest(std::int16_t value, std::int16_t code, ModelObject* object) = 0;
  // The plan view redraws the object.
  virtual void ViewWindowRefreshObject(ModelObject* object) = 0;
  // The plan view draws the object's handles (none: every selected object's)
  // in XOR, so the same call shows and hides them.
  virtual void ViewWindowDrawHandles(ModelObject* object, std::int16_t flag) = 0;

 protected:
  ~ViewWindowRequests() = default;
};

}  // namespace qc
