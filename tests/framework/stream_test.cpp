/*
 * Pins down how a memory Stream lays out values and chunks, how chunk limits bound reads, how data
 * is edited in place, and what is left after a failure. Tests typically write through one stream,
 * take its data with StreamBytes and compare that with bytes built by hand from Header and Concat.
 * ReaderOf turns such bytes into a reading stream, which holds reader and writer to one fixed
 * layout and not merely to each other. A stream has a single position for both directions, so
 * reading back what was written takes a seek as well as a mode change.
 */
#include "framework/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/four_char_code.h"
#include "stream_bytes.h"
#include "w16/mempool.h"

namespace qc {
namespace {

using testing::Bytes;
using testing::ReaderOf;
using testing::StreamBytes;

class StreamTest : public ::testing::Test {
 protected:
  // Injected heap failures and the wait cursor hook live outside any one stream. Clearing them
  // here covers a test that leaves early through a failed ASSERT, which would otherwise pass its
  // settings on to the next test.
  void TearDown() override {
    w16::HeapResetFailureInjection();
    SetStreamWaitCursorStep(nullptr);
  }
};

// Tag and big-endian length of a chunk header.
Bytes Header(const char (&tag)[5], std::uint32_t length) {
  // The array reference in the signature admits only a four-character literal with its terminator.
  // Header("DATA", 5) gives 'D' 'A' 'T' 'A' 0 0 0 5; each cast keeps the low eight bits of the
  // shifted length.
  return {static_cast<unsigned char>(tag[0]), static_cast<unsigned char>(tag[1]), static_cast<unsigned char>(tag[2]),
          static_cast<unsigned char>(tag[3]), static_cast<unsigned char>(length >> 24),
          static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 8),
          static_cast<unsigned char>(length)};
}

// Joins the parts in order and adds nothing between them, so a pad byte has to be spelled out by
// the caller.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The header counts only the 5 data bytes, while the chunk takes 8 + 5 + 1 = 14 bytes in the
// stream. Both the end of writing and the end of reading must account for the pad, or the next
// header would be looked for one byte too early.
TEST_F(StreamTest, ChunkWithOddLengthIsPaddedAndSkippedWhole) {
  Stream stream(kStreamWrite);
  ASSERT_EQ(stream.StreamBeginWriteChunk(FourCharCode("DATA")), 0);
  unsigned char data[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(stream.StreamTransferBytes(data, 5), 0);
  ASSERT_EQ(stream.StreamEndChunk(), 0);
  const Bytes expected = Concat({Header("DATA", 5), {1, 2, 3, 4, 5, 0}});
  EXPECT_EQ(StreamBytes(stream), expected);
  EXPECT_EQ(stream.StreamPosition(), 14);

  // Reads just one of the five bytes, so that StreamEndChunk has to skip the other four and the
  // pad by itself to arrive at 14.
  auto reader = ReaderOf(expected);
  EXPECT_EQ(reader->StreamBeginReadChunk(), FourCharCode("DATA"));
  EXPECT_EQ(reader->StreamChunkRemaining(), 5);
  unsigned char first = 0;
  EXPECT_EQ(reader->StreamTransferValue(&first, 1), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(reader->StreamEndChunk(), 0);
  EXPECT_EQ(reader->StreamPosition(), 14);
  EXPECT_EQ(reader->StreamBeginReadChunk(), 0u);  // the data is exhausted
}

// A length of 0 is even, so the chunk is its 8-byte header alone. Reading inside it fails at once,
// though beginning it succeeds.
TEST_F(StreamTest, EmptyChunkHasNoPad) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("NONE")), 0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);
  EXPECT_EQ(StreamBytes(stream), Header("NONE", 0));
  auto reader = ReaderOf(StreamBytes(stream));
  EXPECT_EQ(reader->StreamBeginReadChunk(), FourCharCode("NONE"));
  EXPECT_EQ(reader->StreamChunkRemaining(), 0);
  unsigned char b = 0;
  EXPECT_EQ(reader->StreamTransferValue(&b, 1), kStreamShortRead);
}

