// What the help window shows, for tests of WinHelp and of the program's
// Help menu.
#pragma once

#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::testing {

enum class HelpPage { Contents, Topic, Search };

struct ShownHelp {
  HWND window{};  // 0 when no help window is open
  std::string file;   // the path it was opened with ("" for How to Use Help)
  HelpPage page = HelpPage::Contents;
  std::string heading;            // "Contents", "Search" or the topic's title
  std::vector<std::string> rows;  // topic titles, "keyword: title" matches, or the text's lines
  int selection = -1;             // the selected row; -1 on a topic
  int top = 0;                    // the first row in view
  int visibleRows = 0;
  std::string keyword;  // the search's field
};
ShownHelp ShownHelpWindow();

}  // namespace w16::testing
