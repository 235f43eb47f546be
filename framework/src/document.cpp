// The frame document: creation, titles, placement of the frame, the window
// list, closing and the process-wide document list.
#include "framework/document.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/application.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/printer_port.h"
#include "framework/screen_services.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "w16/controls.h"
#include "w16/mdi.h"

namespace qc {
namespace {

constexpr std::int32_t kWindowListGrowBy = 16;
constexpr const char* kUntitled = "Untitled";

// The frame's placement on the screen.
constexpr int kNarrowScreenInset = 3;
constexpr int kFrameWidth = 800;
constexpr int kWideFrameTop = 20;
constexpr int kWideFrameBottom = 620;
constexpr int kCascadeSteps = 8;
// Where a frame waits, unseen, until its first window is made.
constexpr int kParkedAt = 16384;
constexpr int kParkedSize = 100;

struct Globals {
  DynamicArray* documents = nullptr;
  Document* application = nullptr;
  Document* current = nullptr;
  // The number for the next new document; -1 turns numbering off.
  std::int16_t untitledCounter = 1;
};

Globals& G() {
  static Globals globals;
  return globals;
}

// DocumentOpenWindow parks a new frame only when this is true; a frame that starts hidden or
// minimized is not moved.
bool ShowsNormally(int show) {
  switch (show) {
    case w16::SW_HIDE:
    case w16::SW_SHOWMINIMIZED:
    case w16::SW_MINIMIZE:
    case w16::SW_SHOWMINNOACTIVE:
    case w16::SW_SHOWNA:
    case w16::SW_RESTORE: return false;
    default: return true;
  }
}

void RemoveFromList(DynamicArray* list, const void* item) {
  if (!list) return;
  // The list holds pointers, so the search is given the address of the pointer and matches by
  // identity. An item that is not in the list is ignored, which lets both DocumentClose and the
  // destructor call this.
  const std::int32_t at = list->ArrayIndexOf(&item);
  if (at >= 0) static_cast<void>(list->ArrayRemoveAt(at));  // a found index is in range
}

// The first frame rectangle for the screen, before the cascade.
w16::RECT FrameRectForScreen() {
  ScreenRect screen{};
  GetScreenRect(&screen);
  const int width = screen.right - screen.left;
  // Narrower than 800: the whole screen less 3 on each side, so 640 by 480 gives 3, 3, 637, 477.
  if (width < kFrameWidth)
    return {screen.left + kNarrowScreenInset, screen.top + kNarrowScreenInset, screen.right - kNarrowScreenInset,
            screen.bottom - kNarrowScreenInset};
  if (width == kFrameWidth)
    return {screen.left + kWideFrameTop, screen.top + kWideFrameTop, screen.right - kWideFrameTop,
            screen.bottom - kWideFrameTop};
  // Wider than 800: centred at fixed size, so a 1024 wide screen puts the frame from 112 to 912.
  const int left = screen.left + (width - kFrameWidth) / 2;
  return {left, kWideFrameTop, left + kFrameWidth, kWideFrameBottom};
}

// The frame's caption: the application name, " - " and the title.
std::string FrameCaption(const Document& document) {
  return document.applicationName[0] ? std::string(document.applicationName) + " - " + document.title
                                      : std::string(document.title);
}

Window* ActiveWindowOf(const Document& document) {
  if (w16::IsNull(document.mdiClient)) return nullptr;
  // The active child's handle is in the low word of the answer.
  const w16::LRESULT active = w16::SendMessage(document.mdiClient, w16::WM_MDIGETACTIVE, 0, 0);
  return WindowFromHandle(w16::HWND{w16::LOWORD(static_cast<w16::DWORD>(active))});
}

// What a print job takes from the front document: its frame owns the
// dialogs, its title names the job.
PrintFront FrontForPrinting() {
  Document* front = FrontDocument();
  if (!front) return {};
  return {front->frameWindow, front->title, front->DocumentFolder()};
}

PrinterPort* MakePrinterPort() {
  auto* port = new (std::nothrow) PrinterPort;
  // A document can go without a printer port, so running out of memory here is not an error; users
  // of the port test for null.
  if (!port) return nullptr;
  InitPrinterPort(*port);
  port->front = &FrontForPrinting;
  return port;
}

void FreeDocument(Document* document) {
  // The current document must not be left pointing at deleted memory, since FrontDocument follows
  // it. The destructor does the same for the application document.
  if (CurrentDocument() == document) SetCurrentDocument(nullptr);
  delete document;
}

}  // namespace

DynamicArray* GlobalDocumentList() { return G().documents; }
void SetGlobalDocumentList(DynamicArray* list) { G().documents = list; }
Document* ApplicationDocument() { return G().application; }
Document* CurrentDocument() { return G().current; }
void SetCurrentDocument(Document* document) { G().current = document; }
std::int16_t& UntitledCounter() { return G().untitledCounter; }

// Takes the document out of the global list, so that CloseAllDocuments does not meet it among the
// others and can close it last.
void SetApplicationDocument(Document* document) {
  G().application = document;
  if (!document) return;
  DynamicArray* list = GlobalDocumentList();
  const std::int32_t at = list ? list->ArrayIndexOf(&document) : kArrayNotFound;
  if (at < 0) return;
  static_cast<void>(list->ArrayRemoveAt(at));  // a found index is in range
  // The application document gives its number back: the first file is "Untitled".
  if (UntitledCounter() != -1) --UntitledCounter();
}

Document::Document() = default;

// DocumentClose sets to null whatever it frees, so deleting a document after closing it frees
// nothing twice.
Document::~Document() {
  if (ApplicationDocument() == this) G().application = nullptr;
  RemoveFromList(GlobalDocumentList(), this);
  delete menus;
  delete windows;
  delete children;
  delete windowListMenu;
  delete printerPort;
}

std::int16_t Document::Transfer(Stream&) { return 0; }
void Document::HandOverFrame() {}
std::int16_t Document::Write(std::int16_t) { return 0; }
std::int16_t Document::Read(std::int16_t) { return 0; }
std::int16_t Document::HasUnsavedChanges() { return 0; }
std::int16_t Document::InitContents(std::int16_t, std::int32_t) { return 1; }
void Document::ReleaseContents() {}
void Document::WindowChanged(Window*, std::int16_t) {}
std::string Document::DocumentFolder() const { return {}; }

// Prepares the title, lists, printer port and, on request, the frame before InitContents runs.
// When the result is 0 the document has been closed but not deleted; the object is still the
// caller's.
std::int16_t DocumentInit(Document& document, std::int16_t mode, std::int32_t extra, std::int16_t openFlag) {
  document.parent = nullptr;
  document.children = nullptr;
  document.closing = 0;
  if (!document.menus) document.menus = new (std::nothrow) OwnerMenuList;
  std::int16_t& counter = UntitledCounter();
  char title[kDocumentTitleSize] = {};
  // Counter 1 gives "Untitled" and counter 2 gives "Untitled 2". With numbering off every new
  // document is plain "Untitled".
  if (counter == -1 || counter == 1) std::snprintf(title, sizeof title, "%s", kUntitled);
  else std::snprintf(title, sizeof title, "%s %d", kUntitled, counter);
  if (counter != -1) ++counter;
  document.DocumentSetTitle(title);
  // Must follow DocumentSetTitle, which clears the flag.
  document.untitled = 1;
  if (!document.windows) document.windows = new (std::nothrow) DynamicArray(0, sizeof(Window*), kWindowListGrowBy);
  if (!document.printerPort) document.printerPort = MakePrinterPort();
  // The frame is opened before the document joins the list. Were it listed already, FrontDocument
  // could return it as the first entry instead of the application document, and the application's
  // empty frame would not be taken over.
  if (openFlag == kOpenWithFrame) document.DocumentOpenWindow(mode);
  if (DynamicArray* list = GlobalDocumentList()) {
    Document* self = &document;
    // A document the list cannot hold would be lost at the end: it does not open.
    if (list->ArrayAppend(&self) < 0) {
      document.DocumentClose();
      return 0;
    }
  }
  const std::int16_t ready = document.InitContents(mode, extra);
  if (ready == 0) {
    document.DocumentClose();
    PostAppMessage(kCodeRebuildMenuBar);
  }
  return ready;
}

void Document::DocumentOpenWindow(std::int16_t mode) {
  Document* application = ApplicationDocument();
  // While the application document is in front, its frame is handed to this document instead of
  // creating a second one.
  if (application && application != this && FrontDocument() == application &&
      !w16::IsNull(application->frameWindow)) {
    DocumentAttachWindow(*application, *this);
    return;
  }
  w16::RECT r = FrameRectForScreen();
  const std::int16_t counter = UntitledCounter();
  if (counter >= 0) {
    // DocumentInit has already advanced the counter, so the first document sees 2 and stays in
    // place, 3 moves down one caption height, 9 moves seven, and 10 starts again at the top. Only
    // the top edge moves; the bottom stays, so the frame gets shorter.
    int k = counter - 2 > 0 ? (counter - 2) % kCascadeSteps : 0;
    r.top += k * CaptionHeight();
  }
  BuildWindowListMenu(*this);
  mdiClient = w16::HWND{};
  // CreateWindow sends messages before it returns, so the document is made current first for
  // handlers that ask for it.
  SetCurrentDocument(this);
  frameWindow = w16::CreateWindow(kDocumentClass, FrameCaption(*this).c_str(), w16::WS_OVERLAPPEDWINDOW | w16::WS_CLIPCHILDREN, r.left,
                                  r.top, r.right - r.left, r.bottom - r.top, w16::HWND{}, w16::HMENU{},
                                  w16::HINSTANCE{}, nullptr);
  if (w16::IsNull(frameWindow)) return;
  SetCurrentFrame(this);
  if (mode != kOpenHidden) {
    // Parking has to come before ShowWindow, or the empty frame would flash up at its real place.
    if (ShowsNormally(ShowCommand())) DocumentParkFrame(*this);
    w16::ShowWindow(frameWindow, ShowCommand());
    w16::UpdateWindow(frameWindow);
  }
  // A placeholder bar until the first real one is built.
  w16::HMENU placeholder = w16::CreateMenu();
  w16::AppendMenu(placeholder, w16::MF_STRING, 0u, "");
  const w16::LRESULT replaced =
      w16::SendMessage(mdiClient, w16::WM_MDISETMENU, 0, w16::MAKELONG(w16::HandleWord(placeholder), 0));
  w16::DrawMenuBar(frameWindow);
  // WM_MDISETMENU returns the menu it replaced. That menu no longer belongs to a window, so it has
  // to be destroyed here.
  const w16::HMENU previous{static_cast<w16::WORD>(replaced)};
  if (!w16::IsNull(previous) && previous != placeholder) w16::DestroyMenu(previous);
}

// Takes the document apart but leaves the object alive; callers delete it with FreeDocument when
// they are done with the pointer. The frame goes last, after the windows and menus that live in
// it.
void Document::DocumentClose() {
  closing = 1;
  WindowChanged(nullptr, kWindowDestroyed);
  while (ArrayCountOf(windows) > 0) {
    Window* w = PointerAt<Window>(windows, 0);
    // Each window leaves the list and forgets its document before it is destroyed, so its
    // destruction cannot lead back to this document, and the loop shrinks on every round.
    static_cast<void>(windows->ArrayRemoveAt(0));  // the list is not empty
    if (w) w->document = nullptr;
    WindowDestroy(w);
  }
  delete windows;
  windows = nullptr;
  // If an override passes the frame on with DocumentAttachWindow, frameWindow is null afterwards
  // and the teardown at the end is skipped.
  HandOverFrame();
  RemoveFromList(GlobalDocumentList(), this);
  delete menus;
  menus = nullptr;
  PostAppMessage(kCodeRebuildMenuBar);
  if (printerPort) FreePrinterPort(printerPort);
  printerPort = nullptr;
  if (parent) RemoveFromList(parent->children, this);
  parent = nullptr;
  // Children are neither closed nor deleted with their parent; they only lose the link to it.
  if (children) {
    for (std::int32_t i = 0; i < children->ArrayCount(); ++i)
      if (Document* child = PointerAt<Document>(children, i)) child->parent = nullptr;
    delete children;
    children = nullptr;
  }
  ReleaseContents();
  DocumentDestroyWindowListMenu(*this);
  if (!w16::IsNull(frameWindow)) {
    // Fetched now because the handle can no longer be asked for once SetMenu has detached the bar.
    w16::HMENU bar = w16::GetMenu(frameWindow);
    MenuList* shown = GlobalMenuList();
    // RemoveMenu only detaches a pop-up, while DestroyMenu also destroys those still attached, and
    // the Menu objects would be left with dead handles. Position 0 is removed each time because
    // the remaining entries move up.
    if (shown && shown->document == this) {
      // The bar's pop-ups belong to the menus: unbuild them before the bar goes.
      if (!w16::IsNull(bar))
        for (int n = w16::GetMenuItemCount(bar); n > 0; --n) w16::RemoveMenu(bar, 0, w16::MF_BYPOSITION);
      for (std::int32_t i = 0; i < shown->ArrayCount(); ++i)
        if (Menu* m = MenuListAt(*shown, i)) MenuUnbuild(*m);
      static_cast<void>(shown->ArraySetCount(0));  // shrinking keeps the block
      shown->document = nullptr;
    }
    // DestroyWindow destroys a menu that is still attached, so the bar is detached and then
    // destroyed separately, once.
    w16::SetMenu(frameWindow, w16::HMENU{});
    if (!w16::IsNull(bar)) w16::DestroyMenu(bar);
    mdiClient = w16::HWND{};
    // The member and the stored document pointer are cleared before DestroyWindow, whose messages
    // arrive during the call and must not find a document half taken apart.
    const w16::HWND frame = frameWindow;
    frameWindow = w16::HWND{};
    if (CurrentFrameWindow() == frame) SetCurrentFrameWindows(w16::HWND{}, w16::HWND{});
    w16::SetWindowLong(frame, 0, 0);
    w16::DestroyWindow(frame);
  }
}

void Document::DocumentSetTitle(const char* text) {
  // The text may be the title buffer itself, and snprintf must not copy a buffer onto itself.
  if (text != title) std::snprintf(title, sizeof title, "%s", text);
  if (!w16::IsNull(frameWindow)) w16::SetWindowText(frameWindow, FrameCaption(*this).c_str());
  MenuList* bar = GlobalMenuList();
  if (bar && bar->document == this) DocumentBuildMenuBar(*this);
  // Any title set here counts as a real name. Callers that only refresh the title, such as
  // DocumentAttachWindow, restore the flag afterwards.
  untitled = 0;
}

// The buffer must hold at least kDocumentTitleSize bytes.
void Document::DocumentGetTitle(char* out) const { std::snprintf(out, kDocumentTitleSize, "%s", title); }

void Document::HandleAppMessage(std::int32_t code, std::int32_t extra) {
  // A child leaves every message to its parent, so the codes below are handled once, at the top.
  if (parent) {
    parent->HandleAppMessage(code, extra);
    return;
  }
  if (code == kCodePrintSetup) {
    if (printerPort) PrintSetupDialog(*printerPort);
    return;
  }
  if (code == kCodeRebuildMenuBar) {
    RebuildActiveMenuBar();
    return;
  }
  if (code == kCodeEndLoop) {
    w16::PostQuitMessage(kCodeEndLoop);
    return;
  }
  // The active window is offered the message first, then the others in list order, until one
  // returns nonzero.
  Window* active = ActiveWindowOf(*this);
  if (active && WindowHandleAppMessage(*active, code, extra) != 0) return;
  for (std::int32_t i = 0; i < ArrayCountOf(windows); ++i) {
    Window* w = PointerAt<Window>(windows, i);
    if (w && w != active && WindowHandleAppMessage(*w, code, extra) != 0) return;
  }
}

void DocumentAddWindow(Document& document, Window* window) {
  // The window is linked to the document only once the list has accepted it, so a failed append
  // leaves its old link unchanged.
  if (!window || !document.windows || document.windows->ArrayAppend(&window) < 0) return;
  window->document = &document;
}

void DocumentRemoveWindow(Document& document, Window* window) {
  RemoveFromList(document.windows, window);
  // A window that already belongs to another document keeps that link.
  if (window && window->document == &document) window->document = nullptr;
}

void DocumentBringToFront(Document& document, Window* window) {
  if (window) {
    Document* root = DocumentRoot(document);
    Document* owner = window->document ? DocumentRoot(*window->document) : root;
    // A window under another frame is not raised itself when that frame has an active window; the
    // active one is raised instead.
    if (owner != root) {
      if (Window* active = ActiveWindowOf(*owner)) window = active;
    }
    BringWindowToFront(*window);
    return;
  }
  Document* root = DocumentRoot(document);
  Window* active = ActiveWindowOf(*root);
  if (!active) return;
  // The layer's BringWindowToTop leaves the activation alone: the frame is
  // activated as well, so that it becomes the front document.
  if (!w16::IsNull(root->frameWindow)) {
    w16::BringWindowToTop(root->frameWindow);
    w16::SetActiveWindow(root->frameWindow);
  }
  BringWindowToFront(*active);
}

std::int16_t AskSaveChanges(Document& document) {
  // Nothing to save counts as the answer No, so closing goes ahead without a question.
  if (document.HasUnsavedChanges() == 0) return kAnswerNo;
  // A question ended otherwise than by Yes or No (a quit ended its loop) is
  // Cancel: nothing is lost unasked.
  switch (SaveChangesDialog(document.title)) {
    case kSaveYes: return kAnswerYes;
    case kSaveNo: return kAnswerNo;
    default: return kAnswerCancel;
  }
}

std::int16_t DocumentConfirmClose(Document& document) {
  switch (AskSaveChanges(document)) {
    // Write returns 0 on success. An untitled document is saved under a name to be chosen, and a
    // save that fails or is abandoned keeps the document open.
    case kAnswerYes: return document.Write(document.untitled ? kWriteSaveAs : kWriteSave) == 0 ? 1 : 0;
    case kAnswerNo: return 1;
    default: return 0;
  }
}

std::int16_t DocumentCloseIfSaved(Document* document) {
  // Under a modal loop (a transfer's progress window, a dialog) the code
  // that opened it still uses its document: refuse, as Cancel would.
  if (!document || ModalLoopRunning()) return 0;
  const std::int16_t allowed = DocumentConfirmClose(*document);
  if (allowed) {
    document->DocumentClose();
    // After a result of 1 the caller's pointer is dead.
    FreeDocument(document);
  }
  return allowed;
}

// Asks first and closes afterwards. If one document refuses, those that had already agreed are
// still closed, while the given one stays open: with A given, B agreeing and C refusing, B goes, A
// and C remain, and the result is 0.
std::int16_t CloseAllDocuments(Document* given) {
  // Under an open dialog (a session end, the frame's close) the code that
  // opened it still uses its document: refuse, as Cancel would, and let the
  // user answer the dialog first.
  if (!given || ModalLoopRunning() || DocumentConfirmClose(*given) == 0) return 0;
  DynamicArray* list = GlobalDocumentList();
  // The others with a frame, asked in list order until one refuses.
  std::vector<Document*> agreed;
  bool refused = false;
  for (std::int32_t i = 0; i < ArrayCountOf(list) && !refused; ++i) {
    Document* d = PointerAt<Document>(list, i);
    // Documents without an MDI client are not asked here; they are closed with the rest further
    // down.
    if (!d || d == given || w16::IsNull(d->mdiClient)) continue;
    if (DocumentConfirmClose(*d)) agreed.push_back(d);
    else refused = true;
  }
  Document* application = ApplicationDocument();
  const bool givenIsApplication = given == application;
  bool givenClosed = false;
  if (!refused && !givenIsApplication) {
    given->DocumentClose();
    // Closed now but deleted only at the end, because the steps between still compare pointers
    // with it.
    givenClosed = true;
  }
  for (Document* d : agreed) {
    d->DocumentClose();
    FreeDocument(d);
  }
  if (refused) return 0;
  // The pointers are copied first: DocumentClose removes its document from the list, and an index
  // running over the list would skip the next entry.
  std::vector<Document*> rest;
  for (std::int32_t i = 0; i < ArrayCountOf(list); ++i)
    if (Document* d = PointerAt<Document>(list, i); d && d != given) rest.push_back(d);
  for (Document* d : rest) {
    d->DocumentClose();
    FreeDocument(d);
  }
  // This only posts the quit message, so the application document can still be closed below.
  if (ArrayCountOf(list) == 0) w16::PostQuitMessage(0);
  // Read again because the deletions above may have cleared it.
  application = ApplicationDocument();
  if (application && application != given) {
    application->DocumentClose();
    FreeDocument(application);
  } else if (application && givenIsApplication) {
    given->DocumentClose();
    FreeDocument(given);
    return 1;
  }
  if (givenClosed) FreeDocument(given);
  return 1;
}

// Moves the frame, with its MDI client, window list menu and parked state, from one document to
// the other. Nothing happens when the receiver already has a different frame.
void DocumentAttachWindow(Document& from, Document& to) {
  if (!w16::IsNull(to.frameWindow) && to.frameWindow != from.frameWindow) return;
  to.frameWindow = from.frameWindow;
  to.mdiClient = from.mdiClient;
  to.parked = from.parked;
  to.savedFrameRect = from.savedFrameRect;
  // A menu of `from` chained to the window list lets go of it first: the
  // list follows `to` from now on, and that menu may go before the list.
  if (Menu* list = from.windowListMenu; list != nullptr && list->previous != nullptr) MenuUnbuild(*list->previous);
  delete to.windowListMenu;
  to.windowListMenu = from.windowListMenu;
  if (to.windowListMenu) to.windowListMenu->document = &to;
  // The frame window stores a pointer to its document; it has to follow the move, or messages
  // would still go to the old one.
  if (!w16::IsNull(to.frameWindow)) w16::SetWindowLong(to.frameWindow, 0, reinterpret_cast<std::intptr_t>(&to));
  // Without this, closing the old document would destroy the frame that now belongs to the new
  // one.
  from.frameWindow = w16::HWND{};
  from.mdiClient = w16::HWND{};
  from.windowListMenu = nullptr;
  from.parked = 0;
  SetCurrentDocument(&to);
  SetCurrentFrame(&to);
  char title[kDocumentTitleSize] = {};
  to.DocumentGetTitle(title);
  const std::int16_t untitled = to.untitled;
  // Setting the same title again puts it into the caption of the frame just received. The untitled
  // flag is saved around the call, which clears it.
  to.DocumentSetTitle(title);
  to.untitled = untitled;
}

// Prefers the document of the active window under the current frame, then the first in the list,
// then the application document. The result can be null.
Document* FrontDocument() {
  if (Document* current = CurrentDocument())
    if (Window* active = ActiveWindowOf(*current); active && active->document) return active->document;
  if (Document* first = PointerAt<Document>(GlobalDocumentList(), 0)) return first;
  return ApplicationDocument();
}

const char* DocumentAppName(const Document& document) { return document.applicationName; }

// Goes up one level only; a parent is taken to be a root itself.
Document* DocumentRoot(Document& document) { return document.parent ? document.parent : &document; }

std::int32_t DocumentVisibleWindowCount(const Document& document) {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < ArrayCountOf(document.windows); ++i)
    if (Window* w = PointerAt<Window>(document.windows, i); w && IsNormalWindow(*w) && WindowIsVisible(*w)) ++count;
  return count;
}