// The chunk's data lies at 8 and 9, so its limit is 10. The header of NEXT follows there, which
// means a read that ignored the limit would find enough bytes and succeed.
TEST_F(StreamTest, ReadsAreBoundedByTheChunk) {
  // A 2-byte chunk followed by more data that the chunk must hide.
  auto reader = ReaderOf(Concat({Header("TWO ", 2), {0xAB, 0xCD}, Header("NEXT", 0)}));
  ASSERT_EQ(reader->StreamBeginReadChunk(), FourCharCode("TWO "));
  std::uint32_t value = 0x11111111;
  EXPECT_EQ(reader->StreamTransferValue(&value, 4), kStreamShortRead);
  EXPECT_EQ(value, 0x11111111u);  // a short value is not taken
  EXPECT_EQ(reader->StreamPosition(), 10);
  // A second try at the limit gives the same short read and stays at 10, so a caller that repeats
  // a failed read cannot creep out of the chunk.
  EXPECT_EQ(reader->StreamTransferValue(&value, 4), kStreamShortRead);
  EXPECT_EQ(reader->StreamPosition(), 10);
  // The seek itself is not bounded by the chunk. The next transfer notices that 11 lies behind the
  // limit of 10, and reports that differently from merely running out of bytes at the limit.
  EXPECT_EQ(reader->StreamSeek(11), 0);
  EXPECT_EQ(reader->StreamTransferValue(&value, 4), kStreamPastEnd);
  EXPECT_EQ(reader->StreamPosition(), 11);
  unsigned char buffer[4] = {};
  // Goes back to the start of the chunk's data. Unlike the 4-byte value above, a raw byte transfer
  // hands over the part it could read: two bytes arrive and the rest of the buffer stays zero.
  EXPECT_EQ(reader->StreamSeek(8), 0);
  EXPECT_EQ(reader->StreamTransferBytes(buffer, 4), kStreamShortRead);  // the bytes that are there arrive
  EXPECT_EQ(buffer[0], 0xAB);
  EXPECT_EQ(buffer[1], 0xCD);
  EXPECT_EQ(buffer[2], 0);
  EXPECT_EQ(reader->StreamEndChunk(), 0);
  EXPECT_EQ(reader->StreamBeginReadChunk(), FourCharCode("NEXT"));
}

// FORM holds 4 type bytes, ONE with 8 + 1 + 1 bytes and TWO with 8 + 2, so its length is 24. The
// pad of an inner chunk counts towards the outer length, though not towards the inner one. Two
// more bytes are written behind FORM to show which limit applies after each end.
TEST_F(StreamTest, NestedChunksRestoreTheEnclosingLimit) {
  Stream stream(kStreamWrite);
  std::uint16_t word = 0x0102;
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("FORM")), 0);
  std::uint32_t type = FourCharCode("TEST");
  EXPECT_EQ(stream.StreamTransferValue(&type, 4), 0);
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("ONE ")), 0);
  // Type 1 moves the single byte at the variable's address, which is 0x02 of 0x0102 on a
  // little-endian host. The expected bytes below depend on that.
  EXPECT_EQ(stream.StreamTransferValue(&word, 1), 0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("TWO ")), 0);
  EXPECT_EQ(stream.StreamTransferValue(&word, 2), 0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);
  word = 0xFFFF;
  EXPECT_EQ(stream.StreamTransferValue(&word, 2), 0);  // behind the outer chunk
  const Bytes expected = Concat({Header("FORM", 4 + 10 + 10), {'T', 'E', 'S', 'T'}, Header("ONE ", 1), {0x02, 0},
                                 Header("TWO ", 2), {0x01, 0x02}, {0xFF, 0xFF}});
  ASSERT_EQ(StreamBytes(stream), expected);

  auto reader = ReaderOf(expected);
  ASSERT_EQ(reader->StreamBeginReadChunk(), FourCharCode("FORM"));
  EXPECT_EQ(reader->StreamTransferValue(&type, 4), 0);
  EXPECT_EQ(type, FourCharCode("TEST"));
  std::string tags;
  // The loop stops at FORM's end because no header fits within its limit, although two bytes of
  // data still follow in the stream. Ending each inner chunk puts the position on the next header.
  while (std::uint32_t tag = reader->StreamBeginReadChunk()) {
    for (int shift = 24; shift >= 0; shift -= 8) tags += static_cast<char>(tag >> shift);
    EXPECT_EQ(reader->StreamEndChunk(), 0);
  }
  EXPECT_EQ(tags, "ONE TWO ");
  // The failed begin left the outer chunk current: it is still the limit.
  EXPECT_EQ(reader->StreamChunkRemaining(), 0);
  EXPECT_EQ(reader->StreamTransferValue(&word, 2), kStreamShortRead);
  EXPECT_EQ(reader->StreamEndChunk(), 0);
  // No chunk is current any more: the data length is the limit.
  EXPECT_EQ(reader->StreamTransferValue(&word, 2), 0);
  EXPECT_EQ(word, 0xFFFF);
  EXPECT_EQ(reader->StreamTransferValue(&word, 2), kStreamShortRead);
}

