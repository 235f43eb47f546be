// Start-up and shutdown.
#include "framework/application.h"

#include "framework/alert_sound.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "framework/application_services.h"
#include "framework/document.h"
#include "framework/drawing.h"
#include "framework/file.h"
#include "framework/typed_array.h"
#include "framework/menu.h"
#include "framework/menu_bar.h"
#include "framework/message_loop.h"
#include "framework/offscreen.h"
#include "framework/screen_devices.h"
#include "framework/show_alert.h"
#include "framework/window_classes.h"
#include "w16/kernel.h"
#include "w16/mempool.h"
#include "w16/toolhelp.h"

namespace qc {
namespace {

constexpr int kFrameIcon = 1;
constexpr int kObjectSlotBytes = 4;
constexpr std::int32_t kListGrowBy = 4;
constexpr int kArrowCursorShape = 0;
constexpr ScreenRect kSharedPortRect{0, 0, 32, 32};
constexpr const char* kNoMemory = "Insufficient memory to continue!";
constexpr const char* kNoFontFile =
    "Sorry, the font file, %s, was not found.\nIt should be in the same directory as the executable.";

w16::BOOL NOTIFYREGISTERCALLBACK(w16::WORD, w16::DWORD) {
  // Error notifications are looked at by the system's own handling.
  return 0;
}

// After a fatal alert: what was made is taken down, then the task ends.
[[noreturn]] void EndTask(bool applicationObjectsMade) {
  if (applicationObjectsMade) ReleaseApplicationObjects();
  ShutdownApplication();
  w16::TerminateApp(w16::GetCurrentTask(), w16::NO_UAE_BOX);
}

// A 32 x 32 shared offscreen, or the end of the task.
Q_Offscreen* MakeSharedPort() {
  Q_Offscreen* port = new (std::nothrow) Q_Offscreen;
  if (port && OffscreenCreate(*port, kSharedPortRect, kDepthFromPort, nullptr, nullptr) == 0) return port;
  delete port;
  ShowAlert(kNoMemory);
  EndTask(false);
}

bool EndsWithExe(const char* word) {
  const std::size_t n = std::strlen(word);
  if (n <= 3) return false;
  const char* tail = word + n - 3;
  return std::tolower(static_cast<unsigned char>(tail[0])) == 'e' &&
         std::tolower(static_cast<unsigned char>(tail[1])) == 'x' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'e';
}

// Each argument is one word, blanks and all; empty ones name nothing.
bool OpenCommandLine() {
  bool any = false;
  for (const std::string& word : w16::CommandLineArguments()) {
    if (word.empty()) continue;
    any = true;
    if (IsProgramWord(word.c_str())) continue;
    File* file = new (std::nothrow) File;
    if (!file) continue;
    FileSetPath(*file, word);
    OpenDocumentFile(file, kOpenFile);
  }
  return any;
}

}  // namespace

bool IsProgramWord(const char* word) { return EndsWithExe(word); }

bool RegisterProgramWindowClasses(w16::HINSTANCE instance) {
  w16::WNDCLASS wc{};
  wc.style = w16::CS_DBLCLKS;
  wc.lpfnWndProc = &DOCUMENTWNDPROC;
  wc.cbWndExtra = kObjectSlotBytes;
  wc.hInstance = instance;
  wc.hIcon = w16::LoadIcon(instance, w16::MAKEINTRESOURCE(kFrameIcon));
  wc.hbrBackground = w16::HBRUSH{static_cast<w16::WORD>(w16::COLOR_APPWORKSPACE + 1)};
  wc.lpszClassName = kDocumentClass;
  if (w16::RegisterClass(&wc) == 0) return false;
  return RegisterWindowClasses(instance);
}

bool InitApplication(w16::HINSTANCE instance, w16::HINSTANCE previous, const char*, int) {
  if (w16::IsNull(previous) && !RegisterProgramWindowClasses(instance)) {
    // Nothing could show a window: say so and end instead of waiting unseen.
    ShowAlert("The program's window classes could not be registered.");
    return false;
  }
  InitDrawingLayer(instance);
  SetWorkPort(MakeSharedPort());
  SetBackBuffer(MakeSharedPort());
  LoadAlertSounds(instance);
  BuildScreenDevices();
  SetGlobalDocumentList(new (std::nothrow) DynamicArray(0, sizeof(Document*), kListGrowBy));
  UntitledCounter() = 1;
  SetGlobalMenuList(new (std::nothrow) MenuList);
  SetMenuKeyFinder(&FindBarCommandForKey);
  InitApplicationObjects();
  if (!ApplicationDocument()) return true;
  if (!FontFileLoaded()) {
    char text[256];
    std::snprintf(text, sizeof text, kNoFontFile, kFontFileName);
    ShowAlert(text);
    EndTask(true);
  }
  // Whatever the command line named, the program starts with a window: a
  // word that opened nothing leaves an untitled document.
  OpenCommandLine();
  if (ArrayCountOf(GlobalDocumentList()) == 0) OpenDocumentFile(nullptr, kOpenUntitled);
  return true;
}

void ShutdownApplication() {
  if (Q_Offscreen* back = BackBuffer()) {
    SetBackBuffer(nullptr);
    OffscreenDestroy(back);
  }
  if (Q_Offscreen* work = WorkPort()) {
    SetWorkPort(nullptr);
    OffscreenDestroy(work);
  }
  DestroyScreenDevices();
  SetMenuKeyFinder(nullptr);
  delete GlobalMenuList();
  SetGlobalMenuList(nullptr);
  delete GlobalDocumentList();
  SetGlobalDocumentList(nullptr);
  FreeAlertSounds();
  ShutdownDrawingLayer();
  w16::PostQuitMessage(kShutdownQuitCode);
}

int ApplicationMain(w16::HINSTANCE instance, w16::HINSTANCE previous, const char* commandLine, int show) {
  SetApplicationStarted(true);
  w16::HeapDefaultPool();
  w16::NotifyRegister(w16::GetCurrentTask(), &NOTIFYREGISTERCALLBACK, w16::NF_NORMAL);
  SetAppInstance(instance);
  SetShowCommand(show);
  if (!InitApplication(instance, previous, commandLine, show)) {
    w16::NotifyUnRegister(w16::GetCurrentTask());
    return kFailedStartStatus;
  }
  SetShowCommand(w16::SW_SHOW);
  SetCursorShape(kArrowCursorShape);
  RunMessageLoop(0);
  ReleaseApplicationObjects();
  // The application objects took their documents with them: forget them, so
  // that nothing after this run reaches a freed document through them.
  SetCurrentDocument(nullptr);
  SetApplicationDocument(nullptr);
  ShutdownApplication();
  w16::NotifyUnRegister(w16::GetCurrentTask());
  return 0;
}

}  // namespace qc
