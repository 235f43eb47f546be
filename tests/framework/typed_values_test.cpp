/*
 * Checks how numeric type codes turn a caller's variable into stream bytes and back, and how
 * stream versions and leading tags are written, read and judged. One table of cases, each with the
 * variable, its exact bytes and the value expected after reading, drives both the writing and the
 * reading test. The value read back is listed separately because colours lose precision on the
 * way. Further tests cover text that is too long, input that ends early and a failed allocation,
 * where the rules for what is kept differ between reading and writing.
 */
#include "framework/typed_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "framework/four_char_code.h"
#include "framework/rgb_color.h"
#include "stream_bytes.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::Bytes;
using testing::ReaderOf;
using testing::StreamBytes;

// A variable of any code, as the caller keeps it in memory.
union Variable {
  // Three longs cover the widest numeric codes, 12 bytes. The 256-byte arrays hold the longest
  // text, 255 characters with either a terminator or a count byte.
  std::uint32_t longs[3];
  std::uint16_t words[4];
  RGBColor color;
  char text[256];
  unsigned char counted[256];
};

Variable Longs(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
  Variable v{};
  v.longs[0] = a;
  v.longs[1] = b;
  v.longs[2] = c;
  return v;
}

Variable Words(std::uint16_t a, std::uint16_t b, std::uint16_t c = 0, std::uint16_t d = 0) {
  Variable v{};
  v.words[0] = a;
  v.words[1] = b;
  v.words[2] = c;
  v.words[3] = d;
  return v;
}

// Copies the terminator as well, so the string may have at most 255 characters.
Variable Text(const std::string& s) {
  Variable v{};
  std::memcpy(v.text, s.c_str(), s.size() + 1);
  return v;
}

// Puts the count in the first byte and adds no terminator. The count fits one byte only up to 255
// characters, which is also all the array can take.
Variable Counted(const std::string& s) {
  Variable v{};
  v.counted[0] = static_cast<unsigned char>(s.size());
  std::memcpy(v.counted + 1, s.data(), s.size());
  return v;
}

// The bytes of the caller's variable that a numeric code fills.
std::size_t VariableSize(std::int16_t code) {
  // These are sizes in memory, not in the stream: code 110 fills 6 bytes from 4 stream bytes. The
  // default serves the three-long codes 107 to 109; text codes are compared by other means and
  // don't come here.
  switch (code) {
    case 101: case 102: return 4;
    case 103: case 106: case 111: return 8;
    case 104: case 105: case 110: return 6;
    default: return 12;
  }
}

// Bytes must match exactly when writing, whereas readBack may differ from variable where the
// stream form holds less than the memory form.
struct Case {
  const char* name;
  std::int16_t code;
  Variable variable;
  Bytes bytes;
  Variable readBack;  // what reading the bytes gives
};

std::vector<Case> Cases() {
  // A colour keeps only the high byte of each word, so 0x1234 is stored as 0x12 and comes back as
  // 0x1200. Code 110 puts a zero byte in front; code 111 puts the high byte of the fourth word
  // there. Text is padded to an even total including its count byte: "ab" takes 1 + 2 + 1 bytes,
  // "abc" takes 1 + 3.
  return {
      {"fixed one", 101, Longs(0x00010000), {0x00, 0x01, 0x00, 0x00}, Longs(0x00010000)},
      {"high word first", 101, Longs(0x03040102), {0x03, 0x04, 0x01, 0x02}, Longs(0x03040102)},
      {"two words", 102, Words(0x0102, 0x0304), {0x01, 0x02, 0x03, 0x04}, Words(0x0102, 0x0304)},
      {"rectangle", 103, Words(0xFFFF, 2, 0x0300, 4), {0xFF, 0xFF, 0, 2, 3, 0, 0, 4}, Words(0xFFFF, 2, 0x0300, 4)},
      {"three words", 104, Words(1, 2, 3), {0, 1, 0, 2, 0, 3}, Words(1, 2, 3)},
      {"three words again", 105, Words(1, 2, 3), {0, 1, 0, 2, 0, 3}, Words(1, 2, 3)},
      {"fixed point", 106, Longs(0x00018000, 0xFFFF0000), {0, 1, 0x80, 0, 0xFF, 0xFF, 0, 0},
       Longs(0x00018000, 0xFFFF0000)},
      {"position", 107, Longs(1, 2, 3), {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}, Longs(1, 2, 3)},
      {"rotation", 108, Longs(1, 2, 3), {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}, Longs(1, 2, 3)},
      {"shear", 109, Longs(1, 2, 3), {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}, Longs(1, 2, 3)},
      {"colour", 110, Words(0x1234, 0x00FF, 0xFFFF), {0x00, 0x12, 0x00, 0xFF}, Words(0x1200, 0x0000, 0xFF00)},
      {"colour and opacity", 111, Words(0x1234, 0x5678, 0x9ABC, 0xF000), {0xF0, 0x12, 0x56, 0x9A},
       Words(0x1200, 0x5600, 0x9A00, 0xF000)},
      {"odd text", 112, Text("abc"), {3, 'a', 'b', 'c'}, Text("abc")},
      {"even text", 112, Text("ab"), {2, 'a', 'b', 0}, Text("ab")},
      {"empty text", 112, Text(""), {0, 0}, Text("")},
      {"odd counted", 113, Counted("xyz"), {3, 'x', 'y', 'z'}, Counted("xyz")},
      {"even counted", 113, Counted("xy"), {2, 'x', 'y', 0}, Counted("xy")},
  };
}

