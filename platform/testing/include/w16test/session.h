// A test session: resets the whole layer and pins what varies between runs.
// One session at a time; sessions do not nest.
#pragma once

#include "w16/types.h"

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
};

class Session {
 public:
  explicit Session(const SessionOptions& options = {});
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const SessionOptions& Options() const { return options_; }

 private:
  SessionOptions options_;
};

// GDI creation failure injection: the n-th creation of that kind from now on
// fails (1 = the next one, 0 turns it off). Reset by each session.
enum class GdiCreation { Bitmap, DC, Region, Font };
void FailNthGdiCreation(GdiCreation kind, unsigned long n);

}  // namespace w16::testing
