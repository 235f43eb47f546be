// The vector writers: polygons given in a port's coordinates written as
// Encapsulated PostScript, either plain (EPSF-3.0, a procedure per polygon,
// EpsWriter) or in the Illustrator dialect (EPSF-1.2, IllustratorWriter),
// optionally behind the 30-byte DOS EPS header. The port's bounds are the
// bounding box; its colour word chooses colours (non-zero) or greys. Lines
// end with a carriage return in both formats.
//
// Every operation answers the stream's first failure; after one the writer
// writes nothing more, so a full disk is never reported as a written file.
// Calling order: InitEpsWriter, the format and preview setters, the begin,
// one polygon call per polygon, the end, then FinishEpsBinaryHeader.
#pragma once

#include <cstdint>

#include "framework/dynamic_array.h"
#include "framework/graphics_port.h"
#include "framework/rgb_color.h"
#include "framework/stream.h"

namespace qc {

// Flags of a writer.
inline constexpr std::uint16_t kEpsDosHeader = 0x01;
inline constexpr std::uint16_t kEpsPlainFormat = 0x02;
inline constexpr std::uint16_t kEpsIncludePreview = 0x10;

// Modes of a polygon.
inline constexpr std::int16_t kPolygonFill = 0x08;
inline constexpr std::int16_t kPolygonStroke = 0x04;

// A polygon without points is refused (nothing is written of it).
inline constexpr std::int16_t kEpsEmptyPolygon = -2;

inline constexpr std::int32_t kEpsDosHeaderSize = 30;

class EpsWriter : public GraphicsPort {
 public:
  EpsWriter();

  Stream* output = nullptr;  // not owned
  std::int32_t postScriptLength = 0;
  std::int32_t previewLength = 0;
  std::int32_t previewOffset = 0;  // where the PostScript text ends
  std::uint8_t spare = 0;
  const char* lineEnd = nullptr;
  std::uint16_t flags = 0;
  std::int16_t colorWord = 1;  // 0: colours written as greys
  std::int16_t failure = 0;    // the stream's first failure
};

// Writes the Illustrator dialect; the same fields.
class IllustratorWriter : public EpsWriter {};

void InitEpsWriter(EpsWriter& writer, Stream* output);
void DestroyEpsWriter(EpsWriter* writer);
void SetEpsBinaryHeaderFormat(EpsWriter& writer);
void SetEpsPlainFormat(EpsWriter& writer);
void SetEpsPreview(EpsWriter& writer, std::int16_t on);

// The points are 16-bit x, y pairs (ScreenPoint).
std::int16_t BeginEps(EpsWriter& writer);
std::int16_t WriteEpsPolygon(EpsWriter& writer, const DynamicArray& points, const RGBColor& fill,
                             const RGBColor& stroke, std::int16_t mode);
std::int16_t EndEps(EpsWriter& writer);

std::int16_t BeginIllustrator(IllustratorWriter& writer);
std::int16_t WriteIllustratorPolygon(IllustratorWriter& writer, const DynamicArray& points, const RGBColor& fill,
                                     const RGBColor& stroke, std::int16_t mode);
std::int16_t EndIllustrator(IllustratorWriter& writer);

// Writes the final DOS EPS header at offset 0, when the writer has one.
std::int16_t FinishEpsBinaryHeader(EpsWriter& writer);

}  // namespace qc
