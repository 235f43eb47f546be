// The choosers' list boxes (class "W16ListBox"): a list of strings with one
// selected; the parent gets WM_COMMAND with kListSelChange when the user
// changes the selection and kListDoubleClick on a double click.
#pragma once

#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::detail {

inline constexpr char kListBoxClass[] = "W16ListBox";
inline constexpr WORD kListSelChange = 1;
inline constexpr WORD kListDoubleClick = 2;

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Replaces the strings; nothing is selected.
void SetListItems(HWND list, std::vector<std::string> items);
// The selected index, or -1.
int ListSelection(HWND list);

}  // namespace w16::detail
