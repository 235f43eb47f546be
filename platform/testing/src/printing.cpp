/*
 * Puts a test's own printers, a pretended spooler and queued "Print to File" answers behind the
 * printing code. BeginPrinting creates the harness and hooks it in, the functions after it queue
 * answers or return what was captured, and EndPrinting unhooks it. Recorded print jobs come from
 * the printing layer itself, while spooler commands, spooled jobs and prompts are kept in the
 * harness and go away with it.
 */
#include "w16test/printing.h"

#include <deque>
#include <fstream>
#include <iterator>
#include <optional>

#include <gtest/gtest.h>

#include "print/printers.h"
#include "print/printing.h"
#include "print/process.h"

namespace w16::testing {
namespace {

// Answers lpstat as a spooler with the session's printers would, and
// records lp's jobs.
class FakeSpooler : public detail::ProcessRunner {
 public:
  explicit FakeSpooler(const PrinterOptions& options) : options_(options) {}

  // Each command is logged before it is examined, so SpoolerCommands also lists those that then
  // appear not to start.
  detail::ProcessOutcome Run(const detail::ProcessRequest& request) override {
    commands_.push_back(request.argv);
    detail::ProcessOutcome out;
    const std::vector<std::string>& argv = request.argv;
    if (options_.spoolerPrinters.empty() || argv.empty()) return out;  // not installed
    out.started = out.finished = true;
    out.exitStatus = 0;
    if (argv == std::vector<std::string>{"lpstat", "-e"}) {
      for (const std::string& name : options_.spoolerPrinters) out.output += name + "\n";
    } else if (argv == std::vector<std::string>{"lpstat", "-d"}) {
      out.output = options_.spoolerDefault.empty() ? "no system default destination\n"
                                                   : "system default destination: " + options_.spoolerDefault + "\n";
    } else if (argv[0] == "lp") {
      SpooledJob job{argv, {}};
      // The last argument names the file to print. It is read during the call, so the job keeps
      // its contents even if the caller deletes the file afterwards.
      std::ifstream in(argv.back(), std::ios::binary);
      job.pdf.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      jobs_.push_back(std::move(job));
      // The job has been recorded by now, so a test that makes lp fail can still see what was
      // submitted.
      out.exitStatus = options_.lpExitStatus;
    } else {
      // Any other command looks as if it could not be started.
      out.started = out.finished = false;
    }
    return out;
  }

  PrinterOptions options_;
  std::vector<std::vector<std::string>> commands_;
  std::vector<SpooledJob> jobs_;
};

struct PrintingHarness {
  explicit PrintingHarness(const PrinterOptions& options) : spooler(options) {}
  FakeSpooler spooler;
  std::deque<std::optional<std::string>> answers;  // nullopt: Cancel
  std::vector<std::string> proposals;
};

std::unique_ptr<PrintingHarness> harness;

// Outside a session this reports a failure and makes an empty harness, so the test goes on to its
// end instead of using a null pointer. That harness isn't installed as the process runner.
PrintingHarness& Harness() {
  if (!harness) {
    ADD_FAILURE() << "printing needs a Session";
    harness = std::make_unique<PrintingHarness>(PrinterOptions{});
  }
  return *harness;
}

detail::PrinterDestination TestPrinter(const char* name, int technology, const PrinterOptions& options) {
  detail::PrinterDestination p;
  p.kind = detail::PrinterKind::Recording;
  p.driver = kTestPrinterDriver;
  p.device = name;
  p.output = kTestPrinterOutput;
  p.technology = technology;
  // Compared by name, so a default that matches none of the test printers leaves them all
  // non-default.
  p.isDefault = options.defaultPrinter == name;
  return p;
}

}  // namespace

// The old printing state is cleared first. The harness must exist before the runner is installed,
// because the printing code is handed a plain pointer into it.
void BeginPrinting(const PrinterOptions& options) {
  detail::ResetPrinting();
  harness = std::make_unique<PrintingHarness>(options);
  std::vector<detail::PrinterDestination> printers;
  if (options.recordingPrinter) printers.push_back(TestPrinter(kRecordingPrinter, DT_RASPRINTER, options));
  if (options.plotter) printers.push_back(TestPrinter(kPlotter, DT_PLOTTER, options));
  if (options.textOnlyPrinter) printers.push_back(TestPrinter(kTextOnlyPrinter, DT_CHARSTREAM, options));
  detail::SetTestPrinters(std::move(printers));
  detail::InstallProcessRunner(&harness->spooler);
  detail::SetPrintToFileChooser([](const std::string& proposed) -> std::optional<std::string> {
    // Looked up at each prompt and not captured, so the chooser holds no pointer to a harness that
    // may be gone.
    PrintingHarness& h = Harness();
    h.proposals.push_back(proposed);
    // With no answer queued the test fails and the prompt ends as if cancelled.
    if (h.answers.empty()) {
      ADD_FAILURE() << "the \"Print to File\" prompt (proposing " << proposed << ") has no answer queued";
      return std::nullopt;
    }
    std::optional<std::string> answer = h.answers.front();
    h.answers.pop_front();
    return answer;
  });
}

// The harness goes last: the runner points into it, so it must be uninstalled before the spooler
// is destroyed.
void EndPrinting() {
  detail::InstallProcessRunner(nullptr);
  detail::ResetPrinting();
  harness.reset();
}

void AnswerPrintToFile(const std::string& path) { Harness().answers.emplace_back(path); }
void CancelPrintToFile() { Harness().answers.emplace_back(std::nullopt); }
std::vector<std::string> PrintToFileProposals() { return Harness().proposals; }

void FailNthPrintCall(PrintCall call, unsigned long n, int result) {
  // Converted by number, so both enums must keep the same values in the same order; the job state
  // in RecordedPrintJobs depends on this too.
  detail::FailNthPrintCall(static_cast<detail::PrintCall>(call), n, result);
}

std::vector<RecordedPrintJob> RecordedPrintJobs() {
  std::vector<RecordedPrintJob> jobs;
  for (const detail::RecordedJob& r : detail::RecordedJobs())
    jobs.push_back(RecordedPrintJob{r.device, r.docName, r.pages.size(), static_cast<RecordedPrintJob::State>(r.state)});
  return jobs;
}

// Copies a recorded page into an RGB image. A job or page that doesn't exist gives an empty image.
Image RecordedPage(std::size_t job, std::size_t page) {
  const auto& jobs = detail::RecordedJobs();
  if (job >= jobs.size() || page >= jobs[job].pages.size()) return {};
  const detail::Surface& s = *jobs[job].pages[page];
  Image image;
  image.width = s.Width();
  image.height = s.Height();
  image.pixels.reserve(static_cast<std::size_t>(s.Width()) * s.Height());
  for (int y = 0; y < s.Height(); ++y) {
    const std::uint8_t* p = s.Row(y);
    // The surface stores three bytes a pixel in the order blue, green, red, so the third is passed
    // as red.
    for (int x = 0; x < s.Width(); ++x, p += 3) image.pixels.push_back(RGB(p[2], p[1], p[0]));
  }
  return image;
}

// Returned by value, so a test may keep the list after the session has ended.
std::vector<SpooledJob> SpooledJobs() { return Harness().spooler.jobs_; }
std::vector<std::vector<std::string>> SpoolerCommands() { return Harness().spooler.commands_; }

}  // namespace w16::testing
