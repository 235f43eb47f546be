// A test session: resets the whole layer and pins what varies between runs.
// One session at a time; sessions do not nest.
#pragma once

#include <filesystem>

#include "w16/resource_table.h"
#include "w16/types.h"
#include "w16test/printing.h"

namespace w16::testing {

enum class ScreenFormat {
  Planar4,  // four 1-bit planes
  Packed4,  // two pixels per byte
  Index8,   // the emulated palette manager
  Rgb565,
  Rgb555,
  Rgb24,
  Rgb32,
};

struct SessionOptions {
  int width = 640;
  int height = 480;
  ScreenFormat format = ScreenFormat::Rgb32;
  bool reportBitBlt = true;  // RC_BITBLT in RASTERCAPS
  DWORD clockStart = 0;      // the fake clock's first reading, in ms
  bool frameFill = false;    // document frames fill the screen (as on the desktop)
  bool audioDevice = false;  // sounds play (TRUE) or find no device (FALSE); recorded either way
  // The resource table LoadBitmap and the resource calls read; null: the
  // program's (ProgramResources()).
  const ResourceTable* resources = nullptr;
  PrinterOptions printers;
  // The program's font file: empty, the one the build put beside the test
  // executable (the project's); otherwise this file stands beside the
  // executable under the name the program looks for. With withoutFontFile
  // none lies there.
  std::filesystem::path fontFile;
  bool withoutFontFile = false;
};

class Session {
 public:
  explicit Session(const SessionOptions& options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const SessionOptions& Options() const { return options_; }
  // The session's private Windows directory (removed at the end).
  const std::filesystem::path& WindowsDirectory() const { return windowsDirectory_; }

 private:
  SessionOptions options_;
  std::filesystem::path windowsDirectory_;
  std::filesystem::path executableDirectory_;  // only while the session moves the executable
};

// GDI creation failure injection: the n-th creation of that kind from now on
// fails (1 = the next one, 0 turns it off). Reset by each session.
enum class GdiCreation { Bitmap, DC, Region, Font };
void FailNthGdiCreation(GdiCreation kind, unsigned long n);

}  // namespace w16::testing
