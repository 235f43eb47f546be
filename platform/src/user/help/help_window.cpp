/*
 * Shows a help file in a single window with three buttons and three kinds of page: the contents, a
 * keyword search and a topic's text. ShowHelp finds or creates the window and fills its HelpState,
 * which HelpWindowProc attaches at WM_NCCREATE and passes to the paint, mouse and keyboard
 * handlers. What is on view is one Shown value; moving to another page pushes the old value on a
 * stack that Back pops. Layout and rows are not stored but worked out again by LayoutOf and RowsOf
 * for each paint, click and key, so these agree as long as they measure with the same font.
 * CurrentHelpView reports the same rows as data.
 */
#include "user/help/help_window.h"

#include <algorithm>
#include <cctype>

#include "user/controls/control_classes.h"
#include "user/controls/list_view.h"

namespace w16::detail {

namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 8;
// The heading sits below the row of buttons: 8 + 24 + 8 puts it at 40.
constexpr int kHeadingTop = kMargin + kButtonHeight + kMargin;
constexpr int kHeadingHeight = 18;
constexpr int kFieldHeight = 22;
constexpr int kFieldLabelWidth = 64;
constexpr int kTextPad = 4;        // between a frame and its text
constexpr int kBulletIndent = 14;  // a bulleted paragraph's text after its bullet
// The size of the inside; ShowHelp adds the frame and caption around it.
constexpr SIZE kClientSize{480, 360};
// A negative height asks CreateFont for the height of the characters rather than of the whole
// cell.
constexpr int kBodyFontHeight = -11;
constexpr int kRegularWeight = 400;
constexpr DWORD kHelpStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr char kBullet[] = "\x95";  // the code page's bullet
constexpr char kKeywordMark[] = ": ";

// The values index both kButtonTexts and Layout::buttons, and their order is the order from left
// to right.
enum Button { kContentsButton, kSearchButton, kBackButton, kButtonCount };
constexpr const char* kButtonTexts[kButtonCount] = {"Contents", "Search", "Back"};

// One page as the user left it, complete enough that Back can restore the selection, the scroll
// position and the typed keyword by copying it.
struct Shown {
  HelpPage page = HelpPage::Contents;
  int topic = -1;
  int selection = -1;  // the contents' and the search's selected row
  int top = 0;         // the first row in view
  std::string keyword;
};

// Owned by the window through its control member. `now` holds a topic number into `file`, so the
// two have to be changed together.
struct HelpState : ControlState {
  HWND requester{};  // the top-level window it was made for
  std::string path;
  HelpFile file;
  Shown now;
  std::vector<Shown> back;  // the pages before, the last one on top
  HFONT bodyFont{};
};

// One row of the search. A keyword given by two topics makes two of these.
struct Match {
  std::string key;
  int topic;
};

// A line of a topic's text: a bullet starts its paragraph's first line.
struct TextLine {
  int indent = 0;
  bool bullet = false;
  std::string text;
};

struct Layout {
  RECT buttons[kButtonCount];
  RECT heading;
  RECT field;  // empty but on the search
  RECT area;   // the list or the text
};

std::string Lower(std::string s) {
  // tolower is defined for unsigned char values, so a byte above 0x7F must not arrive as a
  // negative number.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The keywords that start with `typed` (whatever the case), with their topics,
// in the order of the keywords.
std::vector<Match> Matches(const HelpFile& file, const std::string& typed) {
  const std::string prefix = Lower(typed);
  std::vector<Match> found;
  for (std::size_t t = 0; t < file.topics.size(); ++t) {
    for (const std::string& key : file.topics[t].keywords) {
      // An empty prefix matches every keyword, so a search with nothing typed lists them all. A
      // keyword shorter than the prefix does not match.
      if (Lower(key).compare(0, prefix.size(), prefix) == 0) found.push_back({key, static_cast<int>(t)});
    }
  }
  auto order = [](const Match& a, const Match& b) {
    std::string la = Lower(a.key), lb = Lower(b.key);
    return la != lb ? la < lb : a.topic < b.topic;
  };
  // unique compares neighbours only, so the sort has to bring equal entries together first. Being
  // stable, it keeps the spelling that came first in the file: "Print" and then "print" in one
  // topic leave a single row, "Print".
  std::stable_sort(found.begin(), found.end(), order);
  found.erase(std::unique(found.begin(), found.end(),
                          [](const Match& a, const Match& b) { return Lower(a.key) == Lower(b.key) && a.topic == b.topic; }),
              found.end());
  return found;
}

int TextWidth(HDC dc, const std::string& s) {
  SIZE size{};
  GetTextExtentPoint(dc, s.c_str(), static_cast<int>(s.size()), &size);
  return size.cx;
}

// The text broken at blanks into lines of at most `width` pixels; a word
// wider than that is broken where it reaches the edge.
std::vector<std::string> Wrap(HDC dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    // Without another blank find gives npos, and the minimum turns that into the end of the text.
    std::size_t end = std::min(text.find(' ', at), text.size());
    std::string word = text.substr(at, end - at);
    at = end + 1;
    // Blanks in a row give empty words; skipping them joins the words with one blank.
    if (word.empty()) continue;
    std::string joined = line.empty() ? word : line + ' ' + word;
    if (TextWidth(dc, joined) <= width) {
      line = std::move(joined);
      continue;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    // A moved-from string has no promised content, so it is emptied before it is used again.
    line.clear();
    // A word of one character is accepted whatever its width, and each piece takes at least one
    // character. The loop therefore ends even when the width is smaller than a letter.
    while (word.size() > 1 && TextWidth(dc, word) > width) {
      std::size_t fit = 1;
      while (fit < word.size() && TextWidth(dc, word.substr(0, fit + 1)) <= width) ++fit;
      // With letters 10 pixels wide and a width of 50, a word of 12 letters gives two pieces of 5
      // and leaves 2.
      lines.push_back(word.substr(0, fit));
      word.erase(0, fit);
    }
    // The remainder opens the next line, so that following words can still join it.
    line = std::move(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Measured from the present client area on each call. At 480 by 360 the right edge is 472 and the
// heading runs from 40 to 58; the area starts at 62, or on the search at 88, below a field from 62
// to 84.
Layout LayoutOf(HWND h, HelpPage page) {
  RECT c{};
  GetClientRect(h, &c);
  Layout l{};
  for (int b = 0; b < kButtonCount; ++b) {
    int x = kMargin + b * (kButtonWidth + kButtonGap);
    l.buttons[b] = {x, kMargin, x + kButtonWidth, kMargin + kButtonHeight};
  }
  int right = std::max(c.right - kMargin, 2 * kMargin);
  l.heading = {kMargin, kHeadingTop, right, kHeadingTop + kHeadingHeight};
  int y = l.heading.bottom + kTextPad;
  if (page == HelpPage::Search) {
    l.field = {kMargin + kFieldLabelWidth, y, right, y + kFieldHeight};
    y = l.field.bottom + kTextPad;
  }
  // In a very small window the area keeps the height of a heading, so that it does not turn inside
  // out.
  l.area = {kMargin, y, right, std::max(c.bottom - kMargin, y + kHeadingHeight)};
  return l;
}

// At least 1, because RowsIn divides by it.
int RowHeight(HDC dc) { return std::max(1, TextHeight(dc)); }

// The rows the area holds.
int RowsIn(const RECT& area, int rowHeight) { return std::max(1, (area.bottom - area.top - 2) / rowHeight); }

std::vector<TextLine> TopicLines(HDC dc, const HelpTopic& topic, int width) {
  std::vector<TextLine> lines;
  for (std::size_t p = 0; p < topic.paragraphs.size(); ++p) {
    const HelpParagraph& paragraph = topic.paragraphs[p];
    // An empty line parts the paragraphs; it counts as a row when the page scrolls.
    if (p > 0) lines.push_back({});
    int indent = paragraph.bullet ? kBulletIndent : 0;
    bool first = true;
    // The indent comes off the width before wrapping, so that bulleted lines end at the same edge
    // as plain ones. The bullet goes to the first wrapped line, and the rest keep just the indent.
    for (std::string& text : Wrap(dc, paragraph.text, std::max(1, width - indent))) {
      lines.push_back({indent, paragraph.bullet && first, std::move(text)});
      first = false;
    }
  }
  return lines;
}

// The rows of the page as text, and the topic's lines with their indents.
struct Rows {
  std::vector<std::string> texts;
  std::vector<TextLine> lines;  // on a topic page
  std::vector<Match> matches;   // on the search
};

// The DC must hold the body font, since the width of the words decides how many rows a topic has.
// Row i of `texts` belongs to topic i on the contents, to matches[i] on the search and to lines[i]
// on a topic page.
Rows RowsOf(HDC dc, const HelpState& s, const Layout& l) {
  Rows rows;
  switch (s.now.page) {
    case HelpPage::Contents:
      for (const HelpTopic& t : s.file.topics) rows.texts.push_back(t.title);
      break;
    case HelpPage::Search:
      rows.matches = Matches(s.file, s.now.keyword);
      for (const Match& m : rows.matches)
        rows.texts.push_back(m.key + kKeywordMark + s.file.topics[static_cast<std::size_t>(m.topic)].title);
      break;
    case HelpPage::Topic: {
      // The width leaves room for the scroll bar, so that the lines do not
      // change when it comes.
      int width = l.area.right - l.area.left - 2 - GetSystemMetrics(SM_CXVSCROLL) - 2 * kTextPad;
      rows.lines = TopicLines(dc, s.file.topics[static_cast<std::size_t>(s.now.topic)], width);
      // These texts carry the bullet as a character for CurrentHelpView; Paint draws from `lines`
      // instead and places the bullet itself.
      for (const TextLine& line : rows.lines) rows.texts.push_back((line.bullet ? std::string(kBullet) + " " : "") + line.text);
      break;
    }
  }
  return rows;
}

std::string Heading(const HelpState& s) {
  switch (s.now.page) {
    case HelpPage::Contents: return "Contents";
    case HelpPage::Search: return "Search";
    case HelpPage::Topic: return s.file.topics[static_cast<std::size_t>(s.now.topic)].title;
  }
  return {};
}

HelpState* StateOfHelp(HWND h) { return StateOf<HelpState>(h); }

// A DC of the window with the body font, released on scope exit.
class BodyDC {
 public:
  // The member order matters: dc_ is obtained after h_ is set, and the destructor needs both to
  // release it.
  BodyDC(HWND h, const HelpState& s) : h_(h), dc_(GetDC(h)) {
    // If the body font could not be created, the system font stands in. Paint makes the same
    // choice, so rows measured here match those drawn.
    SelectObject(dc_, IsNull(s.bodyFont) ? HFONT{HandleWord(GetStockObject(SYSTEM_FONT))} : s.bodyFont);
  }
  ~BodyDC() { ReleaseDC(h_, dc_); }
  // A copy would release the same DC a second time.
  BodyDC(const BodyDC&) = delete;
  BodyDC& operator=(const BodyDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND h_;
  HDC dc_;
};

// The old page is saved with its selection and scroll position before it is replaced. Callers
// leave out the call when the button's page is already showing, so that Back does not lead to the
// same page.
void Go(HWND h, HelpState& s, Shown next) {
  s.back.push_back(s.now);
  s.now = std::move(next);
  InvalidateRect(h, nullptr, TRUE);
}

// Each change of the keyword comes through here and starts at the top of the new matches, with the
// first selected, or -1 when nothing matches.
Shown SearchFor(const HelpFile& file, std::string keyword) {
  if (keyword.size() > kMaxKeywordBytes) keyword.resize(kMaxKeywordBytes);
  int selection = Matches(file, keyword).empty() ? -1 : 0;
  return {HelpPage::Search, -1, selection, 0, std::move(keyword)};
}

Shown Opened(const HelpFile& file, const HelpPlace& place) {
  switch (place.page) {
    case HelpPage::Contents: return {HelpPage::Contents, -1, 0, 0, {}};
    case HelpPage::Search: return SearchFor(file, place.keyword);
    case HelpPage::Topic: {
      // A topic number outside the file goes to the nearest one: in a file of 5 topics, 9 gives 4
      // and -1 gives 0. The file must hold at least one topic, or the bounds would be reversed.
      int topic = std::clamp(place.topic, 0, static_cast<int>(file.topics.size()) - 1);
      return {HelpPage::Topic, topic, -1, 0, {}};
    }
  }
  return {};
}

void OpenSelected(HWND h, HelpState& s, const Rows& rows) {
  int sel = s.now.selection;
  // Covers an empty search, where the selection is -1 and there is no row to open.
  if (sel < 0 || sel >= static_cast<int>(rows.texts.size())) return;
  // On the search the row leads to its match's topic; on the contents the row number is the topic
  // number.
  int topic = s.now.page == HelpPage::Search ? rows.matches[static_cast<std::size_t>(sel)].topic : sel;
  Go(h, s, {HelpPage::Topic, topic, -1, 0, {}});
}

void Press(HWND h, HelpState& s, Button b) {
  switch (b) {
    case kContentsButton:
      // Coming from a topic, its row is selected in the contents. The search has no topic, so its
      // -1 becomes row 0.
      if (s.now.page != HelpPage::Contents) Go(h, s, {HelpPage::Contents, -1, std::max(0, s.now.topic), 0, {}});
      break;
    case kSearchButton:
      if (s.now.page != HelpPage::Search) Go(h, s, SearchFor(s.file, {}));
      break;
    case kBackButton:
      if (s.back.empty()) break;
      // Going back does not save the page being left, so there is no way forward again. The value
      // is moved out before pop_back destroys its slot.
      s.now = std::move(s.back.back());
      s.back.pop_back();
      InvalidateRect(h, nullptr, TRUE);
      break;
    default: break;
  }
}

void OnMouse(HWND h, HelpState& s, POINT p, bool doubleClick) {
  // The page decides the layout, as the search's field pushes the area down. Buttons are tested
  // first, then the scroll bar, then the rows.
  Layout l = LayoutOf(h, s.now.page);
  for (int b = 0; b < kButtonCount; ++b) {
    if (PtInRect(&l.buttons[b], p)) {
      Press(h, s, static_cast<Button>(b));
      return;
    }
  }
  if (!PtInRect(&l.area, p)) return;
  BodyDC dc(h, s);
  Rows rows = RowsOf(dc.get(), s, l);
  int height = RowHeight(dc.get());
  int visible = RowsIn(l.area, height);
  int count = static_cast<int>(rows.texts.size());
  ListGeometry g = ListLayout(l.area, height, count > visible);
  if (PtInRect(&g.bar, p)) {
    s.now.top = ListScrolled(g, s.now.top, count, visible, p);
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  if (s.now.page == HelpPage::Topic) return;
  int item = ListItemAt(g, s.now.top, count, p);
  if (item < 0) return;
  // A double click selects its row before opening it, so OpenSelected works on the row under the
  // pointer.
  s.now.selection = item;
  InvalidateRect(h, nullptr, FALSE);
  if (doubleClick) OpenSelected(h, s, rows);
}

void OnKey(HWND h, HelpState& s, WPARAM key) {
  Layout l = LayoutOf(h, s.now.page);
  BodyDC dc(h, s);
  Rows rows = RowsOf(dc.get(), s, l);
  int visible = RowsIn(l.area, RowHeight(dc.get()));
  int count = static_cast<int>(rows.texts.size());
  // The last useful first row: 30 rows with 12 in view give 18, and 5 rows with 12 in view give 0.
  int last = std::max(0, count - visible);
  // A topic page has no selection, so here the keys scroll the text; on the two lists below they
  // move the selection, and the view follows it.
  if (s.now.page == HelpPage::Topic) {
    int top = s.now.top;
    switch (key) {
      case VK_UP: --top; break;
      case VK_DOWN: ++top; break;
      case VK_PRIOR: top -= visible; break;
      case VK_NEXT: top += visible; break;
      case VK_HOME: top = 0; break;
      case VK_END: top = last; break;
      case VK_BACK: Press(h, s, kBackButton); return;
      default: return;
    }
    // The cases above may step past either end; this one clamp brings them back.
    s.now.top = std::clamp(top, 0, last);
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  int sel = s.now.selection;
  switch (key) {
    case VK_UP: --sel; break;
    case VK_DOWN: ++sel; break;
    case VK_PRIOR: sel -= visible; break;
    case VK_NEXT: sel += visible; break;
    case VK_HOME: sel = 0; break;
    case VK_END: sel = count - 1; break;
    case VK_RETURN: OpenSelected(h, s, rows); return;
    // Backspace means Back on the contents, but on the search it takes off the last letter. With
    // nothing typed it does nothing there.
    case VK_BACK:
      if (s.now.page == HelpPage::Contents) {
        Press(h, s, kBackButton);
      } else if (!s.now.keyword.empty()) {
        s.now = SearchFor(s.file, s.now.keyword.substr(0, s.now.keyword.size() - 1));
        InvalidateRect(h, nullptr, FALSE);
      }
      return;
    default: return;
  }
  // With no rows the upper bound below would be -1, under the lower one, which std::clamp does not
  // allow.
  if (count == 0) return;
  s.now.selection = std::clamp(sel, 0, count - 1);
  // The first row is worked out from the new selection, so the selection has to be stored first.
  s.now.top = ListTopFor(s.now.selection, s.now.top, count, visible);
  InvalidateRect(h, nullptr, FALSE);
}

void OnChar(HWND h, HelpState& s, WPARAM c) {
  constexpr WPARAM kFirstPrintable = 0x20;  // below it the code page has no characters
  constexpr WPARAM kLastByte = 0xFF;
  // The lower bound also drops the control characters that Backspace and Enter send as WM_CHAR;
  // their key presses are handled in OnKey.
  if (s.now.page != HelpPage::Search || c < kFirstPrintable || c > kLastByte) return;
  // Further letters are ignored at 64 bytes, the longest keyword the parser takes, so a longer
  // entry could match nothing.
  if (s.now.keyword.size() >= kMaxKeywordBytes) return;
  s.now = SearchFor(s.file, s.now.keyword + static_cast<char>(c));
  InvalidateRect(h, nullptr, FALSE);
}

// A disabled button differs in its text colour alone. Back is drawn so when its stack is empty,
// the same condition under which Press ignores it.
void DrawButton(HDC dc, const RECT& r, const char* text, bool enabled) {
  DrawRaisedBox(dc, r);
  FrameSolid(dc, r, GetSysColor(COLOR_WINDOWFRAME));
  SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  RECT t = r;
  DrawText(dc, text, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void Paint(HWND h, HelpState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  if (IsNull(dc)) {
    // BeginPaint is paired with EndPaint even when it gives no DC.
    EndPaint(h, &ps);
    return;
  }
  Layout l = LayoutOf(h, s.now.page);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, HFONT{HandleWord(GetStockObject(SYSTEM_FONT))});
  for (int b = 0; b < kButtonCount; ++b) DrawButton(dc, l.buttons[b], kButtonTexts[b], b != kBackButton || !s.back.empty());
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  std::string heading = Heading(s);
  RECT hr = l.heading;
  DrawText(dc, heading.c_str(), static_cast<int>(heading.size()), &hr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);

  // The buttons and the heading use the system font. The body font has to be selected before
  // RowsOf and RowHeight measure, or the lines would break at other places than the mouse and
  // keyboard code expects.
  SelectObject(dc, IsNull(s.bodyFont) ? HFONT{HandleWord(GetStockObject(SYSTEM_FONT))} : s.bodyFont);
  if (s.now.page == HelpPage::Search) {
    constexpr char kLabel[] = "Keyword:";
    RECT label{kMargin, l.field.top, l.field.left, l.field.bottom};
    DrawText(dc, kLabel, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    FillSolid(dc, l.field, GetSysColor(COLOR_WINDOW));
    FrameSolid(dc, l.field, GetSysColor(COLOR_WINDOWFRAME));
    RECT text{l.field.left + kTextPad, l.field.top, l.field.right - kTextPad, l.field.bottom};
    DrawText(dc, s.now.keyword.c_str(), static_cast<int>(s.now.keyword.size()), &text,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Where the next letter goes: the field has the keyboard whenever the search shows.
    int x = std::min(text.left + TextWidth(dc, s.now.keyword), text.right - 1);
    // A keyword wider than the field keeps the mark at the field's inner right edge instead of
    // running past it.
    FillSolid(dc, {x, l.field.top + kTextPad, x + 1, l.field.bottom - kTextPad}, GetSysColor(COLOR_WINDOWTEXT));
  }

  Rows rows = RowsOf(dc, s, l);
  int height = RowHeight(dc);
  int visible = RowsIn(l.area, height);
  int count = static_cast<int>(rows.texts.size());
  // The bar is asked for when the rows do not fit: with 12 in view, 12 rows need none and 13 do.
  ListGeometry g = ListLayout(l.area, height, count > visible);
  // For a topic the list view gets as many empty strings as there are lines, so that it knows the
  // true number of rows for its bar while drawing no text of its own.
  if (s.now.page != HelpPage::Topic) {
    PaintListView(dc, l.area, g, rows.texts, s.now.top, visible, s.now.selection, true);
  } else {
    // The list view draws the frame, the ground and the bar; the lines go on top.
    PaintListView(dc, l.area, g, std::vector<std::string>(rows.texts.size()), s.now.top, visible, -1, false);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    for (int i = s.now.top; i < count && i < s.now.top + visible; ++i) {
      const TextLine& line = rows.lines[static_cast<std::size_t>(i)];
      int x = g.items.left + kTextPad;
      int y = g.items.top + (i - s.now.top) * height;
      // The bullet stands at the left edge and the text 14 pixels further in. Wrapped lines of the
      // same paragraph have that indent but no bullet, so they align under the text.
      if (line.bullet) TextOut(dc, x, y, kBullet, 1);
      TextOut(dc, x + line.indent, y, line.text.c_str(), static_cast<int>(line.text.size()));
    }
  }
  EndPaint(h, &ps);
}

// Matches on the top-level window stored by ShowHelp, so callers pass their requester through
// TopLevelOf first.
HWND HelpWindowFor(HWND requester) {
  for (HWND top : User().topLevel) {
    HelpState* s = StateOfHelp(top);
    if (s && s->requester == requester) return top;
  }
  return HWND{};
}

std::string Caption(const std::string& path) {
  // An empty path stands for the help on using help, which has no file name to show.
  if (path.empty()) return "How to Use Help";
  std::size_t slash = path.find_last_of('/');
  // "/docs/notes.hlp" gives "Help - notes.hlp"; a path without a slash is shown whole.
  return "Help - " + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

LRESULT HelpWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = LiveWindow(h);
  if (!w) return 0;
  // The state is attached before the other messages are handled, because the cases below use it. A
  // message that comes earlier finds none and goes to DefWindowProc.
  if (msg == WM_NCCREATE) w->control = std::make_unique<HelpState>();
  auto* s = dynamic_cast<HelpState*>(w->control.get());
  if (!s) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      s->bodyFont = CreateFont(kBodyFontHeight, 0, 0, 0, kRegularWeight, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
      return 0;
    case WM_DESTROY:
      if (!IsNull(s->bodyFont)) DeleteObject(s->bodyFont);
      // Cleared after the deletion, so that later drawing falls back to the system font instead of
      // using a deleted handle.
      s->bodyFont = HFONT{};
      return 0;
    case WM_PAINT: Paint(h, *s); return 0;
    // A new width can break the text at other places, so the whole client area is drawn again.
    case WM_SIZE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN,
    // so both go to OnMouse; two quick clicks on a button press it twice.
    case WM_LBUTTONDBLCLK: OnMouse(h, *s, MAKEPOINT(lParam), msg == WM_LBUTTONDBLCLK); return 0;
    case WM_KEYDOWN: OnKey(h, *s, wParam); return 0;
    case WM_CHAR: OnChar(h, *s, wParam); return 0;
    default: return DefWindowProc(h, msg, wParam, lParam);
  }
}

HWND ShowHelp(HWND requester, const std::string& path, HelpFile file, const HelpPlace& place) {
  // The help belongs to the top-level window, so requests from different children of one window
  // share it.
  HWND owner = TopLevelOf(requester);
  HWND h = HelpWindowFor(owner);
  // One help window: one made for another window gives way.
  for (HWND top : std::vector<HWND>(User().topLevel)) {
    // The loop walks a copy of the list, since destroying a window takes it out of the original.
    if (top != h && StateOfHelp(top)) DestroyWindow(top);
  }
  if (IsNull(h)) {
    RECT in = NonClientInsets(kHelpStyle, 0);
    int cx = kClientSize.cx + in.left + in.right;
    int cy = kClientSize.cy + in.top + in.bottom;
    // Centred on the screen; a window larger than the screen starts at 0, which keeps its caption
    // and system-menu box in reach.
    h = CreateWindowEx(0, kHelpWindowClass, Caption(path).c_str(), kHelpStyle, std::max(0, (ScreenWidth() - cx) / 2),
                       std::max(0, (ScreenHeight() - cy) / 2), cx, cy, owner, HMENU{}, HINSTANCE{}, nullptr);
    if (IsNull(h)) return h;
  }
  HelpState* s = StateOfHelp(h);
  if (!s) return HWND{};
  s->requester = owner;
  // Another file starts afresh: Back leads only through pages of this one.
  if (s->path != path || s->file.topics.empty()) {
    s->back.clear();
    s->now = Opened(file, place);
  } else {
    // For the same file the page on view is kept, so that Back returns to it from the new place.
    s->back.push_back(s->now);
    s->now = Opened(file, place);
  }
  s->path = path;
  // Moved last: Opened above still reads `file`, and the test before it needed the old path and
  // the old topics.
  s->file = std::move(file);
  SetWindowText(h, Caption(path).c_str());
  InvalidateRect(h, nullptr, TRUE);
  ShowWindow(h, SW_SHOW);
  BringWindowToTop(h);
  SetActiveWindow(h);
  SetFocus(h);
  return h;
}

void CloseHelp(HWND requester) {
  // Finds just the window made for this requester; help that has since been taken over by another
  // window stays open.
  HWND h = HelpWindowFor(TopLevelOf(requester));
  if (!IsNull(h)) DestroyWindow(h);
}

HelpView CurrentHelpView() {
  HelpView view;
  for (HWND top : User().topLevel) {
    HelpState* s = StateOfHelp(top);
    // A window whose file is not loaded yet is passed over, because Heading and RowsOf index into
    // its topics.
    if (!s || s->file.topics.empty()) continue;
    view.window = top;
    view.path = s->path;
    view.page = s->now.page;
    view.heading = Heading(*s);
    Layout l = LayoutOf(top, s->now.page);
    // The rows depend on the font, so they are measured with the one that Paint uses, and the
    // reported rows are those on the screen.
    BodyDC dc(top, *s);
    view.rows = RowsOf(dc.get(), *s, l).texts;
    view.selection = s->now.selection;
    view.top = s->now.top;
    view.visibleRows = RowsIn(l.area, RowHeight(dc.get()));
    view.keyword = s->now.keyword;
    break;
  }
  // Without a help window the view goes back with its default values.
  return view;
}

}  // namespace w16::detail
