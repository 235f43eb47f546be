// The EPS and Illustrator writers: their header, prolog, polygons, trailer
// and the DOS EPS header.
#include "settings/eps_writer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "framework/short_types.h"

namespace qc {
namespace {

constexpr const char* kPlainLineEnd = "\r";
constexpr const char* kDosLineEnd = "\r";
constexpr const char* kProductName = "Quarle Corvanthium Brannic Edition";
constexpr const char* kProductVersion = "1.0";  // the program has no version resource

constexpr unsigned char kDosMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr unsigned char kNoChecksum[2] = {0xFF, 0xFF};
constexpr double kChannelMax = 65535.0;
// The weights add up to 1.00, so white gives a grey of 1.0 and black 0.0.
constexpr double kRedWeight = 0.30, kGreenWeight = 0.59, kBlueWeight = 0.11;
constexpr std::size_t kLineBuffer = 256;  // the longest line: a title or four colour values

// Formats one text and writes it as a run of bytes; nothing after a failure.
__attribute__((format(printf, 2, 3))) std::int16_t Put(EpsWriter& writer, const char* format, ...) {
  // The first failure sticks in the writer and turns later calls into no-ops. Callers can
  // therefore write many pieces in a row and look only at the last result.
  if (writer.failure != 0) return writer.failure;
  char text[kLineBuffer];
  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length the full text would have had, or a negative value on error. The
  // clamp keeps the count within what the buffer holds: a text of 300 characters is sent as its
  // first 255.
  const int count = std::clamp(length, 0, static_cast<int>(sizeof text) - 1);
  writer.failure = writer.output->StreamTransferBytes(text, count);
  return writer.failure;
}

// The text goes in as an argument, not as the format, so its percent signs are literal: "%%EOF"
// comes out with both. In a format given straight to Put, four are needed for two.
std::int16_t PutLine(EpsWriter& writer, const char* text) { return Put(writer, "%s%s", text, writer.lineEnd); }

// The binary header exists only when both flags are set. They must not change between the Begin
// call and FinishEpsBinaryHeader, since one reserves the space and the other fills it.
bool HasDosHeader(const EpsWriter& writer) {
  return (writer.flags & kEpsDosHeader) != 0 && (writer.flags & kEpsIncludePreview) != 0;
}

// Writes the low byte first on any machine: 30 becomes 1E 00 00 00. The unsigned copy keeps the
// shifts free of sign effects.
void PutLittle32(unsigned char* at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The 30 bytes of the DOS EPS header.
void FillDosHeader(unsigned char (&header)[kEpsDosHeaderSize], std::int32_t postScriptLength, std::int32_t previewOffset,
                   std::int32_t previewLength) {
  std::fill(std::begin(header), std::end(header), 0);
  std::copy(std::begin(kDosMagic), std::end(kDosMagic), header);
  // The PostScript text starts right behind the header, so its offset is the header size. Bytes 12
  // to 19, the format's metafile entry, stay zero, and the preview goes into the entry at 20.
  PutLittle32(header + 4, kEpsDosHeaderSize);
  PutLittle32(header + 8, postScriptLength);
  PutLittle32(header + 20, previewOffset);
  PutLittle32(header + 24, previewLength);
  std::copy(std::begin(kNoChecksum), std::end(kNoChecksum), header + 28);
}

// Takes up the first 30 bytes of the output with zero lengths, as the real ones are not known yet.
// FinishEpsBinaryHeader later overwrites them in place.
std::int16_t PutHeaderPlaceholder(EpsWriter& writer) {
  if (!HasDosHeader(writer) || writer.failure != 0) return writer.failure;
  unsigned char header[kEpsDosHeaderSize];
  FillDosHeader(header, 0, 0, 0);
  writer.failure = writer.output->StreamTransferBytes(header, kEpsDosHeaderSize);
  return writer.failure;
}

// The title and bounding box lines both formats begin with.
std::int16_t PutTitleAndBounds(EpsWriter& writer) {
  Put(writer, "%%%%Title: (%s %s)%s", kProductName, kProductVersion, writer.lineEnd);
  const ScreenRect& b = writer.bounds;
  return Put(writer, "%%%%BoundingBox: %d %d %d %d%s", b.left, b.top, b.right, b.bottom, writer.lineEnd);
}

// PostScript's y grows upward: a point is mirrored within the bounds, so
// that bounds starting below y = 0 keep the picture inside its box.
int TurnedY(const EpsWriter& writer, int y) { return writer.bounds.top + writer.bounds.bottom - y; }

ScreenPoint PointAt(const DynamicArray& points, std::int32_t i) {
  ScreenPoint p{};
  static_cast<void>(points.ArrayGetAt(i, &p));
  return p;
}

// Full red alone, 65535, gives 0.30.
double Grey(const RGBColor& c) {
  return (kRedWeight * c.red + kGreenWeight * c.green + kBlueWeight * c.blue) / kChannelMax;
}

std::int16_t EndText(EpsWriter& writer, const char* first) {
  PutLine(writer, first);
  PutLine(writer, "%%EOF");
  if (writer.failure != 0) return writer.failure;
  // The position after the last line is where a preview has to start. The length leaves out the
  // header: at position 1030 the text is 1000 bytes long. Only FinishEpsBinaryHeader uses these
  // numbers here, and it runs only when there is a header.
  writer.previewOffset = writer.output->StreamPosition();
  writer.postScriptLength = writer.previewOffset - kEpsDosHeaderSize;
  return 0;
}

// The fill or stroke of an EPS polygon.
std::int16_t PutEpsPaint(EpsWriter& writer, const RGBColor& c, const char* how) {
  // "polygon" calls the procedure defined just before, which builds the path again for each
  // painting operator.
  if (writer.colorWord != 0)
    return Put(writer, "polygon %4.2lf %4.2lf %4.2lf setrgbcolor %s%s", c.red / kChannelMax, c.green / kChannelMax,
               c.blue / kChannelMax, how, writer.lineEnd);
  return Put(writer, "polygon %4.2lf setgray %s%s", Grey(c), how, writer.lineEnd);
}

// An Illustrator colour: CMYK with the common part as black, or a grey.
// `cmyk` and `grey` are the operators ("K", "G" for strokes, "k", "g" for fills).
std::int16_t PutIllustratorColor(EpsWriter& writer, const RGBColor& c, char cmyk, char grey) {
  if (writer.colorWord == 0) return Put(writer, "%4.2lf %c%s", Grey(c), grey, writer.lineEnd);
  double cyan = 1.0 - c.red / kChannelMax, magenta = 1.0 - c.green / kChannelMax, yellow = 1.0 - c.blue / kChannelMax;
  // The smallest of the three becomes black and is taken out of each. Cyan 0.2, magenta 0.5 and
  // yellow 0.7 turn into 0.0, 0.3, 0.5 and black 0.2.
  const double black = std::min({cyan, magenta, yellow});
  cyan -= black;
  magenta -= black;
  yellow -= black;
  return Put(writer, "%4.2lf %4.2lf %4.2lf %4.2lf %c%s", cyan, magenta, yellow, black, cmyk, writer.lineEnd);
}

// The path, closed back to the first point unless the last repeats it.
std::int16_t PutIllustratorPath(EpsWriter& writer, const DynamicArray& points) {
  // Needs at least one point, which WriteIllustratorPolygon checks. With a single point the last
  // equals the first, and only the move is written.
  const std::int32_t count = points.ArrayCount();
  const ScreenPoint first = PointAt(points, 0);
  Put(writer, "%d %d m%s", first.x, TurnedY(writer, first.y), writer.lineEnd);
  for (std::int32_t i = 1; i < count; ++i) {
    const ScreenPoint p = PointAt(points, i);
    Put(writer, "%d %d L%s", p.x, TurnedY(writer, p.y), writer.lineEnd);
  }
  if (PointAt(points, count - 1) != first) Put(writer, "%d %d L%s", first.x, TurnedY(writer, first.y), writer.lineEnd);
  return writer.failure;
}

}  // namespace

EpsWriter::EpsWriter() : GraphicsPort(kPortPicture, 0) {}

// Clears the flags and the line end, so the format and preview setters must come after it. It does
// not set the bounds, which the Begin calls need. The stream is kept as a pointer and must stay
// valid while writing goes on.
void InitEpsWriter(EpsWriter& writer, Stream* output) {
  writer.output = output;
  PortSetKind(writer, kPortPicture);
  writer.postScriptLength = writer.previewLength = writer.previewOffset = 0;
  writer.spare = 0;
  writer.flags = 0;
  writer.failure = 0;
  writer.lineEnd = kPlainLineEnd;
}

void DestroyEpsWriter(EpsWriter* writer) { delete writer; }

void SetEpsBinaryHeaderFormat(EpsWriter& writer) {
  writer.flags |= kEpsDosHeader;
  writer.lineEnd = kDosLineEnd;
}

void SetEpsPlainFormat(EpsWriter& writer) {
  writer.flags |= kEpsPlainFormat;
  writer.lineEnd = kPlainLineEnd;
}

// Only the value 1 switches the preview on; any other value, not just 0, switches it off.
void SetEpsPreview(EpsWriter& writer, std::int16_t on) {
  if (on == 1) {
    writer.flags |= kEpsIncludePreview;
  } else {
    writer.flags = static_cast<std::uint16_t>(writer.flags & ~kEpsIncludePreview);
  }
}

// The bounds must be final here, because they go into the header comment and the clip path, and
// TurnedY mirrors each later point within them.
std::int16_t BeginEps(EpsWriter& writer) {
  PutHeaderPlaceholder(writer);
  PutLine(writer, "%!PS-Adobe-3.0 EPSF-3.0");
  PutTitleAndBounds(writer);
  for (const char* line : {"%%EndComments", "gsave", "1.0 setlinewidth", "4.0 setmiterlimit"}) PutLine(writer, line);
  Put(writer, "/polygon{0 setlinejoin\tnewpath%s", writer.lineEnd);
  // The clip path is the bounds as they are: they lie in PostScript's space.
  const ScreenRect& b = writer.bounds;
  Put(writer, "%d %d moveto ", b.left, b.top);
  Put(writer, "%d %d lineto ", b.right, b.top);
  Put(writer, "%d %d lineto ", b.right, b.bottom);
  Put(writer, "%d %d lineto ", b.left, b.bottom);
  Put(writer, "closepath }def%s", writer.lineEnd);
  // Runs the procedure just defined as a clip path. Each polygon then redefines the same name,
  // which does not affect the clip already set.
  return PutLine(writer, "polygon clip");
}

std::int16_t WriteEpsPolygon(EpsWriter& writer, const DynamicArray& points, const RGBColor& fill,
                             const RGBColor& stroke, std::int16_t mode) {
  if (writer.failure != 0) return writer.failure;
  // An empty polygon is reported to the caller but not kept as the writer's failure, so later
  // polygons are still written.
  if (points.ArrayCount() <= 0) return kEpsEmptyPolygon;
  Put(writer, "/polygon{0 setlinejoin\tnewpath%s", writer.lineEnd);
  const ScreenPoint first = PointAt(points, 0);
  // With bounds from 10 to 110, a point at y = 10 is written as 110 and one at y = 30 as 90.
  Put(writer, "%d %d moveto ", first.x, TurnedY(writer, first.y));
  for (std::int32_t i = 1; i < points.ArrayCount(); ++i) {
    const ScreenPoint p = PointAt(points, i);
    Put(writer, "%d %d lineto ", p.x, TurnedY(writer, p.y));
  }
  Put(writer, "closepath }def%s", writer.lineEnd);
  // The fill comes first so that the outline lies on top of it. PostScript's fill uses up the
  // current path, so the stroke calls the procedure again.
  if (mode & kPolygonFill) PutEpsPaint(writer, fill, "fill");
  if (mode & kPolygonStroke) PutEpsPaint(writer, stroke, "stroke");
  return writer.failure;
}

std::int16_t EndEps(EpsWriter& writer) { return EndText(writer, "grestore"); }

std::int16_t BeginIllustrator(IllustratorWriter& writer) {
  PutHeaderPlaceholder(writer);
  PutLine(writer, "%!PS-Adobe-2.0 EPSF-1.2");
  PutTitleAndBounds(writer);
  for (const char* line : {"%%EndComments", "%%EndProlog", "%%BeginSetup", "%%EndSetup", "1.0 w", "4.0 M"})
    PutLine(writer, line);
  return writer.failure;
}

std::int16_t WriteIllustratorPolygon(IllustratorWriter& writer, const DynamicArray& points, const RGBColor& fill,
                                     const RGBColor& stroke, std::int16_t mode) {
  if (writer.failure != 0) return writer.failure;
  if (points.ArrayCount() <= 0) return kEpsEmptyPolygon;
  const bool filled = (mode & kPolygonFill) != 0, stroked = (mode & kPolygonStroke) != 0;
  // Opens a group that the matching 'U' below closes under the same condition.
  if (filled && stroked) Put(writer, "%c%s", 'u', writer.lineEnd);  // a group of the two
  if (stroked) {
    PutIllustratorColor(writer, stroke, 'K', 'G');
    // When the polygon is also filled, only the stroke colour is set here. The path is written
    // once, after the fill colour, and 'b' then paints both.
    if (!filled) {
      PutIllustratorPath(writer, points);
      Put(writer, "%c%s", 's', writer.lineEnd);
    }
  }
  if (filled) {
    PutIllustratorColor(writer, fill, 'k', 'g');
    PutIllustratorPath(writer, points);
    Put(writer, "%c%s", stroked ? 'b' : 'f', writer.lineEnd);
  }
  if (filled && stroked) Put(writer, "%c%s", 'U', writer.lineEnd);
  return writer.failure;
}

// Writes no grestore, since BeginIllustrator saved no graphics state.
std::int16_t EndIllustrator(IllustratorWriter& writer) { return EndText(writer, "%%Trailer"); }

// Call it after the End call and after the preview has been appended. The preview length is
// whatever follows the text: a stream of 5030 bytes with the preview at 1030 gives 4000.
std::int16_t FinishEpsBinaryHeader(EpsWriter& writer) {
  if (!HasDosHeader(writer) || writer.failure != 0) return writer.failure;
  std::int32_t length = 0;
  writer.failure = writer.output->StreamGetLength(length);
  if (writer.failure != 0) return writer.failure;
  writer.previewLength = length - writer.previewOffset;
  unsigned char header[kEpsDosHeaderSize];
  FillDosHeader(header, writer.postScriptLength, writer.previewOffset, writer.previewLength);
  // Written at position 0 with the size of the placeholder, so nothing behind it moves.
  writer.failure = writer.output->StreamTransferBytesAt(header, kEpsDosHeaderSize, 0);
  return writer.failure;
}

}  // namespace qc
