// PrintDlg: the print and print setup dialogs on the layer's printer list,
// the DEVMODE and DEVNAMES blocks that keep the choice between calls, and
// the printer DC of the choice.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "commdlg/file_rules.h"
#include "print/printers.h"
#include "print/printing.h"
#include "user/controls/modal.h"
#include "w16/gdi.h"
#include "w16/kernel.h"

namespace w16 {

namespace detail {

namespace {

// What the dialogs change.
struct PrintChoice {
  // Must not be empty once a dialog runs, since `printer` indexes it unchecked; PrintDlg returns
  // early on an empty list.
  std::vector<PrinterDestination> printers;
  std::size_t printer = 0;
  PrinterSettings settings;
};

// The printer of the DEVNAMES block, else the default.
std::size_t InitialPrinter(const std::vector<PrinterDestination>& printers, HGLOBAL devNames) {
  if (auto* dn = static_cast<const DEVNAMES*>(GlobalLock(devNames))) {
    DWORD size = GlobalSize(devNames);
    // The list's size stands for "not found", so a saved printer that is no longer listed falls
    // through to the default.
    std::size_t found = printers.size();
    // The offset comes from the caller's block: one beyond the block is ignored, and the name is
    // read no further than the block's end.
    if (dn->wDeviceOffset < size) {
      std::string device(reinterpret_cast<const char*>(dn) + dn->wDeviceOffset,
                         strnlen(reinterpret_cast<const char*>(dn) + dn->wDeviceOffset, size - dn->wDeviceOffset));
      for (std::size_t i = 0; i < printers.size(); ++i) {
        if (printers[i].device == device) found = i;
      }
    }
    GlobalUnlock(devNames);
    if (found < printers.size()) return found;
  }
  for (std::size_t i = 0; i < printers.size(); ++i) {
    if (printers[i].isDefault) return i;
  }
  // With no printer marked as default, the first one is taken.
  return 0;
}

// Starts from the printer's own settings and lays the caller's DEVMODE over them. The block's size
// is checked before dmSize is read, and a DEVMODE of another size is ignored.
PrinterSettings InitialSettings(const PrinterDestination& printer, HGLOBAL devMode) {
  PrinterSettings s = printer.settings;
  if (auto* dm = static_cast<const DEVMODE*>(GlobalLock(devMode))) {
    if (GlobalSize(devMode) >= sizeof(DEVMODE) && dm->dmSize == sizeof(DEVMODE)) s = Apply(s, *dm);
    GlobalUnlock(devMode);
  }
  return s;
}

// A block of at least `size` bytes: the old one when it is big enough.
HGLOBAL BlockOf(HGLOBAL old, DWORD size) {
  // The old handle may be freed here, so the caller must go on with the returned one.
  if (!IsNull(old) && GlobalSize(old) >= size) return old;
  if (!IsNull(old)) GlobalFree(old);
  return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
}

// Stores the choice in the caller's DEVMODE and DEVNAMES blocks, which InitialPrinter and
// InitialSettings read on the next call, and creates the DC or IC if one was asked for.
bool WriteChoice(PRINTDLG& pd, const PrintChoice& c) {
  const PrinterDestination& p = c.printers[c.printer];
  PrinterSettings s = c.settings;
  int copies = s.copies;
  // The count is reported in one place only, or a program multiplying both would print too many.
  // Three copies give 3 in the DEVMODE and 1 in nCopies with PD_USEDEVMODECOPIES, and 1 and 3
  // without it.
  if (!(pd.Flags & PD_USEDEVMODECOPIES)) s.copies = 1;
  DEVMODE dm = DevModeOf(p.device, s);
  HGLOBAL devMode = BlockOf(pd.hDevMode, sizeof(DEVMODE));
  // The 3 is for the closing zeros of the three strings.
  std::size_t strings = p.driver.size() + p.device.size() + p.output.size() + 3;
  HGLOBAL devNames = BlockOf(pd.hDevNames, static_cast<DWORD>(sizeof(DEVNAMES) + strings));
  // Stored before the locks are checked: BlockOf may have freed the old blocks, and the caller
  // must not keep their handles even when this fails.
  pd.hDevMode = devMode;
  pd.hDevNames = devNames;
  auto* dmOut = static_cast<DEVMODE*>(GlobalLock(devMode));
  auto* dnOut = static_cast<DEVNAMES*>(GlobalLock(devNames));
  if (!dmOut || !dnOut) {
    GlobalUnlock(devMode);
    GlobalUnlock(devNames);
    return false;
  }
  *dmOut = dm;
  char* base = reinterpret_cast<char*>(dnOut);
  // Offsets count from the start of the block, so the first string lies directly behind the
  // DEVNAMES structure and each `put` moves on by the text and its zero.
  WORD at = sizeof(DEVNAMES);
  auto put = [&](const std::string& text) {
    WORD offset = at;
    std::memcpy(base + at, text.c_str(), text.size() + 1);
    at = static_cast<WORD>(at + text.size() + 1);
    return offset;
  };
  dnOut->wDriverOffset = put(p.driver);
  dnOut->wDeviceOffset = put(p.device);
  dnOut->wOutputOffset = put(p.output);
  dnOut->wDefault = p.isDefault ? DN_DEFAULTPRN : 0;
  GlobalUnlock(devMode);
  GlobalUnlock(devNames);
  pd.nCopies = static_cast<WORD>((pd.Flags & PD_USEDEVMODECOPIES) ? 1 : copies);
  // PD_RETURNDC wins when both flags are set. With neither, hDC keeps the null value PrintDlg gave
  // it.
  if (pd.Flags & PD_RETURNDC) {
    pd.hDC = CreateDC(p.driver.c_str(), p.device.c_str(), p.output.c_str(), &dm);
  } else if (pd.Flags & PD_RETURNIC) {
    pd.hDC = CreatePrinterIC(p.driver.c_str(), p.device.c_str(), p.output.c_str(), &dm);
  }
  return true;
}

// Takes over a scripted answer. The printer comes first because choosing one loads its settings,
// which the fields after it then override. An unknown printer or a value outside the accepted ones
// leaves the current setting alone.
void ApplyAnswer(PrintChoice& c, const PrintAnswer& a) {
  for (std::size_t i = 0; !a.printer.empty() && i < c.printers.size(); ++i) {
    if (c.printers[i].device == a.printer) {
      c.printer = i;
      c.settings = c.printers[i].settings;
    }
  }
  if (a.orientation == DMORIENT_PORTRAIT || a.orientation == DMORIENT_LANDSCAPE) c.settings.orientation = a.orientation;
  if (a.paper == DMPAPER_A4 || a.paper == DMPAPER_LETTER) c.settings.paper = a.paper;
  if (a.dpi == 300 || a.dpi == 150) c.settings.dpi = a.dpi;
  if (a.copies >= 1 && a.copies <= kMaxCopies) c.settings.copies = a.copies;
}

// The caller owns the font and deletes it once the dialog is done or could not be created.
HFONT DialogFont() { return CreateFont(-11, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"); }

// CBS_SORT is left out on purpose of the indexes: entries keep the order they were added in, and
// the handlers use the selected position as a printer, paper or resolution index.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
constexpr WORD kPrinterList = 1136, kPortrait = 1056, kLandscape = 1057, kPaperList = 1137, kResolutionList = 1138;
constexpr WORD kDefaultPrinter = 1058, kSpecificPrinter = 1059;
// The added 100 gives 1156 to 1158, apart from the setup dialog's 1056 to 1059 and from kCopies.
constexpr WORD kAll = 1056 + 100, kSelection = 1057 + 100, kPages = 1058 + 100, kCopies = 1154, kSetup = 1024;

// Gives a negative value (CB_ERR) when nothing is selected; RunSetup turns that into the first
// entry.
int Selected(HWND box, WORD id) { return static_cast<int>(SendMessage(DialogItem(box, id), CB_GETCURSEL, 0, 0)); }

// The setup dialog over `c`; true on OK.
bool RunSetup(HWND owner, PrintChoice& c) {
  // The dialog works on a copy, so Cancel leaves `c` unchanged.
  PrintChoice edit = c;
  std::size_t defaultIndex = 0;
  for (std::size_t i = 0; i < edit.printers.size(); ++i) {
    if (edit.printers[i].isDefault) defaultIndex = i;
  }
  HFONT font = DialogFont();
  DialogHandler handler = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      DrawLabels(dc, font, {{8, 6, "Printer"}, {8, 104, "Orientation"}, {150, 104, "Paper"}});
      EndPaint(h, &ps);
      return 0;
    }
    if (msg != WM_COMMAND) return std::nullopt;
    WORD id = wParam;
    HWND list = DialogItem(h, kPrinterList);
    auto check = [&](WORD radio, bool on) { SendMessage(DialogItem(h, radio), BM_SETCHECK, on ? 1 : 0, 0); };
    switch (id) {
      case IDOK:
        // The controls are read before EndModal, while the dialog still exists. With the default
        // button checked, whatever the disabled list shows is ignored.
        edit.printer = SendMessage(DialogItem(h, kDefaultPrinter), BM_GETCHECK, 0, 0)
                           ? defaultIndex
                           : static_cast<std::size_t>(std::max(0, Selected(h, kPrinterList)));
        edit.settings.orientation =
            SendMessage(DialogItem(h, kLandscape), BM_GETCHECK, 0, 0) ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // Position 1 is Letter here and 150 dpi below; both must match the order in which the
        // strings are added to the lists.
        edit.settings.paper = Selected(h, kPaperList) == 1 ? DMPAPER_LETTER : DMPAPER_A4;
        edit.settings.dpi = Selected(h, kResolutionList) == 1 ? 150 : 300;
        EndModal(h, IDOK);
        return 0;
      case IDCANCEL: EndModal(h, IDCANCEL); return 0;
      case kDefaultPrinter:
      case kSpecificPrinter:
        // BS_RADIOBUTTON does not check itself on a click, so the handler sets one button and
        // clears the other.
        check(kDefaultPrinter, id == kDefaultPrinter);
        check(kSpecificPrinter, id == kSpecificPrinter);
        EnableWindow(list, id == kSpecificPrinter);
        return 0;
      case kPortrait:
      case kLandscape:
        check(kPortrait, id == kPortrait);
        check(kLandscape, id == kLandscape);
        return 0;
      default: (void)lParam; return 0;
    }
  };
  // The handler refers to this function's locals, among them `edit` and `font`, so the dialog may
  // only run while this call is active.
  HWND box = CreateDialogHost(owner, "Print Setup", {300, 200}, handler);
  if (IsNull(box)) {
    DeleteObject(font);
    return false;
  }
  SetDialogFont(box, font);
  bool isDefault = edit.printer == defaultIndex;
  std::string defaultText = "&Default Printer (" + edit.printers[defaultIndex].device + ")";
  HWND def = AddControl(box, "BUTTON", defaultText.c_str(), BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, {16, 22, 292, 40},
                        kDefaultPrinter);
  HWND specific =
      AddControl(box, "BUTTON", "Specific &Printer:", BS_RADIOBUTTON, {16, 42, 292, 60}, kSpecificPrinter);
  HWND list = AddControl(box, "COMBOBOX", "", kCombo, {32, 62, 292, 160}, kPrinterList);
  // Added in the order of `printers`, so a list position is also an index into it.
  for (const PrinterDestination& p : edit.printers) {
    SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.device.c_str()));
  }
  SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(edit.printer), 0);
  SendMessage(isDefault ? def : specific, BM_SETCHECK, 1, 0);
  EnableWindow(list, !isDefault);
  HWND portrait = AddControl(box, "BUTTON", "P&ortrait", BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, {16, 120, 140, 138},
                             kPortrait);
  HWND landscape = AddControl(box, "BUTTON", "&Landscape", BS_RADIOBUTTON, {16, 140, 140, 158}, kLandscape);
  SendMessage(edit.settings.orientation == DMORIENT_LANDSCAPE ? landscape : portrait, BM_SETCHECK, 1, 0);
  HWND paper = AddControl(box, "COMBOBOX", "", kCombo, {150, 120, 292, 180}, kPaperList);
  for (const char* p : {"A4 210 x 297 mm", "Letter 8 1/2 x 11 in"}) {
    SendMessage(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
  }
  SendMessage(paper, CB_SETCURSEL, edit.settings.paper == DMPAPER_LETTER ? 1 : 0, 0);
  HWND resolution = AddControl(box, "COMBOBOX", "", kCombo, {150, 146, 292, 200}, kResolutionList);
  for (const char* r : {"300 dpi", "150 dpi"}) SendMessage(resolution, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r));
  SendMessage(resolution, CB_SETCURSEL, edit.settings.dpi == 150 ? 1 : 0, 0);
  HWND ok = AddControl(box, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {160, 172, 221, 196}, IDOK);
  AddControl(box, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {230, 172, 291, 196}, IDCANCEL);
  int result = RunModal(box, owner, ok);
  // Only after RunModal, since the labels and controls are drawn with this font.
  DeleteObject(font);
  if (result != IDOK) return false;
  if (edit.printer != c.printer) {
    // Another printer starts from its own settings, with what the dialog chose.
    PrinterSettings chosen = edit.settings;
    // The number of copies also comes from the new printer here; RunPrint replaces it with its own
    // field on OK.
    edit.settings = edit.printers[edit.printer].settings;
    edit.settings.orientation = chosen.orientation;
    edit.settings.paper = chosen.paper;
    edit.settings.dpi = chosen.dpi;
  }
  c = edit;
  return true;
}

