#include "framework/window_classes.h"

#include "framework/pane.h"
#include "framework/window.h"

namespace qc {
namespace {

// The class icon of MDI children and floating windows.
constexpr w16::WORD kWindowIcon = 4;
// One pointer-sized slot: the program object.
constexpr int kObjectSlotBytes = 4;
// A system colour index + 1 names its brush.
const w16::HBRUSH kWorkspaceBrush{static_cast<w16::WORD>(w16::COLOR_APPWORKSPACE + 1)};

bool Register(w16::HINSTANCE instance, const char* name, w16::UINT style, w16::WNDPROC proc, w16::HICON icon) {
  w16::WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = kObjectSlotBytes;
  wc.hInstance = instance;
  wc.hIcon = icon;
  wc.hbrBackground = kWorkspaceBrush;
  wc.lpszClassName = name;
  return w16::RegisterClass(&wc) != 0;
}

}  // namespace

bool RegisterWindowClasses(w16::HINSTANCE instance) {
  w16::HICON icon = w16::LoadIcon(instance, w16::MAKEINTRESOURCE(kWindowIcon));
  bool ok = Register(instance, kWindowClass, w16::CS_DBLCLKS | w16::CS_BYTEALIGNCLIENT, &WNDPROC, icon);
  ok = Register(instance, kWindoidClass, w16::CS_DBLCLKS | w16::CS_SAVEBITS, &WINDOIDPROC, icon) && ok;
  ok = Register(instance, kPaneClass, w16::CS_DBLCLKS, &PANEWNDPROC, w16::HICON{}) && ok;
  return ok;
}

}  // namespace qc
