// DOCUMENTWNDPROC: the window procedure of the document frames.
#include <new>
#include <string>

#include "framework/application.h"
#include "framework/application_services.h"
#include "framework/color_matching.h"
#include "framework/document.h"
#include "framework/file.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/pane.h"
#include "framework/printer_port.h"
#include "framework/screen_devices.h"
#include "w16/controls.h"
#include "w16/mdi.h"
#include "w16/shell.h"

namespace qc {
namespace {

// MDIS_ALLCHILDSTYLES lets the child windows carry whatever styles they ask for, where the MDI
// client would otherwise limit them.
constexpr w16::UINT kMdiClientStyle = w16::WS_CHILD | w16::WS_CLIPCHILDREN | w16::WS_MAXIMIZE | w16::WS_VSCROLL |
                                      w16::WS_HSCROLL | w16::MDIS_ALLCHILDSTYLES;
constexpr w16::UINT kAllDroppedFiles = 0xFFFF;
// Where the pane the mouse left for the frame is told it went.
constexpr ScreenPoint kMouseLeftForFrame{-1, -1};

// Long 0 of the window's extra bytes holds the Document pointer that WM_CREATE stores. Messages
// that arrive before then read zero, so callers must accept null.
Document* FrameDocument(w16::HWND frame) {
  return reinterpret_cast<Document*>(w16::GetWindowLong(frame, 0));
}

w16::LRESULT Default(Document* document, w16::HWND frame, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  return w16::DefFrameProc(frame, document ? document->mdiClient : w16::HWND{}, message, wParam, lParam);
}

// Each dropped path whole, however long: the length is asked first. None
// while a modal loop runs: opening one closes the model open now.
void OpenDroppedFiles(w16::HDROP drop) {
  const w16::UINT count = ModalLoopRunning() ? 0 : w16::DragQueryFile(drop, kAllDroppedFiles, nullptr, 0);
  for (w16::UINT i = 0; i < count; ++i) {
    const w16::UINT length = w16::DragQueryFile(drop, i, nullptr, 0);
    std::string path(length + 1, '\0');
    // The length asked for leaves out the terminating zero that this call writes. A 12-character
    // path therefore needs 13 bytes here and is cut back to 12 below.
    w16::DragQueryFile(drop, i, path.data(), length + 1);
    path.resize(length);
    File* file = new (std::nothrow) File;
    if (!file) continue;
    FileSetPath(*file, path);
    OpenDocumentFile(file, kOpenFile);
  }
  // Reached also when the count was forced to 0, because the memory behind the drop handle has to
  // be released either way.
  w16::DragFinish(drop);
}

}  // namespace

w16::LRESULT DOCUMENTWNDPROC(w16::HWND frame, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam) {
  Document* document = FrameDocument(frame);
  switch (message) {
    case w16::WM_CREATE: {
      // The document comes from CurrentDocument(), not from the creation parameters, so it must be
      // made current before its frame window is created.
      document = CurrentDocument();
      w16::SetWindowLong(frame, 0, reinterpret_cast<std::intptr_t>(document));
      // Returning 0 lets creation go on, leaving a frame without a document or an MDI client.
      if (!document) return 0;
      document->frameWindow = frame;
      w16::CLIENTCREATESTRUCT client{w16::HMENU{}, 0};
      // Created with zero size: WM_SIZE falls through to DefFrameProc, which fits the MDI client
      // to the frame.
      document->mdiClient = w16::CreateWindow("MDICLIENT", "", kMdiClientStyle, 0, 0, 0, 0, frame, w16::HMENU{},
                                              w16::HINSTANCE{}, &client);
      SetCurrentFrame(document);
      w16::ShowWindow(document->mdiClient, w16::SW_SHOW);
      w16::DragAcceptFiles(frame, w16::TRUE);
      return 0;
    }
    case w16::WM_DESTROY:
      w16::DragAcceptFiles(frame, w16::FALSE);
      // Help opened from this frame goes with it.
      w16::WinHelp(frame, HelpFilePath().c_str(), w16::HELP_QUIT, 0);
      return 0;
    case w16::WM_ACTIVATE:
      // Only activation switches the current document and frame, and both are set before the menu
      // bar is built. Deactivation goes straight to the default handling.
      if (document && wParam != w16::WA_INACTIVE) {
        SetCurrentDocument(document);
        SetCurrentFrame(document);
        DocumentBuildMenuBar(*document);
      }
      return Default(document, frame, message, wParam, lParam);
    case w16::WM_CLOSE:
      // Returning 0 without DefFrameProc keeps the default handling from destroying the frame, so
      // closing is left to CloseAllDocuments.
      if (document) CloseAllDocuments(document);
      return 0;
    case w16::WM_QUERYENDSESSION: return document && CloseAllDocuments(document) ? 1 : 0;
    case w16::WM_COMMAND:
      // A zero lParam means that no control window sent the command.
      if (lParam == 0 && wParam >= kFirstMenuCommand) {
        // The id packs two numbers: 2 * kMenuPositions + 3 splits into 2 and 3. A command that
        // DispatchMenuCommand does not take goes on to DefFrameProc.
        const int id = wParam - kFirstMenuCommand;
        if (DispatchMenuCommand(document, id / kMenuPositions, id % kMenuPositions, 0)) return 0;
      }
      return Default(document, frame, message, wParam, lParam);
    case w16::WM_INITMENU:
      if (document) UpdateAllMenus(*document);
      return 0;
    case w16::WM_WININICHANGE:
      // The default printer may have changed.
      if (document && document->printerPort) ReadDefaultPrinterFlag(*document->printerPort);
      return 0;
    case w16::WM_NCHITTEST:
      // The mouse is over the frame, so it has left whatever pane it was in.
      PaneTellHoverMouseLeft(kMouseLeftForFrame, nullptr);
      return Default(document, frame, message, wParam, lParam);
    case w16::WM_QUERYNEWPALETTE:
      // The answer tells Windows whether this window realized a palette, so the colours are
      // refreshed only after a nonzero result.
      if (RealizeProgramPalette(frame) == 0) return 0;
      RefreshAllDeviceColors();
      return 1;
    case w16::WM_PALETTECHANGED:
      RefreshAllDeviceColors();
      w16::InvalidateRect(frame, nullptr, w16::FALSE);
      return 0;
    case w16::WM_DROPFILES:
      OpenDroppedFiles(w16::HDROP{static_cast<std::uint16_t>(wParam)});
      return 0;
    case kAppMessage:
      if (document) document->HandleAppMessage(static_cast<std::int32_t>(lParam), 0);
      return 0;
    default: return Default(document, frame, message, wParam, lParam);
  }
}

}  // namespace qc
