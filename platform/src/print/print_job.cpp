// Printer DCs and their jobs: the page bitmap, StartDoc to EndDoc, and where
// the finished pages go (a PDF file, the spooler, or the harness's memory).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "commdlg/print_to_file.h"
#include "gdi/dc_internal.h"
#include "gdi/virtual_screen.h"
#include "print/pdf_writer.h"
#include "print/printers.h"
#include "print/printing.h"
#include "print/spooler.h"

namespace w16::detail {
namespace {

// The file a job writes: the chosen one for "PDF File", a temporary one for
// the spooler. Removing it removes only the regular file this job created
// or truncated, never what has taken its place (or a device it was pointed
// at, such as /dev/null).
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Create(const std::string& path) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    path_ = path;
    return Opened();
  }
  bool CreateTemporary() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/w16-print-XXXXXX.pdf";
    fd_ = mkstemps(name.data(), 4);
    path_ = name;
    return Opened();
  }

  int Fd() const { return fd_; }
  const std::string& Path() const { return path_; }
  // False when the last writes did not reach the file.
  bool Close() {
    if (fd_ < 0) return true;
    bool ok = close(fd_) == 0;
    fd_ = -1;
    return ok;
  }
  void Remove() {
    if (!identity_) return;
    struct stat now {};
    if (lstat(path_.c_str(), &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == identity_->st_dev &&
        now.st_ino == identity_->st_ino)
      unlink(path_.c_str());
    identity_.reset();
  }

 private:
  bool Opened() {
    if (fd_ < 0) return false;
    struct stat st {};
    if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) identity_ = st;
    return true;
  }
  int fd_ = -1;
  std::string path_;
  std::optional<struct stat> identity_;
};

struct PrintJob {
  std::string docName;
  std::string output;  // DOCINFO's lpszOutput, empty without one
  bool inPage = false;
  bool failed = false;  // a page was lost: the job can only be thrown away
  int pages = 0;
  OutputFile file;
  std::unique_ptr<PdfWriter> pdf;
  std::size_t record = 0;  // recording printers: the index in the recorded jobs
};

struct PrintState {
  PrintToFileChooser chooser;
  std::string lastDirectory;  // empty: the home directory
  std::array<unsigned long, static_cast<std::size_t>(PrintCall::Count)> failNth{};
  std::array<int, static_cast<std::size_t>(PrintCall::Count)> failResult{};
  std::vector<RecordedJob> recorded;
  int jobCount = 0;
};

PrintState& State() {
  static PrintState state;
  return state;
}

// The injected result for this call, if it is the one chosen to fail.
std::optional<int> InjectedFailure(PrintCall call) {
  auto i = static_cast<std::size_t>(call);
  unsigned long& n = State().failNth[i];
  if (n == 0 || --n != 0) return std::nullopt;
  return State().failResult[i];
}

std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

}  // namespace

// The printer of a printer DC, with the job it runs.
struct PrintingDevice final : PrinterDevice {
  PrinterDestination destination;
  PrinterSettings settings;
  PageGeometry geometry;
  std::unique_ptr<Surface> page;  // none for an information context
  std::unique_ptr<PrintJob> job;
  ~PrintingDevice() override;
  Surface* Page() const override { return page.get(); }
  int DeviceCaps(int index) const override;
};

int PrintingDevice::DeviceCaps(int index) const {
  switch (index) {
    case TECHNOLOGY: return destination.technology;
    case HORZRES: return geometry.widthPixels;
    case VERTRES: return geometry.heightPixels;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: {
      int caps = RC_STRETCHBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_BITMAP64;
      if (Screen().ReportsBitBlt()) caps |= RC_BITBLT;
      return caps;
    }
    default: return 0;
  }
}

