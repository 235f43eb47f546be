// The system's print spooler, reached through its lp and lpstat programs.
#pragma once

#include <string>
#include <vector>

namespace w16::detail {

struct SpoolerPrinters {
  std::vector<std::string> names;  // in the spooler's order
  std::string defaultName;         // empty when the spooler has none
};

// Runs `lpstat -e` and `lpstat -d` (two seconds each). No lpstat, or a
// spooler that does not answer, means no printers.
SpoolerPrinters DiscoverSpoolerPrinters();

// Hands a finished PDF to `lp` and waits for it to exit; true when lp
// accepted the job. The caller removes the file afterwards.
bool SubmitToSpooler(const std::string& printer, int copies, const std::string& title, const std::string& path);

}  // namespace w16::detail
