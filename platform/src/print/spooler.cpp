#include "print/spooler.h"

#include <algorithm>
#include <optional>

#include "print/process.h"

namespace w16::detail {
namespace {

constexpr std::chrono::milliseconds kLpstatLimit{2000};
// lp only copies the file to the spooler; a spooler that takes longer than
// this is not answering, and the job fails rather than hang the program.
constexpr std::chrono::milliseconds kLpLimit{30000};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> Lpstat(const char* option) {
  ProcessOutcome out = CurrentProcessRunner().Run(ProcessRequest{{"lpstat", option}, kLpstatLimit, true});
  if (!out.finished || out.exitStatus != 0) return std::nullopt;
  return out.output;
}

}  // namespace

SpoolerPrinters DiscoverSpoolerPrinters() {
  SpoolerPrinters printers;
  std::optional<std::string> names = Lpstat("-e");
  if (!names) return printers;
  printers.names = Lines(*names);
  if (std::optional<std::string> dflt = Lpstat("-d")) {
    static const std::string kPrefix = "system default destination: ";
    for (const std::string& line : Lines(*dflt)) {
      if (line.compare(0, kPrefix.size(), kPrefix) != 0) continue;
      std::string name = line.substr(kPrefix.size());
      if (std::find(printers.names.begin(), printers.names.end(), name) != printers.names.end())
        printers.defaultName = name;
    }
  }
  return printers;
}

bool SubmitToSpooler(const std::string& printer, int copies, const std::string& title, const std::string& path) {
  // Each value is one argument of its own; "--" ends the options so that no
  // file name is taken for one.
  ProcessRequest request{{"lp", "-d", printer, "-n", std::to_string(copies), "-t", title, "--", path}, kLpLimit,
                         false};
  ProcessOutcome out = CurrentProcessRunner().Run(request);
  return out.finished && out.exitStatus == 0;
}

}  // namespace w16::detail
