// The View menu with its Change View and New View submenus.
#include "editing/view_menus.h"

#include <new>

#include "documents/window_content.h"
#include "editing/drawing_view.h"  // kFlagShift
#include "editing/editor_document.h"
#include "framework/message_loop.h"
#include "framework/screen_services.h"
#include "framework/window.h"
#include "geometry/view_geometry.h"

namespace qc {
namespace {

// Builds the View menu and its two submenus from fixed row tables, and turns a chosen item into a
// posted command or a new window. Item numbers are 1-based table positions with separators
// counted, so the row order has to agree with the item constants used when enabling and checking.
// BuildViewMenu makes the menus, SetViewMenuDocument then points all three at one document, and
// UpdateMenu sets items by the kind of the active content. Without a document, updates and New
// View do nothing, while View and Change View still post their commands.
struct ItemRow {
  const char* text;  // none: a separator
  std::uint32_t shortcut;
  std::int16_t mnemonicAt;
  std::int32_t code;  // posted; 0 for the submenus
};

constexpr std::uint32_t kShift = kShortcutShiftBit;

// Separators take a number too: "Set Home to Editor" is item 4, after the two submenus and a
// separator. A row added in the middle shifts the items below it.
constexpr ItemRow kViewRows[] = {
    {"Change View", 0, 0, 0},
    {"New View", 0, 0, 0},
    {nullptr, 0, 0, 0},
    {"Set Home to Editor", 0, 13, kCommandHomeToEditor},
    {"Set Home to Observer", 0, 13, kCommandHomeToObserver},
    {nullptr, 0, 0, 0},
    {"Home Editor", 0, 5, kCommandHomeEditor},
    {"Home Observer", 0, 5, kCommandHomeObserver},
    {"Center Observer", 0, 3, kCommandCenterObserver},
    {nullptr, 0, 0, 0},
    {"Reset Origin", 0, 0, kCommandResetOrigin},
    {"Level Observer", 'Y', 0, kCommandLevelObserver},
};

// The shifted shortcuts belong to the reverse views, in step with DoCommand, where a held shift
// turns Top into Bottom and Front into Back.
constexpr ItemRow kChangeRows[] = {
    {"Top", 'T', 0, kCommandViewTop},
    {"Bottom", kShift | 'T', 5, kCommandViewBottom},
    {"Front", 'F', 0, kCommandViewFront},
    {"Back", kShift | 'F', 0, kCommandViewBack},
    {"Left", 'L', 0, kCommandViewLeft},
    {"Right", 'R', 0, kCommandViewRight},
    {nullptr, 0, 0, 0},
    {"Opposite", '/', 0, kCommandViewOpposite},
};

// The window kind each New View item opens; the separator opens none.
constexpr ItemRow kNewRows[] = {
    {"Top", 0, 0, kViewTop},     {"Bottom", 0, 5, kViewBottom}, {"Front", 0, 0, kViewFront},
    {"Back", 0, 0, kViewBack},   {"Left", 0, 0, kViewLeft},     {"Right", 0, 0, kViewRight},
    {nullptr, 0, 0, 0},          {"Walk View", 0, 0, kKindWalkView},
};

// Stops at the first failed append and leaves the menu partly filled; BuildViewMenu then deletes
// it.
template <std::size_t N>
bool AppendRows(Menu& menu, const ItemRow (&rows)[N]) {
  for (const ItemRow& row : rows) {
    if ((row.text != nullptr ? menu.MenuAppendItem(row.text) : MenuAppendSeparator(menu)) < 0) return false;
    // The item just appended is the last one, so the count is its 1-based position.
    const std::int16_t position = MenuItemCount(menu);
    if (row.shortcut != 0) MenuSetItemShortcut(menu, position, row.shortcut);
    if (row.mnemonicAt != 0) MenuSetItemMnemonicPosition(menu, position, row.mnemonicAt);
  }
  return true;
}

// Item 4 reads rows[3]. Items 0 and N + 1 give 0, the same answer as a separator or submenu row,
// so callers have one value to test for "nothing to do".
template <std::size_t N>
std::int32_t RowCode(const ItemRow (&rows)[N], std::int16_t item) {
  return item >= 1 && item <= static_cast<std::int16_t>(N) ? rows[item - 1].code : 0;
}

// The view type of the active View window, 0 for any other content.
std::int16_t ActiveViewType(const EditorDocument& document) {
  const WindowContent* view = ActiveView(document);
  // The kind is tested first, so other content yields 0 even if it has a view geometry.
  if (view == nullptr || WindowKind(*view) != kKindViewWindow || view->context == nullptr ||
      view->context->viewGeometry == nullptr)
    return 0;
  return ViewType(*view->context->viewGeometry);
}

// Where New View opens: just below the top of the active window's content,
// else near the top left of the screen.
ScreenRect NewViewRect(const EditorDocument& document) {
  constexpr std::int16_t kBelowActive = 16;
  constexpr std::int16_t kScreenLeft = 87, kScreenTop = 44, kScreenInset = 8;
  ScreenRect rect{};
  const WindowContent* view = ActiveView(document);
  // Active content may have no recorded window, in which case the screen position below is used.
  const Window* window = view != nullptr ? document.RecordedWindow(view) : nullptr;
  if (window != nullptr) {
    WindowContentRectOnScreen(*window, &rect);
    // Only the top moves, so the new rectangle is 16 shorter and keeps the other three edges.
    rect.top = static_cast<std::int16_t>(rect.top + kBelowActive);
    return rect;
  }
  ScreenRectLimited(&rect);
  // Left and top are fixed, while right and bottom come from the screen limit: a limit of 640 on
  // the right gives 632.
  rect.left = kScreenLeft;
  rect.top = kScreenTop;
  rect.right = static_cast<std::int16_t>(rect.right - kScreenInset);
  rect.bottom = static_cast<std::int16_t>(rect.bottom - kScreenInset);
  return rect;
}

}  // namespace

// With nothing active the answer is kKindModelDocument, so callers always have a kind to compare.
std::int16_t ActiveContentKind(const EditorDocument& document) {
  const WindowContent* view = ActiveView(document);
  return view != nullptr ? WindowKind(*view) : kKindModelDocument;
}

ChangeViewMenu::ChangeViewMenu(Document* owner) : Menu("View", owner) {}

void ChangeViewMenu::DoCommand(std::int16_t item, std::int32_t modifiers) {
  std::int32_t code = RowCode(kChangeRows, item);
  // Only these two items react to shift. The others keep the code from their row.
  if ((modifiers & kFlagShift) != 0) {
    if (item == kChangeItemTop) code = kCommandViewBottom;
    if (item == kChangeItemFront) code = kCommandViewBack;
  }
  if (code != 0) PostAppMessage(code);
}

void ChangeViewMenu::UpdateMenu() {
  if (content == nullptr) return;
  const bool viewWindow = ActiveContentKind(*content) == kKindViewWindow;
  // Right and Left stand in the menu in the other order than their types.
  constexpr std::int16_t kItemOfType[] = {0, kChangeItemTop, kChangeItemBottom, kChangeItemFront,
                                          kChangeItemBack, kChangeItemRight, kChangeItemLeft};
  const std::int16_t type = viewWindow ? ActiveViewType(*content) : 0;
  // The range test also guards the array, which has seven entries. A type of 0 gives item 0, which
  // no menu item has, so every check mark is cleared.
  const std::int16_t checked = type >= kViewTop && type <= kViewLeft ? kItemOfType[type] : 0;
  // The loop ends at Right, so the separator and Opposite keep whatever state they have.
  for (std::int16_t item = kChangeItemTop; item <= kChangeItemRight; ++item) {
    MenuEnableItem(*this, item, viewWindow);
    MenuCheckItem(*this, item, item == checked);
  }
}

NewViewMenu::NewViewMenu(Document* owner) : Menu("View", owner) {}

void NewViewMenu::DoCommand(std::int16_t item, std::int32_t) {
  if (content == nullptr) return;
  // The rows hold window kinds here, not commands; they fit the 16 bits that OpenWindow is given.
  const std::int16_t kind = static_cast<std::int16_t>(RowCode(kNewRows, item));
  if (kind != 0) content->OpenWindow(NewViewRect(*content), 0, kNewViewScale, nullptr, kind);
  // Also for the separator: the new window's tools are at hand.
  content->ToggleDocumentWindow(kKindToolsWindow, kToggleShow);
}

ViewMenu::ViewMenu(Document* owner) : Menu("View", owner) { MenuSetSortKey(*this, kSortView); }

void ViewMenu::DoCommand(std::int16_t item, std::int32_t) {
  // The two submenu rows and the separators have code 0 and post nothing.
  if (const std::int32_t code = RowCode(kViewRows, item); code != 0) PostAppMessage(code);
}

void ViewMenu::UpdateMenu() {
  if (content == nullptr) return;
  activeKind = ActiveContentKind(*content);
  // Per active kind: Change View, editor home and centre, observer home,
  // Reset Origin, Level Observer.
  struct Enabled {
    bool changeView, editorHome, observerHome, resetOrigin, levelObserver;
  };
  // All off at first, so a kind without a case below disables every item set here. New View is not
  // among them and keeps its state.
  Enabled on{false, false, false, false, false};
  switch (activeKind) {
    case kKindViewWindow: on = {true, true, true, true, true}; break;
    // A surface editor enables Change View and Reset Origin. The submenu's six direction items
    // still stay disabled, as ChangeViewMenu::UpdateMenu wants a View window.
    case kKindSurfaceEditor: on = {true, false, false, true, false}; break;
    case kKindTumbleEditor: on = {false, false, false, true, false}; break;
    case kKindWalkView: on = {false, false, true, false, true}; break;
    default: break;
  }
  MenuEnableItem(*this, kViewItemChangeView, on.changeView);
  // One flag drives three items, so centring the observer is offered exactly where the editor's
  // home is.
  for (std::int16_t item : {kViewItemHomeToEditor, kViewItemHomeEditor, kViewItemCenterObserver})
    MenuEnableItem(*this, item, on.editorHome);
  for (std::int16_t item : {kViewItemHomeToObserver, kViewItemHomeObserver})
    MenuEnableItem(*this, item, on.observerHome);
  MenuEnableItem(*this, kViewItemResetOrigin, on.resetOrigin);
  MenuEnableItem(*this, kViewItemLevelObserver, on.levelObserver);
}

// All or nothing: the caller gets a complete menu with both submenus, or null.
ViewMenu* BuildViewMenu(Document* owner) {
  auto* menu = new (std::nothrow) ViewMenu(owner);
  if (menu == nullptr) return nullptr;
  auto* changeView = new (std::nothrow) ChangeViewMenu(owner);
  auto* newView = new (std::nothrow) NewViewMenu(owner);
  // The null tests have to come first, because AppendRows takes its menus by reference.
  const bool built = changeView != nullptr && newView != nullptr && AppendRows(*menu, kViewRows) &&
                     AppendRows(*changeView, kChangeRows) && AppendRows(*newView, kNewRows);
  if (!built) {
    // Nothing is attached yet, so each menu has to be deleted by itself. Deleting a null pointer
    // does nothing.
    delete changeView;
    delete newView;
    delete menu;
    return nullptr;
  }
  // Attached after the rows are in, since the two items have to exist first.
  MenuSetItemSubmenu(*menu, kViewItemChangeView, changeView);
  MenuSetItemSubmenu(*menu, kViewItemNewView, newView);
  // Kept as typed pointers so that SetViewMenuDocument can reach the submenus.
  menu->changeViewMenu = changeView;
  menu->newViewMenu = newView;
  return menu;
}

// Null is allowed and detaches the menus from a document.
void SetViewMenuDocument(ViewMenu& menu, EditorDocument* document) {
  menu.content = document;
  if (menu.changeViewMenu != nullptr) menu.changeViewMenu->content = document;
  if (menu.newViewMenu != nullptr) menu.newViewMenu->content = document;
}

}  // namespace qc