// Gives the area inside the borders, caption and a one-line menu. With borders of 4 and caption
// and menu of 20 each, a frame at 100, 100, 900, 700 gives 104, 144, 896, 696. Without a frame the
// result is all zeros.
void DocumentFrameRect(ScreenRect* out, const Document& document) {
  *out = {0, 0, 0, 0};
  if (w16::IsNull(document.frameWindow)) return;
  w16::RECT r{};
  // A parked frame reports the place it will return to, not where it waits.
  if (document.parked) {
    r = {document.savedFrameRect.left, document.savedFrameRect.top, document.savedFrameRect.right,
         document.savedFrameRect.bottom};
  } else {
    w16::GetWindowRect(document.frameWindow, &r);
  }
  const int frameX = w16::GetSystemMetrics(w16::SM_CXFRAME), frameY = w16::GetSystemMetrics(w16::SM_CYFRAME);
  const int top = frameY + w16::GetSystemMetrics(w16::SM_CYCAPTION) + w16::GetSystemMetrics(w16::SM_CYMENU);
  *out = {static_cast<std::int16_t>(r.left + frameX), static_cast<std::int16_t>(r.top + top),
          static_cast<std::int16_t>(r.right - frameX), static_cast<std::int16_t>(r.bottom - frameY)};
}

