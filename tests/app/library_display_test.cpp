// Under a real X server, with xdotool, on a copy of the sample model: an
// object library opened beside it gives its chair to the clipboard (Copy),
// then a new library made from File > Library... takes it (Paste) and shows
// its row, "Object 1", and the chair in its walk view as the first library
// showed them. The chair comes from a library the test writes, where the
// screen position of a chair in a Top View would be a guess.
#include "../platform/xvfb_fixture.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "library/library_bytes.h"

namespace {

using namespace w16test_xvfb;

constexpr auto kStartLimit = 60s;
constexpr auto kShowLimit = 60s;
// The screen has settled when it stays the same this long (a sanitizer
// build draws slowly).
constexpr auto kStillTime = 1s;
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The library window's item list column, left of its walk view.
constexpr int kListWidth = 135;

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};

// Where two pictures of the screen differ.
Box Differing(const Shot& a, const Shot& b) {
  Box box{a.width, a.height, 0, 0};
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
  return box;
}

std::vector<unsigned> Block(const Shot& s, const Box& r) {
  std::vector<unsigned> pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.push_back(s.At(x, y));
  return pixels;
}

void WriteFile(const fs::path& path, const qc::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class LibraryDisplay : public XvfbTest {
 protected:
  // The screen once it stopped changing and differs from `last` (any
  // picture when there is none).
  std::optional<Shot> Settled(const std::optional<Shot>& last = std::nullopt) {
    std::vector<unsigned> before;
    return WaitForShot(
        [&](const Shot& s) {
          if (s.width != kScreenWidth || (last && s.pixels == last->pixels)) return false;
          const bool same = s.pixels == before;
          before = s.pixels;
          std::this_thread::sleep_for(kStillTime);
          return same;
        },
        kShowLimit);
  }
  void Keys(const std::string& keys) { Shell(env_ + " xdotool key --window " + window_ + " " + keys); }
  void Type(const std::string& text) { Shell(env_ + " xdotool type --window " + window_ + " '" + text + "'"); }

  std::string window_;
};

TEST_F(LibraryDisplay, ANewLibraryShowsThePastedChairAsItsFirstRowAndInItsWalkView) {
  const fs::path sample = dir_ / "SAMPLE.CRV", chairs = dir_ / "chairs.crb", tools = dir_ / "tools.crb";
  Process generator({SAMPLE_GENERATOR, sample.string()}, {});
  ASSERT_EQ(generator.WaitExit(kStartLimit), std::optional<int>(0)) << "the sample model was not written";
  const qc::Bytes chairLibrary = qc::LibraryOf({qc::ChairClipboard()});
  WriteFile(chairs, chairLibrary);
  StartProgram(QUARLE, {"W16_SCREEN=" + std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight)}, false,
               {sample.string(), chairs.string()});
  const std::optional<Shot> withChair = Settled();
  ASSERT_TRUE(withChair) << "the sample with its library did not settle";
  window_ = HostWindow("Quarle Corvanthium");
  ASSERT_FALSE(window_.empty()) << "no host window titled with the program's name";

  // Copy the chair, close its library: what closes is its window.
  Keys("ctrl+c ctrl+F4");
  const std::optional<Shot> closed = Settled(withChair);
  ASSERT_TRUE(closed) << "Ctrl+F4 did not close the library";
  const Box library = Differing(*withChair, *closed);
  ASSERT_FALSE(library.Empty());

  // File > Library..., a new name in the "Open Library" chooser.
  Keys("alt+f b");
  const std::optional<Shot> chooser = Settled(closed);
  ASSERT_TRUE(chooser) << "File > Library... showed no chooser";
  Type(tools.string());
  Keys("Return");
  const std::optional<Shot> empty = Settled(chooser);
  ASSERT_TRUE(empty) << "the new library did not open";
  EXPECT_EQ(fs::file_size(tools), 12u) << "a new library is empty";

  Keys("ctrl+v");
  const std::optional<Shot> pasted = Settled(empty);
  ASSERT_TRUE(pasted) << "Paste showed nothing";
  Box walk = library;
  walk.left += kListWidth;
  EXPECT_NE(Block(*pasted, walk), Block(*empty, walk)) << "the walk view shows no chair";
  EXPECT_EQ(Block(*pasted, library), Block(*withChair, library))
      << "the new library does not show its row and the chair as the first one did";
  std::ifstream in(tools, std::ios::binary);
  EXPECT_EQ(qc::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), chairLibrary)
      << "the pasted chair is not the copied one";
  demo_.reset();
}

}  // namespace
