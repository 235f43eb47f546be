/*
 * Gives a test a clean world for its lifetime: screen, GDI objects, fonts, resources, user layer,
 * menu and dialog answers, printing and a temporary Windows directory. The constructor resets each
 * layer and applies the options to it; the destructor takes them down again and restores the
 * default screen. All this state is global, so sessions must follow one another and not overlap.
 */
#include "w16test/session.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "backend/headless.h"
#include "gdi/font_engine.h"
#include "gdi/objects.h"
#include "gdi/virtual_screen.h"
#include "harness_internal.h"
#include "resources/resource_lookup.h"
#include "kernel/process.h"
#include "kernel/profile.h"
#include "w16/mempool.h"

namespace w16::testing {
namespace {

// True while a session lives; a second one is reported as a test failure, though its construction
// still goes on.
bool active = false;

// A private Windows directory (and with it the profile file) per session.
std::filesystem::path MakeWindowsDirectory() {
  // mkdtemp writes the real name over the X's in place, so the pattern becomes the path. On
  // failure the path is empty, which the destructor checks before it removes anything.
  std::string pattern = (std::filesystem::temp_directory_path() / "w16-session-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

// The name the program gives its font file beside the executable.
constexpr const char* kProgramFontFileName = "QCORVX.FON";

// Mapped by name, so the two enums needn't share an order. The return after the switch is for
// values outside the enum.
detail::PixelFormat ToPixelFormat(ScreenFormat f) {
  switch (f) {
    case ScreenFormat::Planar4: return detail::PixelFormat::Planar4;
    case ScreenFormat::Packed4: return detail::PixelFormat::Packed4;
    case ScreenFormat::Index8: return detail::PixelFormat::Index8;
    case ScreenFormat::Rgb565: return detail::PixelFormat::Rgb565;
    case ScreenFormat::Rgb555: return detail::PixelFormat::Rgb555;
    case ScreenFormat::Rgb24: return detail::PixelFormat::Rgb24;
    case ScreenFormat::Rgb32: return detail::PixelFormat::Rgb32;
  }
  return detail::PixelFormat::Rgb32;
}

}  // namespace

Session::Session(const SessionOptions& options) : options_(options) {
  if (active) ADD_FAILURE() << "sessions do not nest";
  active = true;
  HeapResetFailureInjection();
  detail::ResetObjects();
  detail::ResetFontEngine();
  if (!detail::Screen().Reset(options.width, options.height, ToPixelFormat(options.format)))
    ADD_FAILURE() << "the screen of " << options.width << " x " << options.height << " cannot be made";
  detail::Screen().SetReportsBitBlt(options.reportBitBlt);
  detail::UseResourceTable(options.resources);
  // Installs the new headless backend, so it has to run before the audio device is set on it
  // below.
  internal::ResetUserLayer(options.clockStart);
  internal::SetFrameFill(options.frameFill);
  internal::ResetMenuAnswers(true);
  detail::Headless()->SetAudioDevice(options.audioDevice);
  internal::ResetDialogAnswers(true);
  windowsDirectory_ = MakeWindowsDirectory();
  detail::SetWindowsDirectoryOverride(windowsDirectory_.string());
  detail::ResetProfileFileName();
  if (options.withoutFontFile || !options.fontFile.empty()) {
    // The executable seems to lie in a directory of the session's own, with
    // the chosen font file or none beside it.
    executableDirectory_ = windowsDirectory_ / "program";
    std::error_code error;
    std::filesystem::create_directories(executableDirectory_, error);
    // The font is copied under the name the program looks for, whatever the chosen file is called.
    // The directory lies inside the Windows directory and is removed along with it.
    if (!options.withoutFontFile &&
        !std::filesystem::copy_file(options.fontFile, executableDirectory_ / kProgramFontFileName, error))
      ADD_FAILURE() << "the font file " << options.fontFile << " cannot be used: " << error.message();
    detail::SetModuleDirectoryOverride(executableDirectory_.string());
  }
  BeginPrinting(options.printers);
}

Session::~Session() {
  // Windows go first, while the backend, screen and GDI objects still exist for their destroy
  // handlers.
  internal::DestroyAllWindows();
  detail::SetModuleDirectoryOverride("");
  internal::ResetUserLayer(0);
  internal::ResetMenuAnswers(false);
  internal::ResetDialogAnswers(false);
  detail::SetWindowsDirectoryOverride("");
  detail::ResetProfileFileName();
  std::error_code ignored;
  // Removal errors are ignored, so leftover files don't fail the test.
  if (!windowsDirectory_.empty()) std::filesystem::remove_all(windowsDirectory_, ignored);
  detail::ResetObjects();  // printer DCs first: they abort their jobs
  EndPrinting();
  detail::ResetFontEngine();
  detail::UseResourceTable(nullptr);
  // Tests without a session find the default screen, whatever this one was.
  const SessionOptions defaults;
  detail::Screen().Reset(defaults.width, defaults.height, ToPixelFormat(defaults.format));
  // Clears any heap failure a test had set up, so that it doesn't strike the next one.
  HeapResetFailureInjection();
  active = false;
}

void FailNthGdiCreation(GdiCreation kind, unsigned long n) {
  // Converted by number, so the values of both enums must agree.
  detail::FailNthCreation(static_cast<detail::CreationKind>(kind), n);
}

}  // namespace w16::testing