// The reverse of DocumentFrameRect: it takes the inner area and adds the same borders, so the
// metrics in both must stay alike.
void DocumentSetFrameRect(Document& document, const ScreenRect& rect) {
  if (w16::IsNull(document.frameWindow)) return;
  const int frameX = w16::GetSystemMetrics(w16::SM_CXFRAME), frameY = w16::GetSystemMetrics(w16::SM_CYFRAME);
  const int top = frameY + w16::GetSystemMetrics(w16::SM_CYCAPTION) + w16::GetSystemMetrics(w16::SM_CYMENU);
  const ScreenRect outer{static_cast<std::int16_t>(rect.left - frameX), static_cast<std::int16_t>(rect.top - top),
                         static_cast<std::int16_t>(rect.right + frameX), static_cast<std::int16_t>(rect.bottom + frameY)};
  if (document.parked) {
    // The frame stays parked; the new place takes effect in DocumentRestoreFrame.
    document.savedFrameRect = outer;
    return;
  }
  w16::MoveWindow(document.frameWindow, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                  w16::TRUE);
}

void DocumentParkFrame(Document& document) {
  // Parking twice would overwrite the saved place with the parked one.
  if (w16::IsNull(document.frameWindow) || document.parked) return;
  w16::RECT r{};
  w16::GetWindowRect(document.frameWindow, &r);
  document.savedFrameRect = {static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                             static_cast<std::int16_t>(r.right), static_cast<std::int16_t>(r.bottom)};
  document.parked = 1;
  w16::MoveWindow(document.frameWindow, kParkedAt, kParkedAt, kParkedSize, kParkedSize, w16::TRUE);
}

void DocumentRestoreFrame(Document& document) {
  if (w16::IsNull(document.frameWindow) || !document.parked) return;
  // Cleared before the move, so that a handler running during MoveWindow reads the real window and
  // not the saved rectangle.
  document.parked = 0;
  const ScreenRect& r = document.savedFrameRect;
  w16::MoveWindow(document.frameWindow, r.left, r.top, r.right - r.left, r.bottom - r.top, w16::TRUE);
}

void SetCurrentFrame(Document* document) {
  if (document) SetCurrentFrameWindows(document->frameWindow, document->mdiClient);
  else SetCurrentFrameWindows(w16::HWND{}, w16::HWND{});
}

Menu* DocumentWindowListMenu(Document& document) { return DocumentRoot(document)->windowListMenu; }

void DocumentDestroyWindowListMenu(Document& document) {
  Menu* menu = document.windowListMenu;
  if (!menu) return;
  // Cleared first, so that nothing running during the deletion finds the dying menu through the
  // document.
  document.windowListMenu = nullptr;
  delete menu;
}

}  // namespace qc