// The chunk claims to end at 8 + 100 = 108, but the data ends at 11. Reads stop at the nearer of
// the two, while StreamEndChunk still goes to the claimed end. From 108 no further header can be
// read, so a loop over chunks finishes.
TEST_F(StreamTest, ChunkLongerThanTheDataStopsAtTheDataEnd) {
  auto reader = ReaderOf(Concat({Header("LONG", 100), {1, 2, 3}}));
  ASSERT_EQ(reader->StreamBeginReadChunk(), FourCharCode("LONG"));
  unsigned char buffer[8] = {};
  EXPECT_EQ(reader->StreamTransferBytes(buffer, 8), kStreamShortRead);
  EXPECT_EQ(reader->StreamPosition(), 11);
  EXPECT_EQ(reader->StreamEndChunk(), 0);
  EXPECT_EQ(reader->StreamPosition(), 108);
  EXPECT_EQ(reader->StreamBeginReadChunk(), 0u);
}

// OUTR ends at 8 + 12 = 20, and INNR's data starts at 16, which leaves 4 bytes of the 100 claimed.
// Ending INNR must therefore go to 20, where NEXT begins, and not to 116.
TEST_F(StreamTest, ANestedChunkEndsWithTheChunkAroundIt) {
  // INNER claims 100 bytes, but OUTER holds only its header and 4 more: the
  // bytes after OUTER must not be read as INNER's, nor read twice.
  auto reader = ReaderOf(Concat({Header("OUTR", 12), Header("INNR", 100), {1, 2, 3, 4}, Header("NEXT", 0)}));
  ASSERT_EQ(reader->StreamBeginReadChunk(), FourCharCode("OUTR"));
  ASSERT_EQ(reader->StreamBeginReadChunk(), FourCharCode("INNR"));
  EXPECT_EQ(reader->StreamChunkRemaining(), 4);
  // Four bytes are too few for a header, so this begin fails and leaves INNR current. The first
  // StreamEndChunk below closes INNR and the second closes OUTR.
  EXPECT_EQ(reader->StreamBeginReadChunk(), 0u);
  EXPECT_EQ(reader->StreamEndChunk(), 0);
  EXPECT_EQ(reader->StreamPosition(), 20);
  EXPECT_EQ(reader->StreamBeginReadChunk(), 0u);
  EXPECT_EQ(reader->StreamEndChunk(), 0);
  EXPECT_EQ(reader->StreamBeginReadChunk(), FourCharCode("NEXT"));
}

// As a signed number the length is -8, and 8 - 8 = 0 is where the header starts. The begin must
// refuse it with the same 0 that marks the end of the data, since that is what a reader's loop
// tests.
TEST_F(StreamTest, HeaderWithANegativeLengthEndsTheReadersLoop) {
  // 0xFFFFFFF8 would end the chunk at its own header: a reader would loop.
  auto reader = ReaderOf(Concat({Header("BAD ", 0xFFFFFFF8u), Header("NEXT", 0)}));
  EXPECT_EQ(reader->StreamBeginReadChunk(), 0u);
  EXPECT_EQ(reader->StreamChunkRemaining(), -1 - reader->StreamPosition());  // no chunk current
}

