#include "w16test/session.h"

#include <gtest/gtest.h>

#include "gdi/font_engine.h"
#include "gdi/objects.h"
#include "gdi/virtual_screen.h"
#include "w16/mempool.h"

namespace w16::testing {
namespace {

bool active = false;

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
}

Session::~Session() {
  detail::ResetObjects();
  detail::ResetFontEngine();
  HeapResetFailureInjection();
  active = false;
}

void FailNthGdiCreation(GdiCreation kind, unsigned long n) {
  detail::FailNthCreation(static_cast<detail::CreationKind>(kind), n);
}

}  // namespace w16::testing
