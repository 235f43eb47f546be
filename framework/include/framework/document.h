// Document: the frame-level object of one open file, or of the application
// itself. It owns the frame window ("Quarle:DocProc") with its MDI client,
// its windows, the menus it adds to the bar, its window list menu, its
// title and its printer port. The contents and the file transactions belong to subclasses.
#pragma once

#include <cstdint>
#include <string>

#include "framework/dynamic_array.h"
#include "framework/short_types.h"
#include "framework/streamable.h"
#include "w16/user.h"

namespace qc {

class Menu;
class OwnerMenuList;
class PrinterPort;
class Window;

inline constexpr std::size_t kDocumentTitleSize = 256;

// WindowChanged codes.
inline constexpr std::int16_t kWindowActivated = 1;
inline constexpr std::int16_t kWindowDeactivated = 2;
inline constexpr std::int16_t kWindowShown = 3;
inline constexpr std::int16_t kWindowHidden = 4;
inline constexpr std::int16_t kWindowDestroyed = 5;

// Open flags of DocumentInit.
inline constexpr std::int16_t kOpenWithoutFrame = 1;
inline constexpr std::int16_t kOpenWithFrame = 2;

// Write modes.
inline constexpr std::int16_t kWriteSave = 1;
inline constexpr std::int16_t kWriteSaveAs = 2;

// Answers of the save question (AskSaveChanges).
inline constexpr std::int16_t kAnswerYes = 1;
inline constexpr std::int16_t kAnswerNo = 2;
inline constexpr std::int16_t kAnswerCancel = 3;

// DocumentOpenWindow's mode that creates the frame without showing it.
inline constexpr std::int16_t kOpenHidden = -1;

class Document : public Streamable {
 public:
  Document();
  // Frees what the document holds that closing did not (the caller closes
  // it first).
  ~Document() override;
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  std::int16_t Transfer(Stream& stream) override;
  // Runs while closing, after the windows are gone.
  virtual void HandOverFrame();
  virtual void DocumentOpenWindow(std::int16_t mode);
  virtual void DocumentClose();
  virtual void DocumentSetTitle(const char* text);
  // Copies the title (kDocumentTitleSize bytes with the terminator).
  virtual void DocumentGetTitle(char* out) const;
  virtual void HandleAppMessage(std::int32_t code, std::int32_t extra);
  // 0 when saved.
  virtual std::int16_t Write(std::int16_t mode);
  virtual std::int16_t Read(std::int16_t mode);
  virtual std::int16_t HasUnsavedChanges();
  // Nonzero when the contents are ready.
  virtual std::int16_t InitContents(std::int16_t mode, std::int32_t extra);
  virtual void ReleaseContents();
  virtual void WindowChanged(Window* window, std::int16_t code);
  // The folder of the document's file, where its printed file is proposed;
  // empty for a document without one.
  virtual std::string DocumentFolder() const;

  OwnerMenuList* menus = nullptr;
  DynamicArray* windows = nullptr;  // Window pointers in creation order
  Document* parent = nullptr;
  DynamicArray* children = nullptr;  // Document pointers
  char title[kDocumentTitleSize] = {};
  char applicationName[kDocumentTitleSize] = {};
  std::int16_t untitled = 0;
  PrinterPort* printerPort = nullptr;  // made by DocumentInit, freed by DocumentClose
  std::int16_t closing = 0;
  Menu* windowListMenu = nullptr;
  w16::HWND frameWindow{};
  w16::HWND mdiClient{};
  std::int16_t parked = 0;
  ScreenRect savedFrameRect{};
};

// The caption prefix of the document's frame, which titles its dialogs.
const char* DocumentAppName(const Document& document);

// The window list menu of the document (or its parent), or null; and its
// destruction, with the document's link to it.
Menu* DocumentWindowListMenu(Document& document);
void DocumentDestroyWindowListMenu(Document& document);

}  // namespace qc

namespace qc {

// The open documents (the application document is not among them).
DynamicArray* GlobalDocumentList();
void SetGlobalDocumentList(DynamicArray* list);
// The document that holds the frame while no file is open, or null.
Document* ApplicationDocument();
void SetApplicationDocument(Document* document);
// The document being created or last activated.
Document* CurrentDocument();
void SetCurrentDocument(Document* document);
// The number the next untitled document gets (1 at start; -1: no numbers).
std::int16_t& UntitledCounter();

// Nonzero when the contents are ready.
std::int16_t DocumentInit(Document& document, std::int16_t mode, std::int32_t extra, std::int16_t openFlag);
void DocumentAddWindow(Document& document, Window* window);
void DocumentRemoveWindow(Document& document, Window* window);
void DocumentBringToFront(Document& document, Window* window);
std::int16_t AskSaveChanges(Document& document);
// 1 when the document may close.
std::int16_t DocumentConfirmClose(Document& document);
// Asks, closes and frees the document when allowed; DocumentConfirmClose's
// answer. Refused (0, nothing asked) while a modal loop runs.
std::int16_t DocumentCloseIfSaved(Document* document);
// 1 when everything closed; 0, closing nothing, while a modal loop runs.
std::int16_t CloseAllDocuments(Document* document);
void DocumentAttachWindow(Document& from, Document& to);
Document* FrontDocument();
Document* DocumentRoot(Document& document);
std::int32_t DocumentVisibleWindowCount(const Document& document);
// The area below the frame's menu bar, in screen coordinates.
void DocumentFrameRect(ScreenRect* out, const Document& document);
// Places the frame so that the area below its menu bar is the rectangle;
// while the frame is parked the place is kept for its return.
void DocumentSetFrameRect(Document& document, const ScreenRect& rect);
void DocumentParkFrame(Document& document);
void DocumentRestoreFrame(Document& document);
// The frame and MDI client of the document become the current ones.
void SetCurrentFrame(Document* document);

w16::LRESULT DOCUMENTWNDPROC(w16::HWND frame, w16::UINT message, w16::WPARAM wParam, w16::LPARAM lParam);

}  // namespace qc
