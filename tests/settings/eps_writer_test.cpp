// The EPS and Illustrator writers: the triangle byte for byte in colour and
// grey, the DOS EPS header, Illustrator's paths and groups, a refused write
// answered by every operation after it, and Ghostscript's picture of the
// files (skipped where gs is not installed).
#include "settings/eps_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../framework/stream_bytes.h"
#include "../framework/temp_directory.h"
#include "framework/typed_array.h"

namespace qc::testing {
namespace {

// Each channel has 16 bits, so 0xFFFF is full intensity.
constexpr RGBColor kRed{0xFFFF, 0, 0};
constexpr RGBColor kBlack{0, 0, 0};
constexpr std::int16_t kFillAndStroke = kPolygonFill | kPolygonStroke;
// The code RefusingStream answers with. The writers have to hand this very value back, not merely
// something other than 0.
constexpr std::int16_t kDiskFull = -34;

// An empty vector gives an array without elements, which the test of refused polygons relies on.
std::unique_ptr<DynamicArray> Points(std::vector<ScreenPoint> points) {
  auto array = std::make_unique<DynamicArray>(0, static_cast<std::int32_t>(sizeof(ScreenPoint)), 4);
  for (const ScreenPoint& p : points) EXPECT_GE(AppendValue(*array, p), 0);
  return array;
}

// The y values are the screen's and grow downwards, so the single point at y 40 is the triangle's
// lowest and the tip points down. The shift moves all three points alike and leaves the shape
// unchanged.
std::vector<ScreenPoint> Triangle(int down = 0) {
  return {{10, static_cast<std::int16_t>(10 + down)}, {90, static_cast<std::int16_t>(10 + down)},
          {50, static_cast<std::int16_t>(40 + down)}};
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

Bytes Golden(const std::string& name) {
  // The path is relative, so the tests must run in the directory that holds golden. A file that
  // cannot be opened gives empty bytes, and the comparison then fails. Binary mode keeps the
  // carriage returns as they are.
  std::ifstream in("golden/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct EpsCase {
  ScreenRect bounds{0, 0, 100, 50};
  std::int16_t color = 1;
  bool dosHeader = false;
  std::int16_t preview = 0;
  int down = 0;  // the triangle moved down
};

// Writes the triangle, red with a black stroke, with the case's options.
std::int16_t WriteEps(Stream& stream, const EpsCase& c) {
  EpsWriter writer;
  InitEpsWriter(writer, &stream);
  PortSetBounds(writer, c.bounds);
  writer.colorWord = c.color;
  if (c.dosHeader) {
    SetEpsBinaryHeaderFormat(writer);
  } else {
    SetEpsPlainFormat(writer);
  }
  SetEpsPreview(writer, c.preview);
  // No step is skipped after a failure: the remaining calls are still made and the first result
  // other than 0 is the one returned. The failure test needs this, since it checks that those
  // later calls write nothing.
  std::int16_t result = BeginEps(writer);
  const auto points = Points(Triangle(c.down));
  const std::int16_t polygon = WriteEpsPolygon(writer, *points, kRed, kBlack, kFillAndStroke);
  if (result == 0) result = polygon;
  const std::int16_t ended = EndEps(writer);
  if (result == 0) result = ended;
  // The header comes last because it holds the length of the whole file, which is settled only
  // after EndEps.
  const std::int16_t header = FinishEpsBinaryHeader(writer);
  return result != 0 ? result : header;
}

Bytes EpsBytes(const EpsCase& c) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(WriteEps(stream, c), 0);
  return StreamBytes(stream);
}

std::int16_t WriteIllustrator(Stream& stream, std::int16_t color, const std::vector<ScreenPoint>& points,
                              const RGBColor& fill, const RGBColor& stroke, std::int16_t mode) {
  IllustratorWriter writer;
  // The Illustrator writer shares the EPS writer's setup of stream, bounds, colour and format, and
  // differs from BeginIllustrator on. There is no binary header to finish, so EndIllustrator is
  // the last step.
  InitEpsWriter(writer, &stream);
  PortSetBounds(writer, {0, 0, 100, 50});
  writer.colorWord = color;
  SetEpsPlainFormat(writer);
  std::int16_t result = BeginIllustrator(writer);
  const auto array = Points(points);
  const std::int16_t polygon = WriteIllustratorPolygon(writer, *array, fill, stroke, mode);
  if (result == 0) result = polygon;
  const std::int16_t ended = EndIllustrator(writer);
  return result != 0 ? result : ended;
}

// The lines between the prolog ("4.0 M") and the trailer.
std::string IllustratorBody(std::int16_t color, const std::vector<ScreenPoint>& points, const RGBColor& fill,
                            const RGBColor& stroke, std::int16_t mode) {
  Stream stream(kStreamWrite);
  EXPECT_EQ(WriteIllustrator(stream, color, points, fill, stroke, mode), 0);
  const std::string text = Text(StreamBytes(stream));
  // Both markers end in a carriage return, the writers' line end. Cutting between them leaves only
  // the polygon's own operators, or an empty string when the mode asks for neither fill nor
  // stroke.
  const std::string prolog = "4.0 M\r", trailer = "%%Trailer\r";
  const std::size_t begin = text.find(prolog) + prolog.size();
  return text.substr(begin, text.find(trailer) - begin);
}

std::uint32_t Little32(const Bytes& b, std::size_t at) {
  // The lowest byte comes first: 1E 00 00 00 reads as 30. The top byte is made unsigned before its
  // shift, since as an int a value of 0x80 or more would run into the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(EpsWriterTest, TheTriangleIsWrittenByteForByteInColourAndGrey) {
  EXPECT_EQ(Text(EpsBytes({})), Text(Golden("triangle.eps")));
  EpsCase grey;
  grey.color = 0;
  EXPECT_EQ(Text(EpsBytes(grey)), Text(Golden("triangle_grey.eps")));
}

TEST(EpsWriterTest, TheDosHeaderIsWrittenOnlyWithItsFormatAndThePreview) {
  const Bytes plain = EpsBytes({});
  struct Case {
    bool dosHeader;
    std::int16_t preview;
    bool header;
  };
  // Both conditions are needed, and the preview must be exactly 1: a value of 2 with the DOS
  // format still gives the plain file, byte for byte.
  for (const Case c : {Case{false, 1, false}, Case{true, 0, false}, Case{true, 2, false}, Case{true, 1, true}}) {
    EpsCase options;
    options.dosHeader = c.dosHeader;
    options.preview = c.preview;
    const Bytes file = EpsBytes(options);
    SCOPED_TRACE(c.dosHeader * 10 + c.preview);
    if (!c.header) {
      EXPECT_EQ(file, plain);
      continue;
    }
    ASSERT_EQ(file.size(), plain.size() + 30);
    const std::uint32_t length = static_cast<std::uint32_t>(file.size());
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{0xC5, 0xD0, 0xD3, 0xC6}));
    // Six values of four bytes each fill bytes 4 to 27: start and length of the PostScript, then
    // of two optional previews. The PostScript starts right behind the 30 header bytes, and the
    // second preview is empty and placed at the file's end. A file of 1000 bytes would give 30,
    // 970, 0, 0, 1000, 0.
    const std::uint32_t fields[] = {30, length - 30, 0, 0, length, 0};
    for (std::size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(Little32(file, 4 + 4 * i), fields[i]) << i;
    // The last two header bytes are the checksum's place, and FFFF there means that none is given.
    EXPECT_EQ(file[28], 0xFF);
    EXPECT_EQ(file[29], 0xFF);
    EXPECT_EQ(Bytes(file.begin() + 30, file.end()), plain);
  }
}

TEST(EpsWriterTest, BoundsBelowTheTopKeepThePictureInsideItsBox) {
  // Once written as bottom - y: the triangle left its own box.
  EpsCase low;
  // A point's y is written as top + bottom - y. The screen's 30 becomes 20 + 70 - 30 = 60 and its
  // 60 becomes 30, both between 20 and 70. Taken from the bottom alone, the 60 would come out as
  // 10, below the box.
  low.bounds = {0, 20, 100, 70};
  low.down = 20;
  const std::string text = Text(EpsBytes(low));
  EXPECT_NE(text.find("%%BoundingBox: 0 20 100 70\r"), std::string::npos);
  EXPECT_NE(text.find("10 60 moveto 90 60 lineto 50 30 lineto closepath }def\r"), std::string::npos) << text;
}

TEST(EpsWriterTest, APolygonWithoutPointsIsRefusedAndWritesNothing) {
  Stream stream(kStreamWrite);
  EpsWriter eps;
  InitEpsWriter(eps, &stream);
  PortSetBounds(eps, {0, 0, 100, 50});
  ASSERT_EQ(BeginEps(eps), 0);
  const std::int32_t before = stream.StreamPosition();
  const auto none = Points({});
  EXPECT_EQ(WriteEpsPolygon(eps, *none, kRed, kBlack, kFillAndStroke), kEpsEmptyPolygon);
  IllustratorWriter illustrator;
  InitEpsWriter(illustrator, &stream);
  EXPECT_EQ(WriteIllustratorPolygon(illustrator, *none, kRed, kBlack, kFillAndStroke), kEpsEmptyPolygon);
  EXPECT_EQ(stream.StreamPosition(), before);
  // An empty polygon's refusal does not stick to the writer, unlike a failed write, which every
  // later operation answers.
  EXPECT_EQ(EndEps(eps), 0) << "the writer goes on";
}

TEST(IllustratorWriterTest, TheTriangleIsWrittenAsItsGoldenCopy) {
  Stream stream(kStreamWrite);
  ASSERT_EQ(WriteIllustrator(stream, 1, Triangle(), kRed, kBlack, kFillAndStroke), 0);
  EXPECT_EQ(Text(StreamBytes(stream)), Text(Golden("triangle.ai")));
}

TEST(IllustratorWriterTest, PathsCloseOnceAndEachModeHasItsOperators) {
  struct Case {
    const char* name;
    std::int16_t color;
    std::vector<ScreenPoint> points;
    RGBColor fill, stroke;
    std::int16_t mode;
    const char* body;
  };
  // The fourth point repeats the first. An open triangle gets one closing L back to its start, and
  // this one must come out with the same three L lines, not four.
  const std::vector<ScreenPoint> closed{{10, 10}, {90, 10}, {50, 40}, {10, 10}};
  // Capital K and G set the stroke's colour, small k and g the fill's. Red is 0 1 1 0 in colour
  // and 0.30 in grey. The y values are flipped within the height of 50, so 10 becomes 40. Only
  // fill and stroke together are wrapped in the group u and U, and a mode of 0 writes nothing, not
  // even a colour.
  const Case cases[] = {
      {"a last point repeating the first adds no L", 1, closed, kRed, kBlack, kPolygonFill,
       "0.00 1.00 1.00 0.00 k\r10 40 m\r90 40 L\r50 10 L\r10 40 L\rf\r"},
      {"a red stroke in colour", 1, Triangle(), kBlack, kRed, kPolygonStroke,
       "0.00 1.00 1.00 0.00 K\r10 40 m\r90 40 L\r50 10 L\r10 40 L\rs\r"},
      {"a red stroke in grey", 0, Triangle(), kBlack, kRed, kPolygonStroke,
       "0.30 G\r10 40 m\r90 40 L\r50 10 L\r10 40 L\rs\r"},
      {"a fill and stroke in grey", 0, Triangle(), kRed, kBlack, kFillAndStroke,
       "u\r0.00 G\r0.30 g\r10 40 m\r90 40 L\r50 10 L\r10 40 L\rb\rU\r"},
      {"neither", 1, Triangle(), kRed, kBlack, 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IllustratorBody(c.color, c.points, c.fill, c.stroke, c.mode), c.body) << c.name;
  }
}

// A memory stream whose n-th write (counting from 1) fails; it counts the
// writes tried after it.
class RefusingStream : public Stream {
 public:
  explicit RefusingStream(int refused) : Stream(kStreamWrite), refused_(refused) {}
  // Both ways of writing are counted, so a write at a given position can be refused just as one at
  // the stream's end. A refused write leaves the stream's contents untouched.
  std::int16_t StreamTransferBytes(void* buffer, std::int32_t count) override {
    return Count() ? kDiskFull : Stream::StreamTransferBytes(buffer, count);
  }
  std::int16_t StreamTransferBytesAt(void* buffer, std::int32_t count, std::int32_t position) override {
    return Count() ? kDiskFull : Stream::StreamTransferBytesAt(buffer, count, position);
  }
  int writes = 0;
  int afterRefusal = 0;

