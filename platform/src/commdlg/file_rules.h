// What a file chooser decides, with or without its window: the filter list,
// pattern matching, the directory it shows, and what OK does with a typed
// name (enter a directory, filter, refuse with a message, or accept and fill
// in the OPENFILENAME).
#pragma once

#include <string>
#include <vector>

#include "w16/commdlg.h"

namespace w16::detail {

struct FilterPair {
  std::string description;
  std::string patterns;  // "*.CRV" or "*.BMP;*.DIB"
};

// Pairs of zero-terminated strings ended by an empty one.
std::vector<FilterPair> ParseFilters(LPCSTR filter);
// Case-insensitive "*" and "?" matching against any of the ";"-separated patterns.
bool MatchesPatterns(const std::string& name, const std::string& patterns);

class FileChooserState {
 public:
  FileChooserState(OPENFILENAME& ofn, bool save);

  enum class Outcome { Accepted, EnteredDirectory, Filtered, Refused, Failed };
  // OK with the text of the name field. Refusals show their message box
  // owned by `messageOwner`.
  Outcome Submit(const std::string& typed, HWND messageOwner);
  void SetFilterIndex(int index);  // 1-based; out of range is ignored
  bool EnterDirectory(const std::string& path);

  const std::string& Directory() const { return directory_; }
  const std::string& Pattern() const { return pattern_; }
  const std::string& Proposed() const { return proposed_; }
  const std::vector<FilterPair>& Filters() const { return filters_; }
  int FilterIndex() const { return filterIndex_; }
  const char* Title() const;
  bool Save() const { return save_; }
  // The directory's entries, sorted: files matching the pattern, and
  // subdirectories (with ".." first unless at the root).
  std::vector<std::string> Files() const;
  std::vector<std::string> Subdirectories() const;

 private:
  bool Accept(const std::string& path);

  OPENFILENAME& ofn_;
  bool save_;
  std::vector<FilterPair> filters_;
  int filterIndex_ = 1;
  std::string directory_;
  std::string pattern_ = "*.*";
  std::string proposed_;
};

void SetCommDlgError(DWORD error);

}  // namespace w16::detail
