// The program's entry: the modules that live above the framework plug into
// it first (the drawing layer's start-up makes the Region module; the edits
// of objects go to the model's undo records, a model document's walk
// windows are the walk view's, and its snapshots go to the BMP writer), then
// the framework's start-up, message loop and shutdown run.
#include "editing/model_document.h"
#include "editing/object_edit_table.h"
#include "editing/walk_navigation_pane.h"
#include "editing/walk_view_window.h"
#include "framework/application.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"
#include "settings/bmp_picture_file.h"
#include "settings/snapshot_writer.h"
#include "w16/kernel.h"

namespace w16 {

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  qc::RegisterRegionModule();
  qc::InstallObjectEdits();
  qc::RegisterDirectRasterizers();
  qc::InstallBmpPictureReader();
  qc::SetWalkWindowMaker(&qc::MakeWalkViewWindow);
  qc::SetSnapshotImageWriter(&qc::WriteBmpSnapshot);
  return qc::ApplicationMain(instance, previous, commandLine, show);
}

}  // namespace w16