namespace {

void ClearPage(Surface& page) { std::memset(page.Bits(), 0xFF, page.SizeBytes()); }

RecordedJob* RecordOf(const PrintingDevice& printer) {
  if (printer.destination.kind != PrinterKind::Recording || !printer.job) return nullptr;
  if (printer.job->record >= State().recorded.size()) return nullptr;  // forgotten by a reset
  return &State().recorded[printer.job->record];
}

// Throws the open job away: no more output, a partial file removed.
void Discard(PrintingDevice& printer) {
  if (!printer.job) return;
  if (RecordedJob* r = RecordOf(printer)) r->state = RecordedJob::State::Aborted;
  if (printer.job->pdf) printer.job->pdf->Discard();
  printer.job->pdf.reset();
  printer.job->file.Close();
  printer.job->file.Remove();
  printer.job.reset();
}

HDC NewPrinterDc(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devmode, bool withPage) {
  std::optional<PrinterDestination> destination = FindPrinter(driver, device, output);
  if (!destination) return HDC{};
  if (devmode && devmode->dmSize != sizeof(DEVMODE)) return HDC{};
  auto printer = std::make_unique<PrintingDevice>();
  printer->destination = std::move(*destination);
  printer->settings = devmode ? Apply(printer->destination.settings, *devmode) : printer->destination.settings;
  printer->geometry = GeometryOf(printer->settings);
  if (withPage) {
    printer->page = Surface::Create(printer->geometry.widthPixels, printer->geometry.heightPixels, PixelFormat::Rgb24);
    if (!printer->page) return HDC{};
    ClearPage(*printer->page);
  }
  return CreatePrinterDC(std::move(printer));
}

// The printer of a DC that can run a job (not an information context).
PrintingDevice* JobPrinter(HDC hdc) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || dc->kind != DcKind::Printer || !dc->printer || !dc->printer->Page()) return nullptr;
  return static_cast<PrintingDevice*>(dc->printer.get());  // only this library makes them
}

// Opens where the job's pages go; 0 or the SP_ code StartDoc returns.
int OpenOutput(PrintingDevice& printer, PrintJob& job) {
  switch (printer.destination.kind) {
    case PrinterKind::Recording: {
      RecordedJob record;
      record.device = printer.destination.device;
      record.docName = job.docName;
      State().recorded.push_back(std::move(record));
      job.record = State().recorded.size() - 1;
      return 0;
    }
    case PrinterKind::PdfFile: {
      std::optional<std::string> path = AskPrintToFilePath(job.docName, job.output);
      if (!path) return SP_USERABORT;
      if (!job.file.Create(*path)) return SP_ERROR;
      std::string dir = std::filesystem::path(*path).parent_path().string();
      if (!dir.empty()) State().lastDirectory = dir;
      break;
    }
    case PrinterKind::Spooler:
      if (!job.file.CreateTemporary()) return SP_ERROR;
      break;
  }
  job.pdf = PdfWriter::Create(job.file.Fd(), printer.geometry);
  if (!job.pdf) {
    job.file.Close();
    job.file.Remove();
    return SP_ERROR;
  }
  return 0;
}

// Completes the job's output; 0 or an SP_ code.
int FinishOutput(PrintingDevice& printer, PrintJob& job) {
  if (printer.destination.kind == PrinterKind::Recording) return 0;
  int result = job.pdf->Finish();
  job.pdf.reset();
  if (!job.file.Close() && result == 0) result = SP_ERROR;
  if (printer.destination.kind == PrinterKind::Spooler) {
    // A job without pages prints nothing (its PDF would hold one blank page).
    if (result == 0 && job.pages > 0 &&
        !SubmitToSpooler(printer.destination.device, printer.settings.copies, job.docName, job.file.Path()))
      result = SP_ERROR;
    job.file.Remove();  // lp has exited: the spooler holds its own copy
  }
  if (result != 0) job.file.Remove();
  return result;
}

}  // namespace

PrintingDevice::~PrintingDevice() { Discard(*this); }

HDC CreatePrinterIC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devmode) {
  return NewPrinterDc(driver, device, output, devmode, false);
}

void SetPrintToFileChooser(PrintToFileChooser chooser) { State().chooser = std::move(chooser); }

