// A texture for span tests: texel (c, r) given by a function, one row
// pointer per row, as the span routines read pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qc::test {

struct Texture {
  int width;
  int height;
  std::vector<std::uint8_t> texels;
  std::vector<const std::uint8_t*> rows;
  template <class F>
  Texture(int w, int h, F texel) : width(w), height(h), texels(static_cast<std::size_t>(w * h)) {
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) texels[static_cast<std::size_t>(r * w + c)] = static_cast<std::uint8_t>(texel(c, r));
    for (int r = 0; r < h; ++r) rows.push_back(&texels[static_cast<std::size_t>(r * w)]);
  }
};

}  // namespace qc::test
