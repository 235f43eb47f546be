// The screen the platform benchmarks measure on: 1024 x 768 at 32 bits.
#pragma once

#include "w16test/session.h"

namespace w16::bench {

inline w16::testing::SessionOptions Screen1024() {
  w16::testing::SessionOptions options;
  options.width = 1024;
  options.height = 768;
  return options;
}

}  // namespace w16::bench
