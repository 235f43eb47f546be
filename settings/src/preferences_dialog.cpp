// The preferences dialog: its fixed items, the page switch on the draw after
// a page was chosen, the copies of sets through memory streams and the four
// buttons' steps.
#include "settings/preferences_dialog.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "documents/window_content.h"
#include "framework/drawing.h"
#include "framework/item_list.h"
#include "framework/pane.h"
#include "framework/stream.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "format_option_build.h"
#include "model/records/ruler_marker.h"
#include "preference_page_items.h"
#include "settings/preference_pages.h"
#include "w16/user.h"

namespace qc {
namespace {

constexpr std::int16_t kDialogWidth = 306;
constexpr std::int16_t kDialogHeight = 265;
constexpr const char* kDialogTitle = "Preferences";

constexpr ScreenRect kOkRect{11, 224, 72, 252};
constexpr ScreenRect kCancelRect{81, 224, 142, 252};
constexpr ScreenRect kRevertRect{165, 224, 226, 252};
constexpr ScreenRect kDefaultRect{235, 224, 296, 252};
// Between the dialog's right edge and its rightmost item.
constexpr int kDialogMargin = kDialogWidth - kDefaultRect.right;
constexpr ScreenRect kPageLabelRect{11, 13, 81, 26};
constexpr ScreenRect kPagePopUpRect{88, 10, 177, 97};
constexpr std::uint16_t kOkId = 1;
constexpr std::uint16_t kCancelId = 2;
constexpr std::uint16_t kRevertId = 5012;
constexpr std::uint16_t kDefaultId = 5013;

constexpr std::array<const char*, 5> kPageNames{"Editor", "Rendering", "Navigation", "Defaults", "Units"};

DismissButtonItem* AddButton(PreferencesDialog& dialog, DynamicArray* group, const ScreenRect& rect, const char* text,
                             std::int16_t result, std::uint16_t id) {
  auto* button = new DismissButtonItem();
  button->SetRect(rect);
  ItemSetText(*button, text);
  ItemSetControlId(*button, id);
  DialogSetResult(*button, result);
  ItemSetGroup(*button, group);
  PaneAddItem(dialog, button);
  return button;
}

bool IsFixedItem(const PreferencesDialog& dialog, const DialogItem* item) {
  return item == dialog.okButton || item == dialog.cancelButton || item == dialog.revertButton ||
         item == dialog.defaultButton || item == dialog.pageLabel || item == dialog.pagePopUp;
}

void InvalidateDialog(PreferencesDialog& dialog) {
  if (!w16::IsNull(dialog.childWindow)) w16::InvalidateRect(dialog.childWindow, nullptr, w16::TRUE);
}

// The copy into the document's set keeps the document's own guide markers:
// reading would free those the rulers and an undo group point at, and no
// page edits them.
void CopyIntoDocumentSet(PreferenceSet& working, PreferenceSet& documentSet) {
  if (!documentSet.modelDefaults) {
    CopyPreferenceSet(working, documentSet);
    return;
  }
  // The View windows show this very list, so it stays; only its markers are
  // set aside while the copy reads the working set's.
  DynamicArray& markers = documentSet.modelDefaults->markers;
  std::vector<RulerMarker*> kept;
  for (std::int32_t i = 0; i < markers.ArrayCount(); ++i) kept.push_back(PointerAt<RulerMarker>(&markers, i));
  (void)markers.ArraySetCount(0);
  CopyPreferenceSet(working, documentSet);
  for (std::int32_t i = 0; i < markers.ArrayCount(); ++i) RulerMarkerFree(PointerAt<RulerMarker>(&markers, i));
  (void)markers.ArraySetCount(0);
  // Shrinking kept the block, so the markers fit back without growing it.
  for (RulerMarker* marker : kept) (void)markers.ArrayAppend(&marker);
}

// The fields of the ending dialog forget it: a field destroyed with the
// focus commits as it loses it, and there is no page left to commit into.
void ForgetDialogInFields(PreferencesDialog& dialog) {
  if (!dialog.items) return;
  for (std::int32_t i = 0; i < dialog.items->ArrayCount(); ++i)
    if (auto* field = dynamic_cast<PreferenceField*>(ItemListAt(*dialog.items, i))) field->dialog = nullptr;
}

// The fixed items keep their places and controls; the page's go.
void RemovePageItems(PreferencesDialog& dialog) {
  DialogSetFocusItem(dialog, nullptr);
  PaneItemList& list = *dialog.items;
  delete list.tabOrder;
  list.tabOrder = nullptr;
  for (std::int32_t i = list.ArrayCount() - 1; i >= 0; --i) {
    DialogItem* item = ItemListAt(list, i);
    if (item == nullptr || IsFixedItem(dialog, item)) continue;
    ItemListRemoveItem(list, item);
    delete item;
  }
  DialogSetFocusItem(dialog, dialog.okButton);
}

// The dialog is as wide as its widest page needs: items widened to their
// texts may reach past the width they were laid out for. Each page is built
// once, without its values, to measure it.
void WidenToPages(PreferencesDialog& dialog) {
  if (!dialog.items || !dialog.window) return;
  int widest = 0;
  for (std::int16_t number = kPageEditor; number <= kPageUnits; ++number) {
    std::unique_ptr<PreferencePage> page = MakePreferencePage(number);
    if (!page) continue;
    page->BuildItems(dialog);
    for (std::int32_t i = 0; i < dialog.items->ArrayCount(); ++i)
      if (const DialogItem* item = ItemListAt(*dialog.items, i)) widest = std::max<int>(widest, item->rect.right);
    RemovePageItems(dialog);
  }
  const int width = widest + kDialogMargin;
  if (width <= kDialogWidth) return;
  ScreenRect rect{};
  DialogCenteredRect(&rect, static_cast<std::int16_t>(width), kDialogHeight, 0);
  // A dialog's track sizes are its first size, which is too narrow now.
  WindowAddPaneRect(*dialog.window, &rect);
  w16::MoveWindow(dialog.window->handle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, w16::TRUE);
}

}  // namespace

void PagePopUp::FillList() {
  for (const char* name : kPageNames) ItemSendText(*this, name);
}

void PagePopUp::Click() {
  if (!dialog) return;
  SetPreferencesPage(*dialog, GetValue());
  ComboBoxItem::Click();
  InvalidateDialog(*dialog);
}

std::int16_t PreferenceField::KeyFilter(std::uint16_t key, std::int32_t modifiers) {
  if ((key & 0xFF) != kCommitKey) return ItemFilterKey(*this, key, modifiers);
  if (dialog) FinishPreferencesDialog(*dialog, kPreferencesCommit);
  return 1;
}

void CopyPreferenceSet(PreferenceSet& source, PreferenceSet& target) {
  Stream stream(kStreamWrite);
  static_cast<void>(TransferPreferenceForm(source, stream));
  static_cast<void>(stream.StreamSetMode(kStreamRead));
  static_cast<void>(stream.StreamSeek(0));
  static_cast<void>(TransferPreferenceForm(target, stream));
}

std::unique_ptr<PreferencePage> MakePreferencePage(std::int16_t number) {
  std::unique_ptr<PreferencePage> page;
  switch (number) {
    case kPageEditor: page = std::make_unique<EditorPreferencePage>(); break;
    case kPageRendering: page = std::make_unique<RenderingPreferencePage>(); break;
    case kPageNavigation: page = std::make_unique<NavigationPreferencePage>(); break;
    case kPageDefaults: page = std::make_unique<DefaultsPreferencePage>(); break;
    case kPageUnits: page = std::make_unique<UnitsPreferencePage>(); break;
    default: return nullptr;
  }
  page->Init();
  return page;
}

void SetPreferencesPage(PreferencesDialog& dialog, std::int16_t number) {
  dialog.shownPageNumber = dialog.pageNumber;
  dialog.pageNumber = number;
}

void PreferencesDialog::Draw(std::int16_t, std::int16_t, std::int16_t) {
  const ScreenRect r = content;
  if (shownPageNumber != pageNumber) {
    EraseRect(r);
    SwitchPreferencePage(*this);
  }
  shownPageNumber = pageNumber;
  EraseRect(r);
  if (pagePopUp) pagePopUp->SetValue(pageNumber);
  if (items) ItemListDrawAll(*items);
}

void SwitchPreferencePage(PreferencesDialog& dialog) {
  if (!dialog.items || !dialog.workingSet) return;
  // The old page goes before its items, and no page is live while they are
  // destroyed: a field that loses the focus on its way commits into none.
  std::unique_ptr<PreferencePage> old = std::move(dialog.page);
  if (old) old->StoreValues(*dialog.workingSet);
  old.reset();
  std::unique_ptr<PreferencePage> next = MakePreferencePage(dialog.pageNumber);
  RemovePageItems(dialog);
  dialog.page = std::move(next);
  if (dialog.page) {
    dialog.page->BuildItems(dialog);
    dialog.page->LoadValues(*dialog.workingSet);
  }
  if (dialog.pagePopUp) dialog.pagePopUp->SetFocus();
}

std::int16_t FinishPreferencesDialog(PreferencesDialog& dialog, std::int16_t code) {
  PreferenceSet* working = dialog.workingSet.get();
  PreferenceSet* documentSet = dialog.document ? dialog.document->PreferenceSetOf() : nullptr;
  switch (code) {
    case kPreferencesCancel: return 1;
    case kPreferencesOk:
      if (!working || !documentSet) return 1;
      documentSet->kind = dialog.pageNumber;
      if (dialog.page) dialog.page->StoreValues(*working);
      dialog.document->ApplyPreferences(working, 0);
      dialog.document->Message(nullptr, kMessagePreferences, kCodePreferencesChanged, 0);
      CopyIntoDocumentSet(*working, *documentSet);
      WriteFlashSetting(*documentSet);
      return 1;
    case kPreferencesRevert: {
      if (!working || !documentSet) return 0;
      documentSet->kind = dialog.pageNumber;
      PreferenceSet fresh;
      if (MakePreferenceSet(fresh) != 0) return 0;
      static_cast<void>(LoadSaveDefaultsFile(fresh, kDefaultsLoad));
      CopyPreferenceSet(fresh, *working);
      if (dialog.page) dialog.page->LoadValues(*working);
      InvalidateDialog(dialog);
      return 0;
    }
    case kPreferencesDefault:
      if (!working || !documentSet) return 0;
      documentSet->kind = dialog.pageNumber;
      if (dialog.page) dialog.page->StoreValues(*working);
      dialog.document->StoreLayout(working);
      CopyIntoDocumentSet(*working, *documentSet);
      static_cast<void>(LoadSaveDefaultsFile(*documentSet, kDefaultsSave));
      InvalidateDialog(dialog);
      return 0;
    case kPreferencesCommit:
      // A commit with no live page (the dialog switching or ending) does
      // nothing.
      if (!working || !dialog.page) return 0;
      dialog.page->StoreValues(*working);
      dialog.page->LoadValues(*working);
      InvalidateDialog(dialog);
      return 0;
    default: return 0;
  }
}

std::int16_t BuildPreferencesDialog(PreferencesDialog* dialog, WindowContent& document, std::int16_t page) {
  if (!dialog) return 0;
  PreferenceSet* documentSet = document.PreferenceSetOf();
  auto working = std::make_unique<PreferenceSet>();
  if (!documentSet || MakePreferenceSet(*working) != 0) {
    delete dialog;
    return 0;
  }
  dialog->document = &document;
  ReadFlashSetting(*documentSet);
  CopyPreferenceSet(*documentSet, *working);
  // The kind word is the page shown last and never travels in the form.
  working->kind = documentSet->kind;
  dialog->workingSet = std::move(working);

  DialogSetTitle(*dialog, kDialogTitle);
  ScreenRect rect{};
  DialogCenteredRect(&rect, kDialogWidth, kDialogHeight, 0);
  DialogInit(*dialog, rect);
  dialog->backgroundFlag = 1;

  dialog->pageLabel = new StaticTextItem();
  dialog->pageLabel->SetRect(kPageLabelRect);
  dialog->pageLabel->SetText("Preferences:");
  WidenToText(*dialog->pageLabel);
  PaneAddItem(*dialog, dialog->pageLabel);
  dialog->pagePopUp = new PagePopUp();
  dialog->pagePopUp->dialog = dialog;
  dialog->pagePopUp->SetRect(MovedRight(kPagePopUpRect, WidenedBy(*dialog->pageLabel, kPageLabelRect)));
  PaneAddItem(*dialog, dialog->pagePopUp);
  FitControlToText(*dialog->pagePopUp);
  DynamicArray* buttons = NewItemGroup();
  dialog->okButton = AddButton(*dialog, buttons, kOkRect, "OK", kPreferencesOk, kOkId);
  DialogSetFocusItem(*dialog, dialog->okButton);
  dialog->cancelButton = AddButton(*dialog, buttons, kCancelRect, "Cancel", kPreferencesCancel, kCancelId);
  dialog->revertButton = AddButton(*dialog, buttons, kRevertRect, "&Revert", kPreferencesRevert, kRevertId);
  dialog->defaultButton = AddButton(*dialog, buttons, kDefaultRect, "&Default", kPreferencesDefault, kDefaultId);
  WidenToPages(*dialog);

  dialog->pageNumber = kNoPage;
  const std::int16_t last = documentSet->kind;
  std::int16_t first = page != kPageShownLast ? page : last;
  if (first < kPageEditor || first > kPageUnits) first = kPageEditor;
  SetPreferencesPage(*dialog, first);

  DialogActivateWindow(*dialog);
  dialog->pagePopUp->SetFocus();
  std::int16_t result = kPreferencesCancel;
  do {
    result = DialogRunModal(*dialog);
  } while (FinishPreferencesDialog(*dialog, result) == 0);

  ForgetDialogInFields(*dialog);
  dialog->page.reset();
  dialog->workingSet.reset();
  DialogRequestClose(*dialog);
  return result;
}

std::int16_t OpenPreferencesDialogAt(WindowContent& document, std::int16_t page) {
  return BuildPreferencesDialog(new PreferencesDialog(), document, page);
}

}  // namespace qc
