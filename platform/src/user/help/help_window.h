// The help engine's window (class "W16Help"): one per program, owned by the
// top-level window that asked for it. It shows a help file's contents (its
// topic titles), a topic's text (wrapped, scrolled by its bar or the keys),
// or the search (a keyword field over the keywords that start with it, each
// with its topic), with Contents, Search and Back buttons above.
#pragma once

#include <string>
#include <vector>

#include "user/help/help_file.h"
#include "w16/types.h"

namespace w16::detail {

inline constexpr char kHelpWindowClass[] = "W16Help";

LRESULT HelpWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

enum class HelpPage { Contents, Topic, Search };

// Where the window opens: a page, with the topic of a topic page or the
// keyword of a search.
struct HelpPlace {
  HelpPage page = HelpPage::Contents;
  int topic = -1;
  std::string keyword;
};

// Shows `file` (read from `path`) at that place in the help window, made for
// `requester`'s top-level window when there is none for it, and activates it;
// 0 when the window cannot be made.
HWND ShowHelp(HWND requester, const std::string& path, HelpFile file, const HelpPlace& place);
// Closes the help window made for `requester`'s top-level window.
void CloseHelp(HWND requester);

// What the help window shows, for the test records: the page, its heading,
// its rows (topic titles, "keyword: title" matches or the text's lines), the
// selected row (-1 on a topic), the first row in view and the keyword.
struct HelpView {
  HWND window{};
  std::string path;
  HelpPage page = HelpPage::Contents;
  std::string heading;
  std::vector<std::string> rows;
  int selection = -1;
  int top = 0;
  int visibleRows = 0;
  std::string keyword;
};
// The help window's view; a null window when there is none.
HelpView CurrentHelpView();

}  // namespace w16::detail
