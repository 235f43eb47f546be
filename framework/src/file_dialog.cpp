/*
 * Runs the system's Save or Open chooser for a File and stores the chosen path in its directory,
 * base name and letters. RunFileDialog first decides from the access mode and the settled state of
 * the name whether to ask at all. The texts the chooser needs are then built in local buffers, and
 * TakeChosenPath splits the answer. For opening, a hook centres the chooser on the screen. The
 * file itself is not opened here; a result of 0 tells the caller to go on, 1 to stop.
 */
#include "framework/file_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/drawing.h"
#include "framework/message_loop.h"
#include "framework/screen_services.h"
#include "framework/show_alert.h"
#include "w16/commdlg.h"
#include "w16/controls.h"
#include "w16/user.h"

namespace qc {

namespace {

// Room for a full path of the system, and for the name alone.
constexpr std::size_t kPathBuffer = 4096;
constexpr std::size_t kTitleBuffer = 4096;
constexpr w16::DWORD kSaveFlags =
    w16::OFN_OVERWRITEPROMPT | w16::OFN_PATHMUSTEXIST | w16::OFN_FILEMUSTEXIST | w16::OFN_NOREADONLYRETURN;
// OFN_ENABLEHOOK makes the chooser call lpfnHook, so RunFileDialog must set it whenever these
// flags are used.
constexpr w16::DWORD kOpenFlags = w16::OFN_PATHMUSTEXIST | w16::OFN_FILEMUSTEXIST | w16::OFN_ENABLEHOOK;
constexpr int kDefaultCursor = 0;

// The chooser's filter: "|" ends each text, the whole ends with two zeros.
std::vector<char> ChooserFilter(const std::string& filters) {
  std::vector<char> filter(filters.begin(), filters.end());
  std::replace(filter.begin(), filter.end(), '|', '\0');
  filter.push_back('\0');
  filter.push_back('\0');
  return filter;
}

// Copies as much of the text as the buffer holds, always terminated.
void CopyInto(std::vector<char>& buffer, const std::string& text) {
  const std::size_t length = std::min(text.size(), buffer.size() - 1);
  std::memcpy(buffer.data(), text.data(), length);
  buffer[length] = '\0';
}

// Stands in the name field when there is no name to propose: the extension "TXT" gives "*.TXT".
std::string Pattern(const File& file) { return file.extension.empty() ? "*.*" : "*." + file.extension; }

// The chosen path into the file's parts.
void TakeChosenPath(File& file, const std::string& path, std::size_t nameOffset, std::size_t extensionOffset) {
  // Keeps substr from throwing when the offset lies beyond the path.
  nameOffset = std::min(nameOffset, path.size());
  file.directory = path.substr(0, nameOffset);
  file.flags |= kFileHasBaseName;
  // The extension offset points behind the dot. In "/docs/report.txt" the name starts at 6 and the
  // extension at 13, so the base name has 13 - 1 - 6 = 6 characters. An offset of 0, or one at the
  // end of the path, means no letters.
  if (extensionOffset > nameOffset && path.size() > extensionOffset) {
    file.flags |= kFileHasLetters;
    file.baseName = path.substr(nameOffset, extensionOffset - 1 - nameOffset);
    file.typeLetters = path.substr(extensionOffset);
  } else {
    file.baseName = path.substr(nameOffset);
    file.typeLetters.clear();
    file.flags &= static_cast<std::uint16_t>(~kFileHasLetters);
  }
}

}  // namespace

std::int16_t RunFileDialog(File& file) {
  if (file.open != 0) {
    ShowAlert("File problem! File already open!");
    return 1;
  }
  if ((file.flags & kFileHasLetters) != 0) file.title = file.baseName + "." + file.typeLetters;
  // A name that is not settled cannot be used unasked, so plain Save and Open turn into the
  // variants that show the chooser. The change stays in the file's access mode.
  if (file.nameSettled == 0) {
    if (file.accessMode == kAccessSave) file.accessMode = kAccessSaveAs;
    if (file.accessMode == kAccessOpen) file.accessMode = kAccessOpenAsk;
  }
  const std::int16_t mode = file.accessMode;
  const bool save = mode == kAccessSaveAs || mode == 3;
  const bool open = mode == kAccessOpenAsk;
  if (save || open) {
    SetCursorShape(kDefaultCursor);
    // Saving offers the first filter text alone, opening the whole list. The max matters because a
    // negative length, cast to size_t, would become huge and select everything.
    const std::string filters =
        save ? file.filterList.substr(0, static_cast<std::size_t>(std::max<std::int16_t>(file.firstFilterLength, 0)))
             : file.filterList;
    std::vector<char> filter = ChooserFilter(filters);
    std::vector<char> path(kPathBuffer);
    CopyInto(path, save && (file.flags & kFileHasBaseName) != 0 ? FileFormatName(file) : Pattern(file));
    std::vector<char> name(kTitleBuffer);
    CopyInto(name, file.title);
    w16::OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = CurrentFrameWindow();
    // The structure only points into the local buffers and the file's strings, so these must stay
    // alive and unchanged until the chooser returns.
    ofn.lpstrFilter = filters.empty() ? nullptr : filter.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<w16::DWORD>(path.size());
    ofn.lpstrFileTitle = name.data();
    ofn.nMaxFileTitle = static_cast<w16::DWORD>(name.size());
    ofn.lpstrInitialDir = file.directory.empty() ? nullptr : file.directory.c_str();
    ofn.lpstrTitle = file.dialogTitle.empty() ? nullptr : file.dialogTitle.c_str();
    ofn.lpstrDefExt = file.extension.empty() ? nullptr : file.extension.c_str();
    ofn.Flags = save ? kSaveFlags : kOpenFlags;
    // The dialog flag lets the Open chooser take a name that does not exist
    // yet: the caller makes the file.
    if (open && file.dialogFlag != 0) ofn.Flags &= ~w16::OFN_FILEMUSTEXIST;
    if (open) ofn.lpfnHook = OFPOSITIONHOOKPROC;
    // The lambda limits the modal scope to the chooser call; it has ended before the answer is
    // looked at.
    const bool chosen = [&] {
      const ModalLoopScope modal;
      return save ? w16::GetSaveFileName(&ofn) != 0 : w16::GetOpenFileName(&ofn) != 0;
    }();
    // Cleared before the test for a cancelled chooser, so the flag serves one Open chooser
    // whichever way it ends.
    if (open) file.dialogFlag = 0;
    if (!chosen) return 1;
    // Guarantees an end to the text before the buffer is read as a C string.
    path.back() = '\0';
    TakeChosenPath(file, path.data(), ofn.nFileOffset, ofn.nFileExtension);
    // Saving ends here: the untitled mark and the type code below are left alone.
    if (save) return 0;
    file.untitled = 0;
  } else if (mode != kAccessOpen && mode != kAccessNamed && mode != 9 && mode != kAccessReference) {
    return 0;
  }
  // Reached by an Open choice and by the modes that already have a name. A type code that is
  // already set is kept.
  if ((file.flags & kFileHasLetters) != 0 && file.typeCode == 0) file.typeCode = TypeCodeOfLetters(file.typeLetters);
  return 0;
}

// Acts once, when the dialog is set up, and returns 0 for each message so that the chooser goes on
// with its own handling.
w16::UINT OFPOSITIONHOOKPROC(w16::HWND dialog, w16::UINT message, w16::WPARAM, w16::LPARAM) {
  if (message != w16::WM_INITDIALOG) return 0;
  w16::RECT window{};
  w16::GetWindowRect(dialog, &window);
  ScreenRect screen{};
  GetScreenRect(&screen);
  // Arithmetic halving: a chooser wider than the screen starts left of it.
  const int x = ((screen.right - screen.left) - (window.right - window.left)) >> 1;
  // On a screen 768 high, a chooser 400 high starts at 184.
  const int y = ((screen.bottom - screen.top) - (window.bottom - window.top)) >> 1;
  // SWP_NOSIZE makes the two zeros for width and height count for nothing.
  w16::SetWindowPos(dialog, w16::HWND_TOP, x, y, 0, 0, w16::SWP_NOSIZE);
  return 0;
}

}  // namespace qc