// OUTR and one header inside it are begun; `broken` tells a chunk that
// holds less than its header claims, and bytes that are no header, from a
// sound end.
TEST_F(StreamTest, AFramedBeginTellsAChunkCutShortFromASoundOne) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool outerBroken;
    std::uint32_t tag;
    bool broken;
  };
  const std::uint32_t inner = FourCharCode("INNR");
  // The container's length decides each case. With OUTR at 14, INNR's 8 + 5 + 1 bytes fit exactly;
  // at 12 only 4 of its 5 data bytes are inside, so it is broken even though the missing byte
  // exists in the stream. A tag of 0 occurs both with and without the flag, so the tag alone can't
  // tell a sound end from damaged data.
  const Case cases[] = {
      {"a chunk that fills its container", Concat({Header("OUTR", 12), Header("INNR", 4), {1, 2, 3, 4}}), false,
       inner, false},
      {"an odd chunk and its pad", Concat({Header("OUTR", 14), Header("INNR", 5), {1, 2, 3, 4, 5, 0}}), false, inner,
       false},
      {"a chunk past its container", Concat({Header("OUTR", 12), Header("INNR", 5), {1, 2, 3, 4, 5, 0}}), false,
       inner, true},
      {"both past the data", Concat({Header("OUTR", 100), Header("INNR", 5), {1, 2, 3, 4}}), true, inner, true},
      {"an empty container", Header("OUTR", 0), false, 0, false},
      {"half a header", Concat({Header("OUTR", 4), {'I', 'N', 'N', 'R'}}), false, 0, true},
      {"a negative length", Concat({Header("OUTR", 8), Header("INNR", 0xFFFFFFF8u)}), false, 0, true},
      // The cut is the container's: nothing of it is left to be a header.
      {"a container cut after its header", Header("OUTR", 8), true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto reader = ReaderOf(c.bytes);
    // Starts from the opposite of the expected answer, so a begin that forgets to set the flag
    // fails the test in either direction. The same is done again before the inner begin.
    bool broken = !c.outerBroken;
    ASSERT_EQ(reader->StreamBeginReadChunk(broken), FourCharCode("OUTR"));
    EXPECT_EQ(broken, c.outerBroken);
    broken = !c.broken;
    EXPECT_EQ(reader->StreamBeginReadChunk(broken), c.tag);
    EXPECT_EQ(broken, c.broken);
  }
}

