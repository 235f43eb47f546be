/*
 * Asks for a print job's output path by running the save chooser on the proposed path, split into
 * directory and name.
 */
#include "commdlg/print_to_file.h"

#include <cstdio>

#include "w16/commdlg.h"
#include "w16/user.h"

namespace w16::detail {

std::optional<std::string> ChoosePrintToFile(const std::string& proposed) {
  std::size_t slash = proposed.find_last_of('/');
  // A slash at index 0 is kept, so "/a.pdf" starts in "/".
  std::string dir = slash == std::string::npos ? std::string() : proposed.substr(0, slash == 0 ? 1 : slash);
  std::string name = slash == std::string::npos ? proposed : proposed.substr(slash + 1);
  char file[1024];
  std::snprintf(file, sizeof file, "%s", name.c_str());
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  // The literal's own closing zero supplies the second zero that ends the list.
  ofn.lpstrFilter = "PDF Files (*.PDF)\0*.PDF\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
  ofn.lpstrTitle = "Print to File";
  ofn.lpstrDefExt = "pdf";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
  if (!GetSaveFileName(&ofn)) return std::nullopt;
  return std::string(file);
}

}  // namespace w16::detail
