// WinHelp: the help engine's commands, on the layer's help window.
#include <cstring>

#include "user/help/help_file.h"
#include "user/help/help_window.h"
#include "user/user_state.h"
#include "w16/controls.h"

namespace w16 {

namespace detail {

namespace {

constexpr char kHelpCaption[] = "Help";

// How to Use Help is the engine's own file, in the help file format.
constexpr char kHowToUseHelp[] = R"(W16HELP 1
.topic How to Use Help
.keys help; how to use help; contents; search; keyword; back; scrolling
The help window shows the topics of a help file. The buttons above choose what it shows:
- Contents lists the topics of the file. Select one with the mouse or the Up and Down keys, and open it with a double click or Enter.
- Search lists the keywords of the topics, each with its topic. Type the first letters of a keyword and the list keeps the keywords that start with them; Backspace takes a letter back. Open the topic of the selected keyword with a double click or Enter.
- Back shows the page before; on a topic Backspace does the same.
A topic's text scrolls with the scroll bar beside it, with Up and Down (a line), Page Up and Page Down (a page), Home and End.
The window closes with its close box or Alt+F4, and when the program that opened it has done with help.
)";

// The file at `path`, or nullopt after a message box that names it and says why.
std::optional<HelpFile> Load(HWND requester, const std::string& path) {
  std::string reason;
  std::optional<HelpFile> file = ReadHelpFile(path, &reason);
  if (!file) {
    std::string text = "Cannot open the help file \"" + path + "\": " + reason + ".";
    MessageBox(TopLevelOf(requester), text.c_str(), kHelpCaption, MB_OK | MB_ICONEXCLAMATION);
  }
  return file;
}

BOOL Show(HWND requester, const std::string& path, std::optional<HelpFile> file, const HelpPlace& place) {
  if (!file) return FALSE;
  return IsNull(ShowHelp(requester, path, std::move(*file), place)) ? FALSE : TRUE;
}

}  // namespace

}  // namespace detail

BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, std::uintptr_t data) {
  using namespace detail;
  const std::string path = file ? file : "";
  switch (command) {
    case HELP_QUIT: CloseHelp(hwnd); return TRUE;
    case HELP_CONTENTS: return Show(hwnd, path, Load(hwnd, path), {HelpPage::Contents, -1, {}});
    case HELP_PARTIALKEY: {
      const char* key = reinterpret_cast<const char*>(data);
      std::string keyword = key ? std::string(key, strnlen(key, kMaxKeywordBytes)) : std::string();
      return Show(hwnd, path, Load(hwnd, path), {HelpPage::Search, -1, std::move(keyword)});
    }
    case HELP_HELPONHELP:
      return Show(hwnd, "", ParseHelpFile(kHowToUseHelp, nullptr), {HelpPage::Topic, 0, {}});
    default: return FALSE;  // the program asks for no other command
  }
}

}  // namespace w16