// Types 1, 2, 4 and 8 are also the number of bytes moved, most significant byte first. Types 32,
// 64 and 128 move 2, 4 and 8 bytes with the least significant first, so 0x1234 becomes 12 34 as
// type 2 and 34 12 as type 32.
TEST_F(StreamTest, ValuesAreWrittenInTheirByteOrder) {
  struct Case {
    std::int16_t type;
    std::uint64_t value;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {1, 0xAB, {0xAB}},
      {2, 0x1234, {0x12, 0x34}},
      {4, 0x12345678, {0x12, 0x34, 0x56, 0x78}},
      {8, 0x0102030405060708, {1, 2, 3, 4, 5, 6, 7, 8}},
      {32, 0x1234, {0x34, 0x12}},
      {64, 0x12345678, {0x78, 0x56, 0x34, 0x12}},
      {128, 0x0102030405060708, {8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    Stream stream(kStreamWrite);
    // The variable is the value's own width in memory.
    unsigned char variable[8] = {};
    const int size = static_cast<int>(c.bytes.size());
    // Copies the value through an integer of its exact width. Taking the first bytes of the 64-bit
    // value instead would pick the wrong end on a big-endian host.
    if (size == 1) variable[0] = static_cast<unsigned char>(c.value);
    if (size == 2) { const auto v = static_cast<std::uint16_t>(c.value); std::memcpy(variable, &v, 2); }
    if (size == 4) { const auto v = static_cast<std::uint32_t>(c.value); std::memcpy(variable, &v, 4); }
    if (size == 8) std::memcpy(variable, &c.value, 8);
    EXPECT_EQ(stream.StreamTransferValue(variable, c.type), 0);
    EXPECT_EQ(StreamBytes(stream), c.bytes) << "type " << c.type;
    auto reader = ReaderOf(c.bytes);
    unsigned char back[8] = {};
    EXPECT_EQ(reader->StreamTransferValue(back, c.type), 0);
    EXPECT_EQ(std::memcmp(back, variable, static_cast<std::size_t>(size)), 0) << "type " << c.type;
  }
}

// 1.0 has the bit pattern 0x3FF0000000000000 in IEEE 754. Type 8 swaps bytes without regard to
// what they mean, so it serves doubles as well as 64-bit integers.
TEST_F(StreamTest, DoubleIsBigEndianIeee) {
  Stream stream(kStreamWrite);
  double one = 1.0;
  EXPECT_EQ(stream.StreamTransferValue(&one, 8), 0);
  EXPECT_EQ(StreamBytes(stream), (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(StreamTest, UnknownValueTypeMovesNothing) {
  Stream stream(kStreamWrite);
  std::uint32_t v = 1;
  EXPECT_EQ(stream.StreamTransferValue(&v, 3), kStreamUnknownType);
  EXPECT_EQ(stream.StreamPosition(), 0);
  EXPECT_TRUE(StreamBytes(stream).empty());
}

// Type 16 takes its size from the first byte: 200 gives 1 + 200 = 201 bytes. The odd total is
// chosen to show that this type adds no pad of its own, in contrast to a chunk.
TEST_F(StreamTest, LengthPrefixedStringHasNoPad) {
  unsigned char text[256];
  text[0] = 200;
  for (int i = 1; i <= 200; ++i) text[i] = static_cast<unsigned char>('a' + i % 26);
  Stream stream(kStreamWrite);
  EXPECT_EQ(stream.StreamTransferValue(text, 16), 0);
  const Bytes bytes = StreamBytes(stream);
  ASSERT_EQ(bytes.size(), 201u);
  EXPECT_EQ(bytes[0], 200);
  EXPECT_EQ(std::memcmp(bytes.data(), text, 201), 0);
  unsigned char back[256] = {};
  auto reader = ReaderOf(bytes);
  EXPECT_EQ(reader->StreamTransferValue(back, 16), 0);
  EXPECT_EQ(std::memcmp(back, text, 201), 0);
  // A missing length byte stops before the characters.
  auto empty = ReaderOf({});
  EXPECT_EQ(empty->StreamTransferValue(back, 16), kStreamShortRead);
}

// The two values make 8 bytes. Writing 2 bytes at offset 1 replaces offsets 1 and 2, leaves the
// position at 3 and must keep everything behind it, so the length remains 8.
TEST_F(StreamTest, WritingAfterASeekBackOverwritesAndNeverShortens) {
  Stream stream(kStreamWrite);
  std::uint32_t v = 0x01020304;
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
  std::uint16_t w = 0xAAAA;
  EXPECT_EQ(stream.StreamTransferValueAt(&w, 2, 1), 0);
  EXPECT_EQ(stream.StreamPosition(), 3);
  EXPECT_EQ(StreamBytes(stream), (Bytes{1, 0xAA, 0xAA, 4, 1, 2, 3, 4}));
  // A seek beyond the end leaves zeros in the gap.
  EXPECT_EQ(stream.StreamSeek(10), 0);
  // The write at 10 extends the data to 12, and offsets 8 and 9 were never written. They have to
  // be cleared, since grown memory could otherwise show up in the data.
  EXPECT_EQ(stream.StreamTransferValue(&w, 2), 0);
  EXPECT_EQ(StreamBytes(stream), (Bytes{1, 0xAA, 0xAA, 4, 1, 2, 3, 4, 0, 0, 0xAA, 0xAA}));
}

// Without the seek, the read would begin behind the four bytes just written and find nothing.
TEST_F(StreamTest, RoundTripThroughTheSameStream) {
  Stream stream(kStreamWrite);
  std::int32_t v = -5;
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
  EXPECT_EQ(stream.StreamSeek(0), 0);
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  std::int32_t back = 0;
  EXPECT_EQ(stream.StreamTransferValue(&back, 4), 0);
  EXPECT_EQ(back, -5);
  EXPECT_EQ(stream.StreamKind(), kMemoryStreamKind);
}

// In a mode that is neither reading nor writing, a transfer reports success but leaves the
// variable, the position and the data alone. A result of 0 therefore does not prove that bytes
// moved.
TEST_F(StreamTest, OtherModesMoveNothing) {
  Stream stream(kStreamWrite);
  std::uint32_t v = 7;
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
  EXPECT_EQ(stream.StreamSetMode(2), 0);
  EXPECT_EQ(stream.StreamSeek(0), 0);
  std::uint32_t other = 9;
  EXPECT_EQ(stream.StreamTransferValue(&other, 4), 0);
  EXPECT_EQ(other, 9u);
  EXPECT_EQ(stream.StreamPosition(), 0);
  EXPECT_EQ(StreamBytes(stream), (Bytes{0, 0, 0, 7}));
}

// StreamSeek accepts a negative position and returns 0; the refusal comes with the next transfer,
// in both modes. The length read at the end shows that none of the refused writes stored anything.
TEST_F(StreamTest, NegativePositionsAndCountsAreRefused) {
  Stream stream(kStreamWrite);
  unsigned char b = 1;
  EXPECT_EQ(stream.StreamSeek(-1), 0);
  EXPECT_EQ(stream.StreamTransferBytes(&b, 1), kStreamBadArgument);
  EXPECT_EQ(stream.StreamSeek(0), 0);
  EXPECT_EQ(stream.StreamTransferBytes(&b, -1), kStreamBadArgument);
  EXPECT_EQ(stream.StreamSetMode(kStreamRead), 0);
  EXPECT_EQ(stream.StreamSeek(-4), 0);
  EXPECT_EQ(stream.StreamTransferBytes(&b, 1), kStreamBadArgument);
  std::int32_t length = -1;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  EXPECT_EQ(length, 0);
}

// The edits work in reading mode too and leave the position as a plain offset: it is 3 before and
// after, even though other bytes then lie under it.
TEST_F(StreamTest, InsertAndDeleteEditInPlace) {
  auto stream = ReaderOf({1, 2, 3, 4, 5});
  EXPECT_EQ(stream->StreamSeek(3), 0);
  // Moves 2, 3, 4, 5 up by two, from offset 1 to offset 3. Offsets 1 and 2 are not cleared, so a
  // caller must fill the gap itself.
  EXPECT_EQ(stream->StreamInsertBytes(1, 2), 0);
  EXPECT_EQ(StreamBytes(*stream), (Bytes{1, 2, 3, 2, 3, 4, 5}));  // the gap keeps its old bytes
  EXPECT_EQ(stream->StreamPosition(), 3);
  EXPECT_EQ(stream->StreamInsertBytes(7, 2), 0);  // at the end: the gap is new and zero
  EXPECT_EQ(StreamBytes(*stream), (Bytes{1, 2, 3, 2, 3, 4, 5, 0, 0}));
  EXPECT_EQ(stream->StreamDeleteBytes(0, 3), 0);
  EXPECT_EQ(StreamBytes(*stream), (Bytes{2, 3, 4, 5, 0, 0}));
  EXPECT_EQ(stream->StreamPosition(), 3);
  // Six bytes remain here. Inserting is allowed up to the end, at 6, so 7 is refused; deleting 2
  // bytes at 5 would reach 7 and is refused as a whole, not trimmed to the one byte there.
  for (auto [at, n] : {std::pair{-1, 1}, std::pair{0, -1}, std::pair{7, 1}}) {
    EXPECT_EQ(stream->StreamInsertBytes(at, n), kStreamBadArgument) << at << "," << n;
  }
  for (auto [at, n] : {std::pair{-1, 1}, std::pair{0, -1}, std::pair{5, 2}}) {
    EXPECT_EQ(stream->StreamDeleteBytes(at, n), kStreamBadArgument) << at << "," << n;
  }
  EXPECT_EQ(StreamBytes(*stream), (Bytes{2, 3, 4, 5, 0, 0}));
}

// Bytes added by growing read as zero, unlike the gap that StreamInsertBytes opens in the middle
// of the data.
TEST_F(StreamTest, SetLengthGrowsWithZerosAndShrinks) {
  auto stream = ReaderOf({9, 9, 9});
  EXPECT_EQ(stream->StreamSetLength(5), 0);
  EXPECT_EQ(StreamBytes(*stream), (Bytes{9, 9, 9, 0, 0}));
  EXPECT_EQ(stream->StreamSetLength(1), 0);
  EXPECT_EQ(StreamBytes(*stream), (Bytes{9}));
  EXPECT_EQ(stream->StreamSetLength(-1), kStreamBadArgument);
}

// The source's position of 2 does not matter, as all three bytes are copied. In the target they go
// in at its current position, 1, and move it to 4; an empty source leaves it there.
TEST_F(StreamTest, TransferCopiesTheWholeDataIntoAnotherStream) {
  auto source = ReaderOf({1, 2, 3});
  EXPECT_EQ(source->StreamSeek(2), 0);
  Stream target(kStreamWrite);
  unsigned char b = 0xEE;
  EXPECT_EQ(target.StreamTransferValue(&b, 1), 0);
  EXPECT_EQ(source->Transfer(target), 0);
  EXPECT_EQ(StreamBytes(target), (Bytes{0xEE, 1, 2, 3}));
  Stream empty(kStreamWrite);
  EXPECT_EQ(empty.Transfer(target), 0);
  EXPECT_EQ(target.StreamPosition(), 4);
}

// The chunk is deliberately left open. If the reset kept it, the final StreamEndChunk would find a
// chunk whose header is no longer in the data.
TEST_F(StreamTest, ResetDropsDataAndChunksButKeepsTheVersion) {
  Stream stream(kStreamWrite);
  stream.StreamSetVersion(0x01000000);
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("OPEN")), 0);
  stream.StreamReset(kStreamRead);
  EXPECT_EQ(stream.StreamMode(), kStreamRead);
  EXPECT_EQ(stream.StreamPosition(), 0);
  EXPECT_EQ(stream.StreamVersion(), 0x01000000);
  std::int32_t length = -1;
  EXPECT_EQ(stream.StreamGetLength(length), 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(stream.StreamEndChunk(), kStreamBadArgument);  // no chunk is open
}

// The hook runs once for a transfer, not once for each byte: two transfers of 4 bytes give 2
// steps. Clearing the hook must not hinder later transfers.
TEST_F(StreamTest, WaitCursorStepsOnEveryByteTransfer) {
  static int steps;
  steps = 0;
  // The lambda captures nothing, which is possible because the counter is static. A static keeps
  // its value if the test runs again in the same process, so it is set to 0 above.
  SetStreamWaitCursorStep([] { ++steps; });
  Stream stream(kStreamWrite);
  std::uint32_t v = 1;
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
  EXPECT_EQ(stream.StreamTransferBytesAt(&v, 4, 0), 0);
  EXPECT_EQ(steps, 2);
  SetStreamWaitCursorStep(nullptr);
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
  EXPECT_EQ(steps, 2);
}

// Each injected failure hits one allocation and is then spent. The last transfer needs the same
// growth that failed before and succeeds, which shows that a failure leaves the stream usable.
TEST_F(StreamTest, FailedGrowthWritesNothing) {
  Stream stream(kStreamWrite);
  w16::HeapFailNthAllocation(1);  // the data array itself
  std::uint32_t v = 0x01020304;
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), kStreamOutOfMemory);
  EXPECT_EQ(stream.StreamPosition(), 0);
  // Fill the first 4096-byte step, then fail the next one.
  Bytes block(4094, 0x5A);
  ASSERT_EQ(stream.StreamTransferBytes(block.data(), 4094), 0);
  w16::HeapFailNthAllocation(1);
  // 4094 + 4 = 4098 exceeds the 4096 bytes held. Two of the four bytes would still fit, but none
  // may be written.
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), kStreamOutOfMemory);
  EXPECT_EQ(stream.StreamPosition(), 4094);
  EXPECT_EQ(StreamBytes(stream), block);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(stream.StreamSetLength(9000), kStreamOutOfMemory);
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(stream.StreamInsertBytes(0, 9000), kStreamOutOfMemory);
  EXPECT_EQ(StreamBytes(stream), block);
  EXPECT_EQ(stream.StreamTransferValue(&v, 4), 0);
}