// Runs the print dialog on a copy of `c`, which is written back only on OK.
bool RunPrint(HWND owner, DWORD flags, PrintChoice& c) {
  PrintChoice edit = c;
  HFONT font = DialogFont();
  DialogHandler handler = [&](HWND h, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      DrawLabels(dc, font,
                 {{8, 8, "Printer: " + edit.printers[edit.printer].device}, {8, 30, "Print Range"}, {8, 110, "Copies:"}});
      EndPaint(h, &ps);
      return 0;
    }
    if (msg != WM_COMMAND) return std::nullopt;
    WORD id = wParam;
    if (id == IDOK) {
      char buf[8];
      GetWindowText(DialogItem(h, kCopies), buf, sizeof buf);
      // An empty or non-numeric field reads as 0 and becomes 1; larger numbers stop at kMaxCopies.
      edit.settings.copies = std::clamp(std::atoi(buf), 1, kMaxCopies);
      EndModal(h, IDOK);
    } else if (id == IDCANCEL) {
      EndModal(h, IDCANCEL);
    } else if (id == kSetup) {
      // Setup changes this dialog's copy, so cancelling the print dialog afterwards drops those
      // changes as well. The repaint shows the new printer's name in the label.
      RunSetup(h, edit);
      InvalidateRect(h, nullptr, TRUE);
    }
    return 0;
  };
  HWND box = CreateDialogHost(owner, "Print", {300, 140}, handler);
  if (IsNull(box)) {
    DeleteObject(font);
    return false;
  }
  SetDialogFont(box, font);
  HWND all = AddControl(box, "BUTTON", "&All", BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, {16, 46, 150, 64}, kAll);
  HWND selection = AddControl(box, "BUTTON", "S&election", BS_RADIOBUTTON, {16, 66, 150, 84}, kSelection);
  HWND pages = AddControl(box, "BUTTON", "&Pages", BS_RADIOBUTTON, {16, 86, 150, 104}, kPages);
  SendMessage(all, BM_SETCHECK, 1, 0);
  if (flags & PD_NOSELECTION) EnableWindow(selection, FALSE);
  if (flags & PD_NOPAGENUMS) EnableWindow(pages, FALSE);
  HWND copies = AddControl(box, "EDIT", std::to_string(edit.settings.copies).c_str(), WS_BORDER | WS_TABSTOP | WS_GROUP,
                           {70, 106, 110, 128}, kCopies);
  // Three characters and the closing zero fit easily in the 8-byte buffer that OK reads into.
  SendMessage(copies, EM_LIMITTEXT, 3, 0);
  HWND ok = AddControl(box, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, {230, 30, 291, 58}, IDOK);
  AddControl(box, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {230, 64, 291, 92}, IDCANCEL);
  AddControl(box, "BUTTON", "&Setup...", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, {230, 98, 291, 126}, kSetup);
  int result = RunModal(box, owner, ok);
  DeleteObject(font);
  if (result != IDOK) return false;
  c = edit;
  return true;
}

}  // namespace

}  // namespace detail

