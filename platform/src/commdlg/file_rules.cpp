/*
 * Decides what a file chooser shows and what its OK does. The FileChooserState constructor takes
 * its start directory, pattern and proposed name from the caller's OPENFILENAME. Submit resolves
 * typed text against the current directory, then moves there, changes the pattern, refuses with a
 * message, or hands the path to Accept, which writes the result back. The last accepted directory
 * and the last error code live in function statics, so they are shared by the choosers and outlast
 * each of them.
 */
#include "commdlg/file_rules.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "w16/user.h"

namespace w16::detail {

namespace {

namespace fs = std::filesystem;

// The directory of the last choice, where the next chooser starts.
std::string& LastDirectory() {
  static std::string last;
  return last;
}

// The code CommDlgExtendedError returns; PrintDlg sets it too, through SetCommDlgError.
DWORD& LastError() {
  static DWORD error = 0;
  return error;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path, struct stat* st) { return stat(path.c_str(), st) == 0; }

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// "/a/b" gives "/a", "/a" gives "/", and a path without a slash gives ".".
std::string Parent(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Matches the whole of `s`. A star tries the rest of the pattern at each later position: "*.CRV"
// against "a.crv" fails at "a.crv" and succeeds at ".crv".
bool Glob(const char* p, const char* s) {
  for (; *p; ++p, ++s) {
    if (*p == '*') {
      for (const char* t = s;; ++t) {
        if (Glob(p + 1, t)) return true;
        // Tested only after the end of the string was tried, so a star can also match nothing.
        if (!*t) return false;
      }
    }
    if (!*s) return false;
    if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) != std::tolower(static_cast<unsigned char>(*s))) {
      return false;
    }
  }
  return *s == 0;
}

// Resolves by text alone, without following links: "/data" with "../x" gives "/x". An absolute
// name ignores `dir`.
std::string Joined(const std::string& dir, const std::string& name) {
  if (!name.empty() && name[0] == '/') return fs::path(name).lexically_normal().string();
  std::string path = fs::path(dir + "/" + name).lexically_normal().string();
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

void SetCommDlgError(DWORD error) { LastError() = error; }

std::vector<FilterPair> ParseFilters(LPCSTR filter) {
  std::vector<FilterPair> out;
  // A list without its double zero is read no further than this.
  constexpr std::size_t kMostBytes = 32768;
  if (!filter) return out;
  const char* p = filter;
  const char* end = filter + kMostBytes;
  while (p < end && *p) {
    std::size_t n = strnlen(p, static_cast<std::size_t>(end - p));
    FilterPair pair{std::string(p, n), {}};
    p += n + 1;
    // A description without a pattern string after it is dropped.
    if (p >= end || !*p) break;
    std::size_t m = strnlen(p, static_cast<std::size_t>(end - p));
    pair.patterns.assign(p, m);
    p += m + 1;
    out.push_back(std::move(pair));
  }
  return out;
}

bool MatchesPatterns(const std::string& name, const std::string& patterns) {
  std::size_t start = 0;
  // "*.BMP;*.DIB" is cut at 5 and goes on from 6. Blanks around a semicolon are not trimmed and
  // count as part of the pattern.
  while (start <= patterns.size()) {
    std::size_t semi = patterns.find(';', start);
    std::string one = patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    // "*.*" matches every name, also one without a dot.
    if (one == "*.*" || Glob(one.c_str(), name.c_str())) return true;
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return false;
}

// Keeps a reference to `ofn`, which must outlive this object because Accept writes into it.
FileChooserState::FileChooserState(OPENFILENAME& ofn, bool save) : ofn_(ofn), save_(save) {
  filters_ = ParseFilters(ofn.lpstrFilter);
  // Index 0 is read as the first filter. With no filters the call changes nothing and the pattern
  // stays "*.*".
  SetFilterIndex(ofn.nFilterIndex ? static_cast<int>(ofn.nFilterIndex) : 1);
  if (ofn.lpstrInitialDir && IsDirectory(ofn.lpstrInitialDir)) {
    directory_ = fs::path(ofn.lpstrInitialDir).lexically_normal().string();
  } else if (IsDirectory(LastDirectory())) {
    directory_ = LastDirectory();
  } else {
    std::error_code ec;
    directory_ = fs::current_path(ec).string();
    if (ec) directory_.assign(1, '/');  // not = "/": GCC 12 warns of a false overlap there
  }
  if (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  // An initial name with a wildcard is a filter, a plain one the proposal.
  if (ofn.lpstrFile && ofn.nMaxFile > 0) {
    // The length is bounded by the buffer size, so a buffer without a closing zero is not read
    // past its end.
    std::string initial(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
    if (HasWildcard(initial)) {
      // Replaces the pattern SetFilterIndex just chose, so it has to come after that call; the
      // filter index stays.
      pattern_ = initial;
    } else {
      proposed_ = initial;
    }
  }
}

const char* FileChooserState::Title() const {
  if (ofn_.lpstrTitle) return ofn_.lpstrTitle;
  return save_ ? "Save As" : "Open";
}

void FileChooserState::SetFilterIndex(int index) {
  if (index < 1 || index > static_cast<int>(filters_.size())) return;
  filterIndex_ = index;
  // Also discards a wildcard the user typed earlier.
  pattern_ = filters_[static_cast<std::size_t>(index - 1)].patterns;
}

bool FileChooserState::EnterDirectory(const std::string& path) {
  std::string dir = Joined(directory_, path);
  if (!IsDirectory(dir)) return false;
  directory_ = dir;
  return true;
}

std::vector<std::string> FileChooserState::Files() const {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code passed in, a directory that cannot be opened gives an empty list instead
  // of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(directory_, ec)) {
    std::error_code typeError;
    if (!e.is_directory(typeError) && MatchesPatterns(e.path().filename().string(), pattern_)) {
      out.push_back(e.path().filename().string());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> FileChooserState::Subdirectories() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(directory_, ec)) {
    std::error_code typeError;
    if (e.is_directory(typeError)) out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  // Inserted after the sort, which could otherwise put other names before it.
  if (directory_ != "/") out.insert(out.begin(), "..");
  return out;
}

// The order of the tests matters: an existing directory wins over a wildcard or a default
// extension, so "sub" enters the directory "sub" even when "sub.crv" exists.
FileChooserState::Outcome FileChooserState::Submit(const std::string& typed, HWND messageOwner) {
  if (typed.empty()) return Outcome::Refused;
  std::string path = Joined(directory_, typed);
  if (IsDirectory(path)) {
    directory_ = path;
    return Outcome::EnteredDirectory;
  }
  if (HasWildcard(NameOf(path))) {
    if (!IsDirectory(Parent(path))) {
      MessageBox(messageOwner, (path + "\nPath does not exist.").c_str(), Title(), MB_OK | MB_ICONEXCLAMATION);
      return Outcome::Refused;
    }
    directory_ = Parent(path);
    pattern_ = NameOf(path);
    return Outcome::Filtered;
  }
  std::string name = NameOf(path);
  // With the default extension "crv", "plan" becomes "plan.crv" and "plan.v2" stays. The checks
  // below must see the finished name, so this comes first.
  if (name.find('.') == std::string::npos && ofn_.lpstrDefExt && *ofn_.lpstrDefExt) {
    path += std::string(".") + ofn_.lpstrDefExt;
  }
  struct stat st {};
  bool exists = Exists(path, &st);
  if ((ofn_.Flags & OFN_PATHMUSTEXIST) && !IsDirectory(Parent(path))) {
    MessageBox(messageOwner, (path + "\nPath does not exist.").c_str(), Title(), MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Refused;
  }
  // Taken literally on Save it would refuse every new name; it applies to Open only.
  if (!save_ && (ofn_.Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBox(messageOwner, (path + "\nFile not found.").c_str(), Title(), MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Refused;
  }
  // Read-only here means that no write bit is set for owner, group or others. Tested before the
  // overwrite question, so the user is not asked about a file that is then refused.
  if (save_ && exists && (ofn_.Flags & OFN_NOREADONLYRETURN) && (st.st_mode & 0222) == 0) {
    MessageBox(messageOwner, (path + "\nThis file exists and is read-only. Use a different filename.").c_str(), Title(),
               MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Refused;
  }
  if (save_ && exists && (ofn_.Flags & OFN_OVERWRITEPROMPT)) {
    std::string question = path + " already exists.\nReplace existing file?";
    if (MessageBox(messageOwner, question.c_str(), Title(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
      return Outcome::Refused;
    }
  }
  return Accept(path) ? Outcome::Accepted : Outcome::Failed;
}

bool FileChooserState::Accept(const std::string& path) {
  // The added 1 is the closing zero. The 0xFFFF limit keeps the two offsets below within a WORD.
  // On failure the caller's structure is left as it was.
  if (!ofn_.lpstrFile || path.size() + 1 > ofn_.nMaxFile || path.size() > 0xFFFF) {
    SetCommDlgError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(ofn_.lpstrFile, path.c_str(), path.size() + 1);
  // For "/data/a.crv" the name starts at 6 and the extension at 8. In "/v1.2/plan" the dot lies
  // before the name, so the extension offset is 0.
  std::size_t nameAt = path.find_last_of('/') + 1;
  std::size_t dot = path.find_last_of('.');
  ofn_.nFileOffset = static_cast<WORD>(nameAt);
  ofn_.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameAt ? dot + 1 : 0);
  if (ofn_.lpstrFileTitle && ofn_.nMaxFileTitle > 0) {
    std::string name = path.substr(nameAt);
    // Unlike the path, the title is cut to fit: room for 8 takes 7 characters and the zero.
    std::size_t n = std::min<std::size_t>(name.size(), ofn_.nMaxFileTitle - 1);
    std::memcpy(ofn_.lpstrFileTitle, name.data(), n);
    ofn_.lpstrFileTitle[n] = '\0';
  }
  ofn_.nFilterIndex = static_cast<DWORD>(filterIndex_);
  // Only an accepted choice moves the next chooser's start; browsing and then cancelling does not.
  LastDirectory() = Parent(path);
  SetCommDlgError(0);
  return true;
}

}  // namespace w16::detail

namespace w16 {
DWORD CommDlgExtendedError() { return detail::LastError(); }
}  // namespace w16
