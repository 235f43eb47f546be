#include "documents/document_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include "framework/file.h"
#include "framework/show_alert.h"

namespace qc {

bool FileWritableByPermission(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return true;
  if (info.st_uid == ::geteuid()) return (info.st_mode & S_IWUSR) != 0;
  if (info.st_gid == ::getegid()) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

void ShowReadOnlyAlert(const File& file) {
  // Appended step by step: GCC 12 at -O3 misreads the concatenation of a
  // literal with a temporary as an overlapping copy (-Wrestrict).
  std::string text = "\"";
  text += FileFormatName(file);
  text += "\" is a read-only file, changes cannot be saved to it.";
  ShowAlert(text.c_str());
}

}  // namespace qc
