/*
 * Hands dropped files to a window of the program. DeliverDrop picks the target, stores the paths
 * in a global block and posts its handle with WM_DROPFILES. The receiver reads the paths with
 * DragQueryFile and frees the block with DragFinish. DragAcceptFiles sets the style bit that makes
 * a window a target.
 */
#include "user/drop.h"

#include <algorithm>
#include <cstring>

#include "kernel/global_memory.h"
#include "user/user_state.h"
#include "w16/shell.h"

namespace w16 {

namespace detail {

namespace {

bool Accepts(const Window* w) { return w && !w->IsChild() && w->IsVisibleFlag() && (w->exStyle & WS_EX_ACCEPTFILES); }

}  // namespace

bool DeliverDrop(const std::vector<std::string>& paths, POINT point) {
  if (paths.empty()) return false;
  HWND target{};
  // The first match wins; a window that doesn't accept files is passed over, even when it covers
  // one that does.
  for (HWND t : User().topLevel) {
    Window* w = LiveWindow(t);
    RECT r = w ? ScreenRect(*w) : RECT{};
    if (Accepts(w) && PtInRect(&r, point)) {
      target = t;
      break;
    }
  }
  // A drop that hits no accepting window goes to the active one if that accepts files.
  if (IsNull(target) && Accepts(LiveWindow(GetActiveWindow()))) target = GetActiveWindow();
  Window* w = LiveWindow(target);
  if (!w || w->IsDisabledFlag()) {
    // A modal window has disabled the frames: the drop is refused.
    if (w) MessageBeep(0);
    return false;
  }
  auto block = std::make_unique<GlobalBlock>();
  block->kind = GlobalBlock::Kind::Drop;
  block->files = paths;
  HDROP drop{GlobalBlocks().Add(std::move(block))};
  if (IsNull(drop)) return false;
  // The message is posted, so the block must outlive this call.
  PostMessage(target, WM_DROPFILES, HandleWord(drop), 0);
  return true;
}

}  // namespace detail

using namespace detail;

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  Window* w = LiveWindow(hwnd);
  if (!w) return;
  if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
  else w->exStyle &= ~WS_EX_ACCEPTFILES;
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR buf, UINT size) {
  GlobalBlock* b = FindBlock(HandleWord(drop), GlobalBlock::Kind::Drop);
  if (!b) return 0;
  // The index 0xFFFF asks for the number of files.
  if (index == 0xFFFF) return static_cast<UINT>(b->files.size());
  if (index >= b->files.size()) return 0;
  const std::string& path = b->files[index];
  // Without a buffer the answer is the path's length, not counting the terminator.
  if (!buf) return static_cast<UINT>(path.size());
  if (size == 0) return 0;
  std::size_t n = std::min<std::size_t>(path.size(), size - 1);
  std::memcpy(buf, path.data(), n);
  buf[n] = '\0';
  return static_cast<UINT>(n);
}

void DragFinish(HDROP drop) {
  // The kind is checked so that a handle to another sort of block isn't freed here.
  if (FindBlock(HandleWord(drop), GlobalBlock::Kind::Drop)) GlobalBlocks().Remove(HandleWord(drop));
}

}  // namespace w16