std::optional<std::string> AskPrintToFilePath(const std::string& docName, const std::string& output) {
  // The document name is one file name: a '/' in it must not lead elsewhere.
  std::string name = docName.empty() ? "Untitled" : docName;
  for (char& c : name)
    if (c == '/') c = '_';
  std::string dir = State().lastDirectory.empty() ? HomeDirectory() : State().lastDirectory;
  std::string proposed =
      output.empty() ? (std::filesystem::path(dir) / name).replace_extension(".pdf").string() : output;
  if (State().chooser) return State().chooser(proposed);
  return ChoosePrintToFile(proposed);
}

void FailNthPrintCall(PrintCall call, unsigned long n, int result) {
  State().failNth[static_cast<std::size_t>(call)] = n;
  State().failResult[static_cast<std::size_t>(call)] = result;
}

const std::vector<RecordedJob>& RecordedJobs() { return State().recorded; }

void ResetPrinting() {
  State() = PrintState{};
  ResetPrinters();
}

}  // namespace w16::detail

namespace w16 {

using namespace detail;

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODE* devmode) {
  return NewPrinterDc(driver, device, output, devmode, true);
}

int StartDoc(HDC hdc, const DOCINFO* info) {
  PrintingDevice* printer = JobPrinter(hdc);
  if (!printer || printer->job || !info || info->cbSize != static_cast<int>(sizeof(DOCINFO))) return SP_ERROR;
  if (std::optional<int> injected = InjectedFailure(PrintCall::StartDoc)) return *injected;
  auto job = std::make_unique<PrintJob>();
  job->docName = info->lpszDocName ? info->lpszDocName : "";
  job->output = info->lpszOutput ? info->lpszOutput : "";
  if (int result = OpenOutput(*printer, *job); result != 0) return result;
  printer->job = std::move(job);
  return ++State().jobCount;
}

int StartPage(HDC hdc) {
  PrintingDevice* printer = JobPrinter(hdc);
  if (!printer || !printer->job || printer->job->inPage || printer->job->failed) return SP_ERROR;
  if (std::optional<int> injected = InjectedFailure(PrintCall::StartPage)) return *injected;
  ClearPage(*printer->page);
  printer->job->inPage = true;
  return 1;
}

int EndPage(HDC hdc) {
  PrintingDevice* printer = JobPrinter(hdc);
  if (!printer || !printer->job || !printer->job->inPage) return SP_ERROR;
  PrintJob& job = *printer->job;
  job.inPage = false;
  int result = 0;
  if (std::optional<int> injected = InjectedFailure(PrintCall::EndPage)) {
    result = *injected;
  } else if (RecordedJob* record = RecordOf(*printer)) {
    const Surface& page = *printer->page;
    std::unique_ptr<Surface> copy = Surface::Create(page.Width(), page.Height(), page.Format());
    if (copy) {
      std::memcpy(copy->Bits(), page.Bits(), page.SizeBytes());
      record->pages.push_back(std::move(copy));
    } else {
      result = SP_OUTOFMEMORY;
    }
  } else {
    result = job.pdf->AddPage(*printer->page);
  }
  if (result < 0) {
    job.failed = true;
    return result;
  }
  ++job.pages;
  return 1;
}

int EndDoc(HDC hdc) {
  PrintingDevice* printer = JobPrinter(hdc);
  if (!printer || !printer->job) return SP_ERROR;
  // A page still open belongs to the document.
  if (printer->job->inPage) EndPage(hdc);
  int result = printer->job->failed ? SP_ERROR : 0;
  if (result == 0)
    if (std::optional<int> injected = InjectedFailure(PrintCall::EndDoc)) result = *injected;
  if (result == 0) result = FinishOutput(*printer, *printer->job);
  if (result != 0) {
    Discard(*printer);
    return result;
  }
  if (RecordedJob* r = RecordOf(*printer)) r->state = RecordedJob::State::Ended;
  printer->job.reset();
  return 1;
}

int AbortDoc(HDC hdc) {
  PrintingDevice* printer = JobPrinter(hdc);
  if (!printer || !printer->job) return SP_ERROR;
  Discard(*printer);
  return 1;
}

}  // namespace w16
