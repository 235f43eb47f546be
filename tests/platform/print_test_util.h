// Helpers of the printing tests: a private scratch directory, and reading
// PDF files back with poppler's pdfinfo and pdftoppm.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "print/process.h"
#include "w16/print.h"
#include "w16test/image.h"

namespace w16::testing {

// A fresh directory removed at the end of the test.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "w16-print-test-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
    EXPECT_FALSE(path_.empty()) << "no scratch directory";
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string File(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// A helper program run for real (not through the session's fake spooler).
inline detail::ProcessOutcome RunTool(std::vector<std::string> argv) {
  return detail::SystemProcessRunner().Run(detail::ProcessRequest{std::move(argv), std::chrono::seconds(60), true});
}

// The size of each page of a PDF in points, as "W x H" with pdfinfo's
// rounding (e.g. "595.276 x 841.89"); empty when pdfinfo cannot read it.
inline std::vector<std::string> PdfPageSizes(const std::string& path) {
  detail::ProcessOutcome out = RunTool({"pdfinfo", "-f", "1", "-l", "9999", path});
  std::vector<std::string> sizes;
  if (!out.finished || out.exitStatus != 0) return sizes;
  std::istringstream lines(out.output);
  for (std::string line; std::getline(lines, line);) {
    std::size_t at = line.find(" size: ");
    if (line.rfind("Page ", 0) != 0 || at == std::string::npos) continue;
    std::string size = line.substr(line.find_first_not_of(' ', at + 7));
    sizes.push_back(size.substr(0, size.find(" pts")));
  }
  return sizes;
}

// One page (from 1) of a PDF rendered at `dpi`; empty on failure.
inline Image RenderPdfPage(const std::string& pdf, int page, int dpi, const std::string& scratchPrefix) {
  std::string n = std::to_string(page);
  detail::ProcessOutcome out =
      RunTool({"pdftoppm", "-r", std::to_string(dpi), "-f", n, "-l", n, "-singlefile", pdf, scratchPrefix});
  Image image;
  if (!out.finished || out.exitStatus != 0) return image;
  std::ifstream in(scratchPrefix + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return image;
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  if (!in) return image;
  image.width = width;
  image.height = height;
  for (std::size_t i = 0; i < rgb.size(); i += 3) image.pixels.push_back(RGB(rgb[i], rgb[i + 1], rgb[i + 2]));
  return image;
}

inline DOCINFO DocInfo(const char* name) { return DOCINFO{static_cast<int>(sizeof(DOCINFO)), name, nullptr}; }

}  // namespace w16::testing