using namespace detail;

// Picks the starting printer and settings, lets a dialog or a scripted answer change them, and
// writes them back through WriteChoice only if they were confirmed.
BOOL PrintDlg(PRINTDLG* pd) {
  if (!pd || pd->lStructSize != sizeof(PRINTDLG)) {
    SetCommDlgError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  PrintChoice choice;
  choice.printers = ListPrinters();
  if (choice.printers.empty()) {
    SetCommDlgError(CDERR_INITIALIZATION);
    return FALSE;
  }
  // The printer has to be known first, because its own settings are the base for InitialSettings.
  choice.printer = InitialPrinter(choice.printers, pd->hDevNames);
  choice.settings = InitialSettings(choice.printers[choice.printer], pd->hDevMode);
  // With PD_USEDEVMODECOPIES the count from the DEVMODE stands. Otherwise nCopies replaces it,
  // capped at kMaxCopies, and 0 leaves it alone.
  if (!(pd->Flags & PD_USEDEVMODECOPIES) && pd->nCopies >= 1) choice.settings.copies = std::min<int>(pd->nCopies, kMaxCopies);
  bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
  bool ok = false;
  const DialogAnswers& answers = CurrentDialogAnswers();
  if (answers.print && Scripted(DialogKind::PrintDlg)) {
    PrintRequest request{setup, {}, choice.printers[choice.printer].device};
    for (const PrinterDestination& p : choice.printers) request.printers.push_back(p.device);
    // An empty answer counts as Cancel.
    std::optional<PrintAnswer> answer = WithOwnerDisabled(pd->hwndOwner, [&] { return answers.print(request); });
    if (answer) {
      ApplyAnswer(choice, *answer);
      ok = true;
    }
  } else {
    ok = setup ? RunSetup(pd->hwndOwner, choice) : RunPrint(pd->hwndOwner, pd->Flags, choice);
  }
  // Clears the code before the Cancel return, so a caller can tell Cancel from the two failures
  // above, which leave a nonzero code.
  SetCommDlgError(0);
  if (!ok) return FALSE;
  pd->hDC = HDC{};
  return WriteChoice(*pd, choice) ? TRUE : FALSE;
}

}  // namespace w16
