// The file of a new document, written with no window open on a pinned screen
// (1024 x 768 at 32 bits, one device), kept beside this test: every chunk a
// save writes, with the preferences' defaults and the observer at home.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "document_fixture.h"
#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "w16test/session.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr char kGolden[] = "new_document.crv";

w16::testing::SessionOptions PinnedScreen() {
  w16::testing::SessionOptions options;
  options.width = 1024;
  options.height = 768;
  return options;
}

Bytes ReadGolden() {
  std::ifstream in(kGolden, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t n) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Where a tag first stands in the file from `from` on.
std::size_t Find(const Bytes& bytes, const char (&tag)[5], std::size_t from = 0) {
  const auto at = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), tag, tag + 4);
  return static_cast<std::size_t>(at - bytes.begin());
}

TEST(NewDocumentFileTest, ANewDocumentWritesTheGoldenFileAndReadsBackToIt) {
  w16::testing::Session session(PinnedScreen());
  InitDrawingLayer(w16::HINSTANCE{});
  ASSERT_EQ(BuildScreenDevices(), 0);
  {
    test::DocumentPtr document = test::NewDocument();
    const Bytes bytes = test::ModelFileBytes(*document);
    ASSERT_TRUE(std::filesystem::exists(kGolden));
    EXPECT_EQ(bytes, ReadGolden());

    // The observer's chunk follows the compact one (the preference form's
    // type comes first).
    const std::size_t observer = Find(bytes, "QPRF", Find(bytes, "CPRF")) + 8;
    const Bytes home = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x42, 0, 0};
    EXPECT_EQ(Slice(bytes, observer, 14), home);
    EXPECT_EQ(Slice(bytes, observer + 26, 6), (Bytes{0, 0x23, 0, 0x24, 0, 0}));
    const std::size_t layout = Find(bytes, "PWIN") + 8;
    EXPECT_EQ(Slice(bytes, layout, 2), (Bytes{0, 4}));
    const Bytes numbers = {bytes[layout + 2 + 16], bytes[layout + 2 + 18 + 16], bytes[layout + 2 + 36 + 16],
                           bytes[layout + 2 + 54 + 16]};
    EXPECT_EQ(numbers, (Bytes{0, 0, 0, 0}));  // high bytes of 8, 12, 1 and 7
    EXPECT_EQ(Slice(bytes, layout + 2 + 36 + 12, 4), (Bytes{0, 0, 0x80, 0}));  // the Top view at half zoom

    test::DocumentPtr read = test::NewDocument();
    auto stream = test::StreamOf(bytes);
    ASSERT_EQ(read->Transfer(*stream), 0);
    EXPECT_EQ(test::ModelFileBytes(*read), bytes);
  }
  DestroyScreenDevices();
  ShutdownDrawingLayer();
}

}  // namespace
}  // namespace qc