TEST(TypedValueTest, WritesTheExactBytes) {
  for (Case c : Cases()) {
    Stream stream(kStreamWrite);
    EXPECT_EQ(TransferTypedField(stream, &c.variable, c.code), 0) << c.name;
    EXPECT_EQ(StreamBytes(stream), c.bytes) << c.name;
  }
}

TEST(TypedValueTest, ReadsTheBytesBack) {
  for (const Case& c : Cases()) {
    auto reader = ReaderOf(c.bytes);
    Variable back{};
    // The fill differs from zero so that a byte the read should have set, but did not, shows up in
    // the comparison.
    std::memset(&back, 0xEE, sizeof back);
    EXPECT_EQ(TransferTypedField(*reader, &back, c.code), 0) << c.name;
    EXPECT_EQ(reader->StreamPosition(), static_cast<std::int32_t>(c.bytes.size())) << c.name;
    // Compares only what the read defines: text up to its terminator, counted text up to its
    // count, numbers up to VariableSize. Bytes behind that may still hold the fill.
    if (c.code == 112) {
      EXPECT_STREQ(back.text, c.readBack.text) << c.name;
    } else if (c.code == 113) {
      EXPECT_EQ(std::memcmp(back.counted, c.readBack.counted, 1 + c.readBack.counted[0]), 0) << c.name;
    } else {
      EXPECT_EQ(std::memcmp(&back, &c.readBack, VariableSize(c.code)), 0) << c.name;
    }
  }
}

// The count is a single byte, so 255 of the 300 characters are kept. With the count that makes 256
// bytes, already an even total.
TEST(TypedValueTest, LongTextIsCutTo255Characters) {
  std::string long300(300, 'q');
  Stream stream(kStreamWrite);
  EXPECT_EQ(TransferTypedField(stream, long300.data(), 112), 0);
  const Bytes bytes = StreamBytes(stream);
  ASSERT_EQ(bytes.size(), 256u);  // odd length: no pad
  EXPECT_EQ(bytes[0], 255);
  auto reader = ReaderOf(bytes);
  Variable back{};
  EXPECT_EQ(TransferTypedField(*reader, &back, 112), 0);
  EXPECT_EQ(std::string(back.text), std::string(255, 'q'));
}

TEST(TypedValueTest, ShortReadEndsTheChainAndKeepsWhatArrived) {
  // Six bytes of a 12-byte position: the first value and the next high word.
  auto reader = ReaderOf({0, 0, 0, 7, 0, 1});
  Variable v = Longs(0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC);
  // The second long ends up as 0x0001BBBB: its high word arrived and its low word kept the old
  // value. So a long is moved as two words, and a caller must not use the variable after a short
  // read as if it were whole.
  EXPECT_EQ(TransferTypedField(*reader, &v, 107), kStreamShortRead);
  EXPECT_EQ(v.longs[0], 7u);
  EXPECT_EQ(v.longs[1], 0x0001BBBBu);
  EXPECT_EQ(v.longs[2], 0xCCCCCCCCu);
  EXPECT_EQ(TransferTypedField(*reader, &v, 101), kStreamShortRead);
}

// The count promises 5 characters but 2 arrive. The terminator has to follow those 2, or the 'z'
// fill would run on as part of the string.
TEST(TypedValueTest, TextCutShortIsStillTerminated) {
  auto reader = ReaderOf({5, 'a', 'b'});
  Variable v{};
  std::memset(v.text, 'z', sizeof v.text);
  EXPECT_EQ(TransferTypedField(*reader, &v, 112), kStreamShortRead);
  EXPECT_STREQ(v.text, "ab");
}