// The sizes are chosen so that first a header and then a single pad byte is what no longer fits.
// Both calls must leave the data and the chunk state such that they can be tried again.
TEST_F(StreamTest, FailedChunkBeginAndEndChangeNothing) {
  // The data grows in steps of 4096 bytes; growth beyond two steps fails.
  Stream stream(kStreamWrite);
  Bytes filler(4089, 1);
  EXPECT_EQ(stream.StreamTransferBytes(filler.data(), 4089), 0);
  ASSERT_EQ(stream.StreamBeginWriteChunk(FourCharCode("OUTR")), 0);  // data from 4097 on
  Bytes data(8189 - 4097, 2);
  EXPECT_EQ(stream.StreamTransferBytes(data.data(), static_cast<std::int32_t>(data.size())), 0);
  // Set only after the data has grown to two steps. The limit stays in force for several calls,
  // and the copies StreamBytes makes stay within 8192 bytes, so they still succeed.
  w16::HeapFailAbove(8192);
  const Bytes before = StreamBytes(stream);
  EXPECT_EQ(stream.StreamBeginWriteChunk(FourCharCode("INNR")), kStreamOutOfMemory);  // 8 bytes do not fit
  EXPECT_EQ(StreamBytes(stream), before);
  EXPECT_EQ(stream.StreamPosition(), 8189);
  // The outer chunk is current again. With 3 more bytes its length is 4095:
  // odd, and the pad does not fit.
  unsigned char three[3] = {3, 3, 3};
  // The data now fills 8192 bytes exactly. The chunk runs from 4097, so it holds 8192 - 4097 =
  // 4095 bytes, and its pad would be byte 8193.
  ASSERT_EQ(stream.StreamTransferBytes(three, 3), 0);
  const Bytes full = StreamBytes(stream);
  EXPECT_EQ(stream.StreamEndChunk(), kStreamOutOfMemory);
  EXPECT_EQ(StreamBytes(stream), full);
  w16::HeapFailAbove(0);
  EXPECT_EQ(stream.StreamEndChunk(), 0);  // the chunk was still open
  const Bytes done = StreamBytes(stream);
  ASSERT_EQ(done.size(), 8193u);
  EXPECT_EQ(done.back(), 0);
  EXPECT_EQ(Bytes(done.begin() + 4089, done.begin() + 4097), Header("OUTR", 4095));
  EXPECT_EQ(stream.StreamPosition(), 8193);
}

