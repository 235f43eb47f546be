/*
 * Connects the program's parts at startup by storing function pointers and registering modules.
 * Lower layers call through these pointers, so they can open windows, dialogs and library
 * documents without depending on the code that makes them. InstallProgramModules has to run before
 * the first of these is asked for; a hook that is not set leaves its feature out, as with the
 * preferences dialog.
 */
#include "app/program_modules.h"

#include "app/document_menus.h"
#include "app/library_file_document.h"
#include "app/program_documents.h"
#include "documents/model_document.h"
#include "editing/color_picker_pane.h"
#include "editing/drawing_commands.h"
#include "editing/object_edit_table.h"
#include "editors/library_window.h"
#include "editors/lighting/light_editor_window.h"
#include "editors/tumble/orientation_pane.h"
#include "editors/tumble/tumble_editor_window.h"
#include "editing/view_window.h"
#include "editing/window_factory.h"
#include "walk_window/orientation_preview.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "render/direct_rasterizers.h"
#include "render/region_drawing.h"
#include "settings/bmp_picture_file.h"
#include "settings/preferences_dialog.h"
#include "settings/snapshot_writer.h"
#include "editors/surface/feature_view_services.h"
#include "editors/surface/surface_editor_window.h"

namespace qc {
namespace {

// Edit > Preferences... opens the page shown last.
std::int16_t OpenDocumentPreferences(ProgramDocument& document) {
  // Without a content there is nothing to show preferences for, and the 0 is the same answer
  // OpenPreferencesDialog gives when no opener is set.
  return document.content != nullptr ? OpenPreferencesDialogAt(*document.content, kPageShownLast) : 0;
}

}  // namespace

void InstallProgramModules() {
  InstallProgramDocuments();
  RegisterRegionModule();
  InstallObjectEdits();
  InstallColorPicker();
  RegisterDirectRasterizers();
  InstallBmpPictureReader();
  SetWalkWindowMaker(&MakeWalkViewWindow);
  SetOrientationPreviewMaker(&MakeObjectOrientationPane);
  // Makers are filed by window kind, so a new kind of window needs a line of its own here.
  SetWindowContentMaker(kKindViewWindow, &MakeViewWindow);
  SetWindowContentMaker(kKindTumbleEditor, &MakeTumbleEditorWindow);
  SetWindowContentMaker(kKindLightingEditor, &MakeLightEditorWindow);
  SetWindowContentMaker(kKindSurfaceEditor, &MakeSurfaceEditorWindow);
  InstallSurfaceFeatureServices();
  SetDepthRulerHandOver(&HandDepthRulerTo);
  SetSnapshotImageWriter(&WriteBmpSnapshot);
  SetPreferencesDialogOpener(&OpenDocumentPreferences);
  SetPreferencesPageOpener(&OpenPreferencesDialogAt);
  SetLibraryDocumentMaker(&MakeLibraryFileDocument);
  // OpenFileInDocument tests this opener before it accepts a library file.
  SetLibraryOpener(&OpenLibraryFile);
}

}  // namespace qc
