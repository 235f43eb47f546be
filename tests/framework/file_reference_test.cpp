/*
 * Checks how a File is written into a stream as a reference to another file and how reading
 * resolves that reference to a real file again. File::Transfer works in both directions, depending
 * on the stream's mode. The expected bytes are built by small helpers, so the chunk layout is
 * spelled out here independently of the code under test. A reference holds the file name, its
 * absolute directory levels and, when a base file was set, the way from the base's directory to
 * the target. Reading tries the absolute place first and then the relative way, so
 * FileSetRelativeBase has to be called before Transfer on both sides. The last tests cover path
 * splitting and FileSpec.
 */
#include "framework/file_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "stream_bytes.h"
#include "temp_directory.h"
#include "w16test/session.h"

namespace qc {
namespace {

using testing::Bytes;
using testing::ReaderOf;
using testing::StreamBytes;
using testing::TempDirectory;
using testing::WriteWholeFile;

// A length byte goes in front of the characters, so "TEX" becomes 3 T E X and an empty string a
// single zero byte. One byte limits the text to 255 characters.
Bytes Text(const std::string& s) {
  Bytes b(s.begin(), s.end());
  b.insert(b.begin(), static_cast<unsigned char>(s.size()));
  return b;
}

// The high byte comes first: 3 gives 00 03, and 0xFFFF gives FF FF.
Bytes Word(int v) { return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)}; }

// An "FPTH" chunk around the body, padded to even length.
Bytes Chunk(const std::vector<Bytes>& parts, const char* tag = "FPTH") {
  Bytes body;
  for (const Bytes& p : parts) body.insert(body.end(), p.begin(), p.end());
  Bytes out(tag, tag + 4);
  // The size is taken before padding, so an odd body records its true length and the added zero
  // byte is not counted.
  const auto n = static_cast<std::uint32_t>(body.size());
  // The shifts 24, 16, 8 and 0 write the size as four bytes, highest first.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(n >> shift));
  out.insert(out.end(), body.begin(), body.end());
  if (n & 1) out.push_back(0);
  return out;
}