// 4090 + 12 = 4102 passes the 4096-byte step, although the first 6 bytes would still fit. A failed
// write must not leave such a part behind, in contrast to a short read, which keeps what arrived.
TEST(TypedValueTest, FailedWriteLeavesNothing) {
  Stream stream(kStreamWrite);
  Bytes filler(4090, 1);
  EXPECT_EQ(stream.StreamTransferBytes(filler.data(), 4090), 0);
  Variable v = Longs(1, 2, 3);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(TransferTypedField(stream, &v, 107), kStreamOutOfMemory);
  // These tests have no fixture to clear the injection, so it is done here, before StreamBytes
  // builds its copy.
  w16::HeapResetFailureInjection();
  EXPECT_EQ(StreamBytes(stream), filler);
  EXPECT_EQ(stream.StreamPosition(), 4090);
}

TEST(TypedValueTest, UnknownCodeMovesNothing) {
  Stream stream(kStreamWrite);
  Variable v = Longs(1);
  // 100 and 114 lie directly outside the range of codes used in Cases, 101 to 113.
  for (std::int16_t code : {100, 114, 0}) EXPECT_EQ(TransferTypedField(stream, &v, code), kStreamUnknownType);
  EXPECT_EQ(stream.StreamPosition(), 0);
}

TEST(StreamVersionTest, WritesAndRemembersTheVersion) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(TransferStreamVersion(stream), 0);
  EXPECT_EQ(StreamBytes(stream), (Bytes{0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(stream.StreamVersion(), 0x01000000);
}

// Reading stores whatever version it finds and returns 0; rejecting it is left to
// StreamVersionAccepted. The cases sit on both edges of the accepted range, and 0x80000000 is
// negative as a signed number.
TEST(StreamVersionTest, ReadsTheVersionAndReadersJudgeIt) {
  struct Case {
    Bytes bytes;
    std::int32_t version;
    bool accepted;
  };
  for (const Case& c : {Case{{1, 0, 0, 0}, 0x01000000, true}, Case{{1, 0xFF, 0xFF, 0xFF}, 0x01FFFFFF, true},
                        Case{{2, 0, 0, 0}, 0x02000000, false}, Case{{0, 0xFF, 0xFF, 0xFF}, 0x00FFFFFF, false},
                        Case{{0x80, 0, 0, 0}, static_cast<std::int32_t>(0x80000000u), false}}) {
    auto reader = ReaderOf(c.bytes);
    EXPECT_EQ(TransferStreamVersion(*reader), 0);
    EXPECT_EQ(reader->StreamVersion(), c.version);
    EXPECT_EQ(StreamVersionAccepted(reader->StreamVersion()), c.accepted) << c.version;
  }
  auto shortReader = ReaderOf({1, 0});
  // Gives the version a recognisable value first, to show that a short read does not overwrite it.
  shortReader->StreamSetVersion(7);
  EXPECT_EQ(TransferStreamVersion(*shortReader), kStreamShortRead);
  EXPECT_EQ(shortReader->StreamVersion(), 7);
}

// The result depends on the mode: writing returns 0 on success, while reading returns 1 for a
// match and 0 for none.
TEST(LeadingTagTest, WritesOrChecksTheCode) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(TransferOrCheckTag(stream, FourCharCode("FEAT")), 0);
  EXPECT_EQ(StreamBytes(stream), (Bytes{'F', 'E', 'A', 'T'}));
  for (auto [code, match] : {std::pair{FourCharCode("FEAT"), 1}, std::pair{FourCharCode("PRSM"), 0}}) {
    auto reader = ReaderOf({'F', 'E', 'A', 'T'});
    EXPECT_EQ(TransferOrCheckTag(*reader, code), match);
  }
  auto empty = ReaderOf({});
  // Asks for code 0 on purpose. A variable that starts at 0 and is never filled would compare
  // equal if the failed read were ignored.
  EXPECT_EQ(TransferOrCheckTag(*empty, 0), 0);  // nothing read is no match
}

// The tag is looked up at the start of the data although the position is at 8, behind it. If
// position or mode were not put back, the next write would overwrite the tag or not happen at all.
TEST(LeadingTagTest, PeekRestoresPositionAndMode) {
  Stream clipboard(kStreamWrite);
  EXPECT_EQ(PeekLeadingTag(clipboard, FourCharCode("PRSM")), 0);  // nothing written
  EXPECT_EQ(TransferOrCheckTag(clipboard, FourCharCode("PRSM")), 0);
  std::uint32_t more = 5;
  EXPECT_EQ(clipboard.StreamTransferValue(&more, 4), 0);
  EXPECT_EQ(PeekLeadingTag(clipboard, FourCharCode("PRSM")), 1);
  EXPECT_EQ(PeekLeadingTag(clipboard, FourCharCode("SLIC")), 0);
  EXPECT_EQ(clipboard.StreamPosition(), 8);
  EXPECT_EQ(clipboard.StreamMode(), kStreamWrite);
}

}  // namespace
}  // namespace qc
