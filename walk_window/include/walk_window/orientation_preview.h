// The orientation preview of the walk window's palette column (pane kind
// 20) as the window sees it: a pane that reports to an owner and shows the
// observer's three angles. The turnable pane is made with the object
// editors, above this library; the program installs its maker, and a walk
// window without one shows no preview.
#pragma once

#include <cstdint>

namespace qc {

class Pane;
class WindowContent;

// The pane kind by which the preview asks its owner for its rectangle.
inline constexpr std::int16_t kOrientationPaneKind = 20;

class OrientationPreview {
 public:
  virtual void SetPreviewOwner(WindowContent* owner) = 0;
  virtual WindowContent* PreviewOwner() const = 0;
  // Three angles in 1/256 turn: roll, pitch and heading.
  virtual void ShowPreviewAngles(std::int16_t a, std::int16_t b, std::int16_t c) = 0;

 protected:
  ~OrientationPreview() = default;
};

// A new initialised preview pane (also an OrientationPreview), or null.
using OrientationPreviewMaker = Pane* (*)();
void SetOrientationPreviewMaker(OrientationPreviewMaker maker);
OrientationPreviewMaker CurrentOrientationPreviewMaker();

}  // namespace qc
