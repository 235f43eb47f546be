// GetOpenFileName and GetSaveFileName: the chooser window (a name field,
// the list of matching files, the list of directories with the current path,
// and the filter list), or the harness's scripted answers put through the
// same rules.
#include <optional>

#include "commdlg/file_names.h"
#include "commdlg/file_rules.h"
#include "user/controls/listbox.h"
#include "user/controls/modal.h"
#include "w16/gdi.h"

namespace w16 {

namespace detail {

namespace {

constexpr WORD kNameField = 1152;
constexpr WORD kFileList = 1120;
constexpr WORD kDirectoryList = 1121;
constexpr WORD kTypeList = 1136;
constexpr DWORD kComboStyle = CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_GROUP;

// Puts scripted answers through the chooser's rules until one is accepted, one fails or none is
// given. The request is rebuilt on each turn, so it reflects whatever the answer before changed in
// the state.
BOOL Answered(FileChooserState& state, OPENFILENAME& ofn) {
  const DialogAnswers& answers = CurrentDialogAnswers();
  return WithOwnerDisabled(ofn.hwndOwner, [&] {
    // Refused names, directories and filters keep the chooser open for the next answer.
    for (;;) {
      FileRequest request{state.Save(), state.Title(), state.Directory(),
                          state.Proposed().empty() ? state.Pattern() : state.Proposed(), {}};
      for (const FilterPair& type : state.Filters()) request.types.push_back(type.description);
      std::optional<FileAnswer> answer = answers.file(request);
      if (!answer) {
        SetCommDlgError(0);
        return FALSE;
      }
      // Index 0 leaves the filter alone. A new filter is set before Submit, so the path is judged
      // with it in place.
      if (answer->filterIndex) state.SetFilterIndex(answer->filterIndex);
      switch (state.Submit(answer->path, ofn.hwndOwner)) {
        case FileChooserState::Outcome::Accepted: return TRUE;
        // Unlike a missing answer, a failure does not clear the error code.
        case FileChooserState::Outcome::Failed: return FALSE;
        default: break;
      }
    }
  });
}

// Names as listed (decoded for display) with the bytes they stand for.
struct ListedName {
  std::string shown;
  std::string raw;
};

// The result has the same order as the items handed to the list, because the handler uses a
// selection index directly as an index into it.
std::vector<ListedName> Fill(HWND list, const std::vector<std::string>& raws) {
  std::vector<ListedName> listed;
  std::vector<std::string> shown;
  for (const std::string& raw : raws) {
    listed.push_back({DisplayName(raw), raw});
    shown.push_back(listed.back().shown);
  }
  SetListItems(list, std::move(shown));
  return listed;
}

// A typed name that is one of the listed names as shown stands for its bytes.
std::string RawName(const std::string& typed, const std::vector<ListedName>& files,
                    const std::vector<ListedName>& directories) {
  // Files are searched before directories and the first match wins; a name that is not listed goes
  // on as typed.
  for (const auto* list : {&files, &directories}) {
    for (const ListedName& n : *list) {
      if (n.shown == typed) return n.raw;
    }
  }
  return typed;
}

std::string TextOf(HWND h) {
  char buf[1024];
  GetWindowText(h, buf, sizeof buf);
  return buf;
}

BOOL Interactive(FileChooserState& state, OPENFILENAME& ofn) {
  HFONT font = CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
  LPOFNHOOKPROC hook = (ofn.Flags & OFN_ENABLEHOOK) ? ofn.lpfnHook : nullptr;
  HWND box{};
  std::vector<ListedName> files, directories;
  auto refresh = [&] {
    files = Fill(DialogItem(box, kFileList), state.Files());
    directories = Fill(DialogItem(box, kDirectoryList), state.Subdirectories());
    InvalidateRect(box, nullptr, TRUE);
  };
  DialogHandler handler = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // `box` stays null until the controls are built and filled in, so the hook gets no messages
    // during construction. Later a non-zero answer from it becomes the message's result and skips
    // all the handling below, painting included.
    if (hook && !IsNull(box)) {
      if (UINT handled = hook(h, msg, wParam, lParam)) return handled;
    }
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      DrawLabels(dc, font, {{8, 8, "File Name:"}, {8, 160, "List Files of Type:"}, {200, 8, "Directories:"}});
      // The current path; a long one shows its end, which names where the chooser is.
      std::string d = DisplayName(state.Directory());
      SIZE size{};
      std::size_t cut = 0;
      auto shown = [&] { return cut ? "..." + d.substr(cut) : d; };
      // Drops one more character from the front until the text fits 120 pixels, the width of the
      // directory list below it. At least the last character is kept, and an empty path skips the
      // loop.
      while (cut + 1 < d.size()) {
        std::string t = shown();
        GetTextExtentPoint(dc, t.c_str(), static_cast<int>(t.size()), &size);
        if (size.cx <= 120) break;
        ++cut;
      }
      std::string t = shown();
      TextOut(dc, 200, 28, t.c_str(), static_cast<int>(t.size()));
      EndPaint(h, &ps);
      return 0;
    }
    if (msg != WM_COMMAND) return std::nullopt;
    WORD id = wParam;
    WORD code = HIWORD(lParam);
    HWND name = DialogItem(h, kNameField);
    HWND dirs = DialogItem(h, kDirectoryList);
    auto enter = [&](int index) {
      // Without a selection the index is negative and nothing happens. The refresh replaces
      // `directories`, so it must wait until EnterDirectory is done with the name taken from
      // there.
      if (index >= 0 && static_cast<std::size_t>(index) < directories.size() &&
          state.EnterDirectory(directories[static_cast<std::size_t>(index)].raw)) {
        refresh();
      }
    };
    if (id == IDOK && GetFocus() == dirs) {
      enter(ListSelection(dirs));  // Return in the directories opens the one selected
    } else if (id == IDOK) {
      switch (state.Submit(RawName(TextOf(name), files, directories), h)) {
        case FileChooserState::Outcome::Accepted: EndModal(h, IDOK); break;
        case FileChooserState::Outcome::Failed: EndModal(h, IDABORT); break;
        case FileChooserState::Outcome::Refused:
          SetFocus(name);
          // In Win16 the start and end of the selection are packed into lParam; 0 to 0xFFFF covers
          // the whole name, so the next key typed replaces it.
          SendMessage(name, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
          break;
        default:
          // For the remaining outcomes the chooser stays open: the name field goes back to the
          // pattern, and both lists are read again from the state.
          SetWindowText(name, state.Pattern().c_str());
          refresh();
          SetFocus(name);
          SendMessage(name, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      }
    } else if (id == IDCANCEL) {
      EndModal(h, IDCANCEL);
    } else if (id == kFileList && (code == kListSelChange || code == kListDoubleClick)) {
      int sel = ListSelection(DialogItem(h, kFileList));
      if (sel >= 0 && static_cast<std::size_t>(sel) < files.size()) {
        SetWindowText(name, files[static_cast<std::size_t>(sel)].shown.c_str());
      }
      // The name was put in the field just above, so OK finds it there. Posting lets this
      // notification finish before OK is handled.
      if (code == kListDoubleClick) PostMessage(h, WM_COMMAND, IDOK, 0);
    } else if (id == kDirectoryList && code == kListDoubleClick) {
      enter(ListSelection(dirs));
    } else if (id == kTypeList && code == CBN_SELENDOK) {
      int sel = static_cast<int>(SendMessage(DialogItem(h, kTypeList), CB_GETCURSEL, 0, 0));
      // The combo box counts from 0 and the filter index from 1, so the second entry, selection 1,
      // sets filter 2.
      state.SetFilterIndex(sel + 1);
      refresh();
    }
    return 0;
  };
  box = HWND{};
  HWND created = CreateDialogHost(ofn.hwndOwner, state.Title(), {400, 206}, handler);
  if (IsNull(created)) {
    DeleteObject(font);
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  SetDialogFont(created, font);
  std::string initial = state.Proposed().empty() ? state.Pattern() : state.Proposed();
  HWND name = AddControl(created, "EDIT", initial.c_str(), WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                         {8, 24, 190, 46}, kNameField);
  // This limit keeps a typed name well inside the 1024 bytes that TextOf reads.
  SendMessage(name, EM_LIMITTEXT, 255, 0);
  AddControl(created, kListBoxClass, "", WS_TABSTOP | WS_GROUP, {8, 50, 190, 154}, kFileList);
  HWND types = AddControl(created, "COMBOBOX", "", kComboStyle, {8, 176, 190, 260}, kTypeList);
  AddControl(created, kListBoxClass, "", WS_TABSTOP | WS_GROUP, {200, 50, 320, 154}, kDirectoryList);
  AddControl(created, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {330, 24, 391, 52}, IDOK);
  AddControl(created, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {330, 60, 391, 88}, IDCANCEL);
  // Entries are added in filter order, which the conversion between selection and filter index
  // depends on.
  for (const FilterPair& f : state.Filters()) {
    SendMessage(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
  }
  SendMessage(types, CB_SETCURSEL, static_cast<WPARAM>(state.FilterIndex() - 1), 0);
  // From here on the hook is live and refresh can find the lists, so this has to come after the
  // last AddControl and before the first refresh.
  box = created;
  refresh();
  SendMessage(name, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  // The hook gets the name field's handle word in wParam and the caller's structure in lParam; its
  // answer is not used.
  if (hook) hook(box, WM_INITDIALOG, HandleWord(name), reinterpret_cast<LPARAM>(&ofn));
  int result = RunModal(box, ofn.hwndOwner, name);
  DeleteObject(font);
  // IDABORT stands for a failed Submit, and there the error code is left as it is; any other way
  // out without OK counts as Cancel and clears it.
  if (result != IDOK && result != IDABORT) SetCommDlgError(0);
  return result == IDOK ? TRUE : FALSE;
}

// Checks the structure before anything reads it, then builds one state that either the scripted
// answers or the window work on. A null pointer is reported as CDERR_STRUCTSIZE too.
BOOL RunFileChooser(OPENFILENAME* ofn, bool save) {
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  FileChooserState state(*ofn, save);
  DialogKind kind = save ? DialogKind::SaveFile : DialogKind::OpenFile;
  if (CurrentDialogAnswers().file && Scripted(kind)) return Answered(state, *ofn);
  return Interactive(state, *ofn);
}

}  // namespace

}  // namespace detail

BOOL GetOpenFileName(OPENFILENAME* ofn) { return detail::RunFileChooser(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return detail::RunFileChooser(ofn, true); }

}  // namespace w16