Bytes Concat(const Bytes& a, const Bytes& b) {
  Bytes out = a;
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

class FileReferenceTest : public ::testing::Test {
 protected:
  w16::testing::Session session;
  TempDirectory dir;
};

TEST_F(FileReferenceTest, WrittenWithItsPathRelativeToTheBase) {
  File model;
  FileSetPath(model, "/MODELS/HOUSE.CRV");
  File texture;
  FileSetPath(texture, "/MODELS/TEX/WOOD.PIC");
  FileSetRelativeBase(texture, &model);
  Stream stream(kStreamWrite);
  ASSERT_EQ(texture.Transfer(stream), 0);
  // The body is the name, the number N of absolute levels, those levels deepest first with the
  // empty drive last, then U (levels to go up from the base), D (levels to go down) and the D
  // names, deepest first. It takes 9 + 2 + 4 + 7 + 1 + 2 + 2 + 4 = 31 bytes; the 8-byte header and
  // one pad byte make 40.
  const Bytes expected = Chunk({Text("WOOD.PIC"), Word(3), Text("TEX"), Text("MODELS"), Text(""), Word(0), Word(1),
                                Text("TEX")});
  ASSERT_EQ(expected.size(), 40u);
  EXPECT_EQ(StreamBytes(stream), expected);
  // Byte 7 is the lowest byte of the size, 31 = 0x1F, which shows that the pad byte is left out.
  EXPECT_EQ(expected[7], 0x1F);

  // Into a clipboard: no base, the 16-bit 0 ends it.
  FileSetRelativeBase(texture, nullptr);
  Stream clipboard(kStreamWrite);
  ASSERT_EQ(texture.Transfer(clipboard), 0);
  // Without a base the D count and its names are missing, which leaves 9 + 2 + 4 + 7 + 1 + 2 = 25
  // bytes, or 34 with header and padding.
  const Bytes bare = Chunk({Text("WOOD.PIC"), Word(3), Text("TEX"), Text("MODELS"), Text(""), Word(0)});
  EXPECT_EQ(bare.size(), 34u);
  EXPECT_EQ(StreamBytes(clipboard), bare);
}

TEST_F(FileReferenceTest, NothingSharedGoesUpTheWholeBase) {
  File model;
  FileSetPath(model, "/home/u/HOUSE.CRV");
  File texture;
  FileSetPath(texture, "/srv/pic/wood.bmp");
  FileSetRelativeBase(texture, &model);
  Stream stream(kStreamWrite);
  ASSERT_EQ(texture.Transfer(stream), 0);
  // Only the empty drive is shared: U 2 (u, home), D 2 (pic, srv).
  EXPECT_EQ(StreamBytes(stream), Chunk({Text("wood.bmp"), Word(3), Text("pic"), Text("srv"), Text(""), Word(2),
                                        Word(2), Text("pic"), Text("srv")}));
}

TEST_F(FileReferenceTest, AReferenceFromAnotherSystemResolvesBesideTheModel) {
  // The target has to exist, because Transfer returns 0 only for a reference that leads to a real
  // file.
  std::filesystem::create_directories(dir.PathOf("MODELS/TEX"));
  WriteWholeFile(dir.PathOf("MODELS/TEX/WOOD.PIC"), "pic");
  File model;
  FileSetPath(model, dir.PathOf("MODELS/HOUSE.CRV"));
  File texture;
  FileSetRelativeBase(texture, &model);
  // C:\MODELS\TEX\WOOD.PIC from C:\MODELS\HOUSE.CRV: the drive letter has no
  // place here, the relative path is tried.
  auto stream = ReaderOf(Chunk({Text("WOOD.PIC"), Word(3), Text("TEX"), Text("MODELS"), Text("C"), Word(0), Word(1),
                                Text("TEX")}));
  ASSERT_EQ(texture.Transfer(*stream), 0);
  EXPECT_EQ(texture.directory, dir.Directory() + "MODELS/TEX/");
  EXPECT_EQ(texture.baseName, "WOOD");
  EXPECT_EQ(texture.typeLetters, "PIC");
  // The type code is derived from the extension during the read; the chunk does not carry it
  // separately.
  EXPECT_EQ(texture.typeCode, FourCharCode("PIC\0"));
  EXPECT_EQ(texture.accessMode, kAccessReference);
}

TEST_F(FileReferenceTest, AModelMovedWithItsPicturesStillFindsThem) {
  std::filesystem::create_directories(dir.PathOf("a/tex"));
  WriteWholeFile(dir.PathOf("a/tex/wood.bmp"), "pic");
  // The stream is declared outside the blocks because the same written bytes are read twice,
  // before and after the move.
  Stream stream(kStreamWrite);
  {
    File model;
    FileSetPath(model, dir.PathOf("a/house.crv"));
    File texture;
    FileSetPath(texture, dir.PathOf("a/tex/wood.bmp"));
    FileSetRelativeBase(texture, &model);
    ASSERT_EQ(texture.Transfer(stream), 0);
  }
  // Found at its absolute place first.
  {
    auto reader = ReaderOf(StreamBytes(stream));
    File texture;
    // No base is set on this File, so only the absolute levels can lead to the picture.
    EXPECT_EQ(texture.Transfer(*reader), 0);
    EXPECT_EQ(texture.directory, dir.Directory() + "a/tex/");
  }
  // Renaming the directory makes the absolute place invalid. The relative part, up 0 and down 1
  // ("tex"), now starts from b/ and still fits.
  std::filesystem::rename(dir.PathOf("a"), dir.PathOf("b"));
  File moved;
  FileSetPath(moved, dir.PathOf("b/house.crv"));
  File texture;
  FileSetRelativeBase(texture, &moved);
  auto reader = ReaderOf(StreamBytes(stream));
  ASSERT_EQ(texture.Transfer(*reader), 0);
  EXPECT_EQ(texture.directory, dir.Directory() + "b/tex/");
  EXPECT_EQ(texture.baseName, "wood");
  EXPECT_EQ(texture.typeLetters, "bmp");
  EXPECT_EQ(texture.typeCode, FourCharCode("BMP\0"));

  // Without a relative part only the absolute place counts.
  File bare;
  FileSetPath(bare, dir.PathOf("a/tex/wood.bmp"));
  Stream clipboard(kStreamWrite);
  ASSERT_EQ(bare.Transfer(clipboard), 0);
  File lost;
  FileSetRelativeBase(lost, &moved);
  FileSetBaseName(lost, "before");
  auto again = ReaderOf(StreamBytes(clipboard));
  // Here a base is set on the reading side, but the chunk has no relative part to apply to it. The
  // read fails with -1 and leaves the File's earlier name in place.
  EXPECT_EQ(lost.Transfer(*again), -1);
  EXPECT_EQ(lost.baseName, "before");
}

TEST_F(FileReferenceTest, WrittenIntoAndReadFromTheModelFileItself) {
  std::filesystem::create_directories(dir.PathOf("m/tex"));
  WriteWholeFile(dir.PathOf("m/tex/wood.bmp"), "pic");
  File model;
  FileSetPath(model, dir.PathOf("m/house.crv"));
  // FileSetPath leaves the stream in read mode, and opening a missing file that way fails, so
  // write mode is set before the model is opened.
  model.StreamSetMode(kStreamWrite);
  ASSERT_EQ(FileOpenOnDisk(model), 0);
  File texture;
  FileSetPath(texture, dir.PathOf("m/tex/wood.bmp"));
  FileSetRelativeBase(texture, &model);
  // The reference's own FPTH chunk is nested inside this TXRF chunk, with the model file serving
  // as both stream and base.
  ASSERT_EQ(model.StreamBeginWriteChunk(FourCharCode("TXRF")), 0);
  ASSERT_EQ(texture.Transfer(model), 0);
  ASSERT_EQ(model.StreamEndChunk(), 0);
  ASSERT_EQ(FileClose(model), 0);

  std::filesystem::rename(dir.PathOf("m"), dir.PathOf("n"));
  File moved;
  FileSetPath(moved, dir.PathOf("n/house.crv"));
  ASSERT_EQ(FileOpenOnDisk(moved), 0);
  File found;
  FileSetRelativeBase(found, &moved);
  // The outer chunk must be entered first, since Transfer then looks for the reference within it.
  ASSERT_EQ(moved.StreamBeginReadChunk(), FourCharCode("TXRF"));
  EXPECT_EQ(found.Transfer(moved), 0);
  EXPECT_EQ(moved.StreamEndChunk(), 0);
  EXPECT_EQ(found.directory, dir.Directory() + "n/tex/");
  // The reader stopped at the end of the outer chunk, which is the file's end.
  std::int32_t length = 0;
  moved.StreamGetLength(length);
  EXPECT_EQ(moved.StreamPosition(), length);
}

TEST_F(FileReferenceTest, OtherChunksBeforeTheReferenceAreSkipped) {
  WriteWholeFile(dir.PathOf("wood.bmp"), "pic");
  File written;
  FileSetPath(written, dir.PathOf("wood.bmp"));
  Stream stream(kStreamWrite);
  ASSERT_EQ(written.Transfer(stream), 0);
  // The JUNK chunk is 8 header bytes plus the 2 bytes of Text("x"). Transfer has to step over it
  // by its recorded size to find FPTH.
  auto reader = ReaderOf(Concat(Chunk({Text("x")}, "JUNK"), StreamBytes(stream)));
  File texture;
  EXPECT_EQ(texture.Transfer(*reader), 0);
  EXPECT_EQ(texture.directory, dir.Directory());
}

TEST_F(FileReferenceTest, HostileReferencesResolveToNothing) {
  // Beside the model m/house.crv lies m/tex/wood.pic: each chunk below would
  // reach it if its fields were trusted.
  std::filesystem::create_directories(dir.PathOf("m/tex"));
  WriteWholeFile(dir.PathOf("m/tex/wood.pic"), "pic");
  File model;
  FileSetPath(model, dir.PathOf("m/house.crv"));
  // An absolute part with one level, "C", and U = 0. It names no place on this system, so the
  // cases using it depend on the relative part alone.
  const Bytes absoluteTail = Concat(Concat(Word(1), Text("C")), Word(0));
  struct Case {
    const char* name;
    Bytes chunk;
  };
  // Each row breaks one rule: counts must fit the chunk, U must not exceed the base's depth, and
  // names and components may hold neither a slash nor a zero byte. In the slash row, up 1 from m/
  // and down "m/tex" would land on the picture if the component were simply joined on. The
  // explicit length 4 keeps the zero byte inside "tex\0".
  const Case cases[] = {
      {"N beyond the chunk", Chunk({Text("wood.pic"), Word(0xFFFF), Text("C"), Word(0), Word(1), Text("tex")})},
      {"D beyond the chunk", Chunk({Text("wood.pic"), absoluteTail, Word(0xFFFF), Text("tex")})},
      {"U beyond the base", Chunk({Text("wood.pic"), Word(1), Text("C"), Word(40), Word(1), Text("tex")})},
      {"a component holding /", Chunk({Text("wood.pic"), Word(1), Text("C"), Word(1), Word(1), Text("m/tex")})},
      {"a component holding a zero byte",
       Chunk({Text("wood.pic"), Word(1), Text("C"), Word(0), Word(1), Text(std::string("tex\0", 4))})},
      {"a name holding /", Chunk({Text("tex/wood.pic"), Word(1), Text("C"), Word(0), Word(0)})},
      {"cut short", Chunk({Text("wood.pic"), Word(1), Text("C"), Word(0)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    File texture;
    FileSetRelativeBase(texture, &model);
    // A name set beforehand shows that a refused chunk does not leave the File half filled.
    FileSetBaseName(texture, "before");
    auto reader = ReaderOf(c.chunk);
    EXPECT_EQ(texture.Transfer(*reader), -1);
    EXPECT_EQ(texture.baseName, "before");
  }
  // The well-formed reference does reach it.
  File texture;
  // This is the counterpart to the rows above: same base, same target and same unusable absolute
  // part, so the failures come from the broken fields and not from the setup.
  FileSetRelativeBase(texture, &model);
  auto reader = ReaderOf(Chunk({Text("wood.pic"), Word(1), Text("C"), Word(0), Word(1), Text("tex")}));
  EXPECT_EQ(texture.Transfer(*reader), 0);
}

TEST(PathComponents, DirectoriesSplitDeepestFirstWithTheEmptyDrive) {
  struct Case {
    const char* directory;
    bool made;
    PathComponents components;
  };
  // A leading slash is required, while a missing final slash makes no difference. The empty last
  // component stands for the drive, so "/" alone still yields one component.
  const Case cases[] = {
      {"/MODELS/TEX/", true, {"TEX", "MODELS", ""}},
      {"/", true, {""}},
      {"/a", true, {"a", ""}},
      {"", false, {}},
      {"relative/dir/", false, {}},
  };
  for (const Case& c : cases) {
    // The output starts with old content to show that it is replaced in every case, and emptied
    // when the split fails.
    PathComponents out{"stale"};
    EXPECT_EQ(SplitPathComponents(c.directory, out), c.made) << c.directory;
    EXPECT_EQ(out, c.components) << c.directory;
  }
  PathComponents out;
  // A component of 256 characters is refused, since the length byte in the chunk can count no
  // further than 255.
  EXPECT_FALSE(SplitPathComponents("/" + std::string(256, 'x') + "/", out));
}

TEST(FileSpecs, CarryAndCompareTheNameParts) {
  // This test uses no fixture, so it creates the session itself, before the first File.
  w16::testing::Session session;
  File file;
  FileSetPath(file, "/pics/wood.bmp");
  FileSpec spec;
  ASSERT_EQ(FileSplitPath(file, spec), 0);
  EXPECT_EQ(spec.directory, "/pics/");
  EXPECT_EQ(spec.baseName, "wood");
  EXPECT_EQ(spec.typeText, "bmp");
  File other;
  ASSERT_EQ(FileSetFromSpec(other, spec), 0);
  FileSpec back;
  FileSplitPath(other, back);
  EXPECT_TRUE(FileSpecEqual(spec, back));
  // The comparison is case-sensitive: "bmp" and "BMP" count as different type texts.
  back.typeText = "BMP";
  EXPECT_FALSE(FileSpecEqual(spec, back));
  FileSpecClear(back);
  EXPECT_EQ(back.directory, "");
  EXPECT_EQ(back.baseName, "");
  // A cleared spec holds "." as its type text, not an empty string, so emptiness cannot be tested
  // on that field.
  EXPECT_EQ(back.typeText, ".");
}

}  // namespace
}  // namespace qc