TEST_F(StreamTest, FailedChunkStackGrowthOnReadingKeepsTheEnclosingChunk) {
  // Five nested chunks: the fifth push needs a second block for the stack.
  Stream stream(kStreamWrite);
  for (std::uint32_t tag : {FourCharCode("AAAA"), FourCharCode("BBBB"), FourCharCode("CCCC"), FourCharCode("DDDD"),
                            FourCharCode("EEEE"), FourCharCode("FFFF")}) {
    // Beginning each chunk without ending the one before nests them, so FFFF is empty and EEEE
    // contains just the 8 bytes of FFFF's header.
    EXPECT_EQ(stream.StreamBeginWriteChunk(tag), 0);
  }
  for (int i = 0; i < 6; ++i) EXPECT_EQ(stream.StreamEndChunk(), 0);
  auto reader = ReaderOf(StreamBytes(stream));
  for (int i = 0; i < 5; ++i) ASSERT_NE(reader->StreamBeginReadChunk(), 0u);
  const std::int32_t position = reader->StreamPosition();
  const std::int32_t remaining = reader->StreamChunkRemaining();
  // Fails the begin of FFFF. The result is the same 0 as at the end of the data, so the unchanged
  // position and remaining count are what allow the retry below to find the header.
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(reader->StreamBeginReadChunk(), 0u);
  EXPECT_EQ(reader->StreamPosition(), position);
  EXPECT_EQ(reader->StreamChunkRemaining(), remaining);
  EXPECT_EQ(reader->StreamBeginReadChunk(), FourCharCode("FFFF"));
}

}  // namespace
}  // namespace qc
