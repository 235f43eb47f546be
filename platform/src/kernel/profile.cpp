// Profile strings in the program's own ini file: "[section]" and "key=value"
// lines, sections and keys compared case-insensitively, every other line kept
// as it stands when the file is rewritten.
#include "kernel/profile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "print/printers.h"
#include "w16/kernel.h"

namespace w16 {

namespace detail {

namespace {

// A function-local static, returned by reference so that callers can both read and replace it.
// Empty means that the environment decides the directory.
std::string& DirectoryOverride() {
  static std::string dir;
  return dir;
}

// Empty stands for the name derived from the executable, which ProfileFilePath works out afresh on
// each call.
std::string& ProfileName() {
  static std::string name;
  return name;
}

// Blanks inside the text stay, and a carriage return is stripped at the end only: " a b \r" gives
// "a b".
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

// A file that can't be opened gives no lines, so a lookup finds nothing and a write starts from an
// empty file.
std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Binary mode keeps the carriage return of a CRLF ending. Dropping it here means a rewritten
    // file ends its lines with a plain newline.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Text after the closing bracket is ignored: "[ Fonts ] x" names "Fonts". On false, *name is left
// untouched.
bool IsSection(const std::string& line, std::string* name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  std::size_t close = t.find(']');
  if (close == std::string::npos) return false;
  *name = Trim(t.substr(1, close - 1));
  return true;
}

// The key of a "key=value" line; false for comments and other lines.
bool KeyOf(const std::string& line, std::string* key, std::string* value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';') return false;
  // The first equals sign splits the line, so "a=b=c" has the key "a" and the value "b=c".
  std::size_t eq = t.find('=');
  if (eq == std::string::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return true;
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Reads the file again on every call, so changes made since the last one are seen. The first
// matching line wins, and a section whose header occurs twice is searched in both places.
bool Lookup(const char* section, const char* key, std::string* value) {
  std::vector<std::string> lines = ReadLines(ProfileFilePath());
  bool inSection = false;
  for (const std::string& line : lines) {
    std::string name, k, v;
    if (IsSection(line, &name)) {
      inSection = Same(name, section);
    } else if (inSection && KeyOf(line, &k, &v) && Same(k, key)) {
      *value = v;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string WindowsDirectory() {
  std::string dir = DirectoryOverride();
  if (dir.empty()) {
    // A variable that is set but empty counts as unset, here and for HOME.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) {
      dir = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
      dir = std::string(home) + "/.config";
    }
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void SetWindowsDirectoryOverride(const std::string& dir) { DirectoryOverride() = dir; }

std::string ProfileFilePath() {
  std::string name = ProfileName();
  if (name.empty()) {
    char exe[4096];
    int n = GetModuleFileName(HINSTANCE{}, exe, sizeof exe);
    std::string base(exe, static_cast<std::size_t>(n));
    // Keeps what follows the last slash: "/opt/app/demo" leads to "demo.ini".
    std::size_t slash = base.rfind('/');
    if (slash != std::string::npos) base = base.substr(slash + 1);
    name = base + ".ini";
  }
  return WindowsDirectory() + "/" + name;
}

void ResetProfileFileName() { ProfileName().clear(); }

}  // namespace detail

using namespace detail;

void SetProfileFileName(LPCSTR relativePath) { ProfileName() = relativePath ? relativePath : ""; }

UINT GetWindowsDirectory(LPSTR buf, UINT size) {
  std::string dir = WindowsDirectory();
  if (dir.empty()) return 0;
  // The result tells the cases apart: a buffer too small is left unwritten and the needed size,
  // terminator included, comes back; success returns the length without it. For "/tmp/cfg" (8
  // characters), size 8 returns 9 and size 9 returns 8.
  if (!buf || size <= dir.size()) return static_cast<UINT>(dir.size() + 1);
  std::memcpy(buf, dir.c_str(), dir.size() + 1);
  return static_cast<UINT>(dir.size());
}

// The default applies only when the key's line is missing; a line "key=" yields an empty string.
// The return value is the number of characters copied, without the terminator.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size) {
  if (!buf || size <= 0) return 0;
  std::string value;
  bool found = section && key && Lookup(section, key, &value);
  if (!found) {
    // A default printer is always known.
    if (section && key && strcasecmp(section, "windows") == 0 && strcasecmp(key, "device") == 0) {
      value = DefaultPrinterProfileEntry();
    } else {
      value = Trim(def ? def : "");
    }
  }
  // Cuts the value to leave room for the terminator: "hello" with size 4 is stored as "hel" and
  // returns 3.
  std::size_t n = std::min<std::size_t>(value.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buf, value.data(), n);
  buf[n] = '\0';
  return static_cast<int>(n);
}

// Reads an optional sign and the leading digits, then stops: "12px" gives 12. A value that is
// present but has no digits gives 0, not def.
int GetProfileInt(LPCSTR section, LPCSTR key, int def) {
  std::string value;
  if (!section || !key || !Lookup(section, key, &value)) return def;
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long result = 0;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
    result = result * 10 + (value[i] - '0');
    // Clamping after each digit keeps the next multiplication well inside long long. A negative
    // number therefore stops at -2147483647.
    if (result > 0x7FFFFFFFLL) result = 0x7FFFFFFFLL;  // saturate instead of overflowing
  }
  return static_cast<int>(negative ? -result : result);
}

// A null value deletes the key's line, whereas an empty one keeps it as "key=". The whole file is
// read, edited in memory and written back.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
  if (!section || !key) return FALSE;
  std::string path = ProfileFilePath();
  std::vector<std::string> lines = ReadLines(path);
  std::string newLine = std::string(key) + "=" + (value ? value : "");
  // Find the section, the key's line in it, and the end of the section.
  std::ptrdiff_t sectionLine = -1, keyLine = -1, endLine = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string name, k, v;
    if (IsSection(lines[i], &name)) {
      // The end is tested before the start; the other way round, the section's own header would be
      // taken for its end.
      if (sectionLine >= 0 && endLine < 0) endLine = static_cast<std::ptrdiff_t>(i);
      if (sectionLine < 0 && Same(name, section)) sectionLine = static_cast<std::ptrdiff_t>(i);
    } else if (sectionLine >= 0 && endLine < 0 && keyLine < 0 && KeyOf(lines[i], &k, &v) && Same(k, key)) {
      keyLine = static_cast<std::ptrdiff_t>(i);
    }
  }
  if (keyLine >= 0) {
    if (value) lines[static_cast<std::size_t>(keyLine)] = newLine;
    else lines.erase(lines.begin() + keyLine);
  } else if (value) {
    if (sectionLine < 0) {
      lines.push_back(std::string("[").append(section).append("]"));  // not "[" + ...: a false -Wrestrict
      lines.push_back(newLine);
    } else {
      // Without a following header the section runs to the end of the file.
      std::ptrdiff_t at = endLine < 0 ? static_cast<std::ptrdiff_t>(lines.size()) : endLine;
      // Keep blank lines that separate sections after the new key.
      while (at > sectionLine + 1 && Trim(lines[static_cast<std::size_t>(at - 1)]).empty()) --at;
      lines.insert(lines.begin() + at, newLine);
    }
  } else {
    return TRUE;  // nothing to delete
  }
  // The temporary file lies beside the target, so the rename stays within one directory and
  // replaces the old file in one step. The process id keeps two processes from sharing a temporary
  // name.
  std::string temp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return FALSE;
    for (const std::string& line : lines) out << line << '\n';
    // Flushing brings out write errors while the old file is still in place.
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return FALSE;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return FALSE;
  }
  return TRUE;
}

}  // namespace w16
