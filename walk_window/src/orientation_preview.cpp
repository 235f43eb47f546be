/*
 * Holds a single preview maker for the whole program, null until installed, each installation
 * replacing the last.
 */
#include "walk_window/orientation_preview.h"

namespace qc {
namespace {

OrientationPreviewMaker installedMaker = nullptr;

}  // namespace

void SetOrientationPreviewMaker(OrientationPreviewMaker maker) { installedMaker = maker; }
OrientationPreviewMaker CurrentOrientationPreviewMaker() { return installedMaker; }

}  // namespace qc