 private:
  bool Count() {
    // Counting comes before the comparison, so the first write is number 1 and a limit of 0
    // refuses nothing. With a limit of 3 the third write fails and the fourth raises afterRefusal.
    // With 0 every write raises it, so it has a meaning only for limits from 1 up.
    ++writes;
    if (writes > refused_) ++afterRefusal;
    return writes == refused_;
  }
  int refused_;
};

TEST(VectorWriterFailureTest, ARefusedWriteIsAnsweredAndNothingIsWrittenAfterIt) {
  EpsCase withHeader;
  withHeader.dosHeader = true;
  withHeader.preview = 1;
  const std::function<std::int16_t(Stream&)> writers[] = {
      [&withHeader](Stream& s) { return WriteEps(s, withHeader); },
      [](Stream& s) { return WriteIllustrator(s, 1, Triangle(), kRed, kBlack, kFillAndStroke); }};
  for (const auto& write : writers) {
    // A run without refusals first learns how many writes there are. Each of them is then refused
    // once, in a run with a fresh stream. The demand for more than 10 keeps the loop from passing
    // with little or nothing tried.
    RefusingStream counting(0);
    ASSERT_EQ(write(counting), 0);
    ASSERT_GT(counting.writes, 10);
    for (int n = 1; n <= counting.writes; ++n) {
      RefusingStream stream(n);
      EXPECT_EQ(write(stream), kDiskFull) << n;
      EXPECT_EQ(stream.afterRefusal, 0) << n;
    }
  }
}

// Ghostscript's rendering of the files.
class GhostscriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell answers with something other than 0 when gs is not found. Skipping in SetUp also
    // keeps the test's body from running.
    if (std::system("command -v gs >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Ghostscript (gs) is not installed: scripts/deps.sh installs it";
  }
  std::string Save(const std::string& name, const Bytes& bytes) {
    const std::string path = directory_.PathOf(name);
    // The stream closes when the function returns, so the file is complete before Ghostscript is
    // started on it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  // The file drawn at 72 dpi cropped to its box: width, height, RGB rows.
  struct Picture {
    int width = 0, height = 0;
    Bytes rgb;
    // Rows follow one another without padding, three bytes to a pixel. At a width of 100 the pixel
    // (50, 20) starts at byte 3 * 2050 = 6150. The coordinates are not checked here.
    const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
  };
  Picture Render(const std::string& eps) {
    const std::string ppm = eps + ".ppm";
    // At 72 dpi one PostScript point is one pixel, so cropping to a box of 100 by 50 gives a
    // picture of that same size.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r72 -sDEVICE=ppmraw -sOutputFile='" + ppm +
                                "' '" + eps + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    Picture picture;
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> std::ws;
    while (in.peek() == '#') in.ignore(1 << 16, '\n');  // gs names itself in a comment
    in >> picture.width >> picture.height >> maxValue;
    // Exactly one whitespace byte stands between the largest value and the pixels. Skipping
    // whitespace in general could swallow pixel bytes that happen to look like it.
    in.get();
    EXPECT_EQ(magic, "P6");
    picture.rgb.resize(static_cast<std::size_t>(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), static_cast<std::streamsize>(picture.rgb.size()));
    return picture;
  }
  // The bbox device's box of what the file draws.
  std::vector<int> DrawnBox(const std::string& eps) {
    // The bbox device reports on the error stream, which popen does not read, so it is joined to
    // the output.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '" + eps + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::vector<int> box;
    char line[256];
    while (pipe != nullptr && std::fgets(line, sizeof line, pipe) != nullptr) {
      int l = 0, b = 0, r = 0, t = 0;
      // In the format %%%% stands for two percent signs. The HiResBoundingBox line does not match,
      // as its name differs. Should several lines match, the last one wins, and with none the box
      // stays empty, which the callers catch by its size.
      if (std::sscanf(line, "%%%%BoundingBox: %d %d %d %d", &l, &b, &r, &t) == 4) box = {l, b, r, t};
    }
    if (pipe != nullptr) ::pclose(pipe);
    return box;
  }
  void ExpectTheTriangle(const Picture& picture) {
    // The size is settled first, because the spots below are read without a range check.
    ASSERT_EQ(picture.width, 100);
    ASSERT_EQ(picture.height, 50);
    const unsigned char red[3] = {255, 0, 0}, white[3] = {255, 255, 255};
    // The spots also tell which way up the picture is. In row 35 the triangle spans about x 43 to
    // 57, so 50 is red and 20 is white. Drawn upside down it would span about 17 to 83 there, and
    // the spot at 20 would turn red.
    struct Spot {
      int x, y;
      const unsigned char* colour;
    };
    // Rows count from the top, as the screen's y.
    for (const Spot s : {Spot{50, 20, red}, Spot{30, 14, red}, Spot{70, 14, red}, Spot{50, 35, red},
                         Spot{3, 3, white}, Spot{96, 3, white}, Spot{5, 45, white}, Spot{95, 45, white},
                         Spot{20, 35, white}}) {
      const unsigned char* p = picture.At(s.x, s.y);
      EXPECT_EQ(Bytes(p, p + 3), Bytes(s.colour, s.colour + 3)) << s.x << ", " << s.y;
    }
  }

  TempDirectory directory_;
};

TEST_F(GhostscriptTest, ThePlainAndTheDosHeaderFilesDrawTheTriangleInsideTheirBox) {
  EpsCase dos;
  dos.dosHeader = true;
  dos.preview = 1;
  for (const auto& [name, options] : {std::pair{"plain.eps", EpsCase{}}, std::pair{"dos.eps", dos}}) {
    SCOPED_TRACE(name);
    const std::string path = Save(name, EpsBytes(options));
    ExpectTheTriangle(Render(path));
    const std::vector<int> box = DrawnBox(path);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_GE(box[0], 0);
    EXPECT_GE(box[1], 0);
    EXPECT_LE(box[2], 100);
    EXPECT_LE(box[3], 50);
    // A file that draws nothing could also give a box within the limits, so the box must have some
    // width.
    EXPECT_LT(box[0], box[2]);
  }
}

TEST_F(GhostscriptTest, BoundsBelowTheTopGiveTheSamePicture) {
  EpsCase low;
  // Bounds and triangle move down by the same 20, so the cropped picture must match the unmoved
  // one pixel for pixel at the tested spots. The box drawn is not cropped and lies between 20 and
  // 70.
  low.bounds = {0, 20, 100, 70};
  low.down = 20;
  const std::string path = Save("low.eps", EpsBytes(low));
  ExpectTheTriangle(Render(path));
  const std::vector<int> box = DrawnBox(path);
  ASSERT_EQ(box.size(), 4u);
  EXPECT_GE(box[1], 20);
  EXPECT_LE(box[3], 70);
}

}  // namespace
}  // namespace qc::testing
