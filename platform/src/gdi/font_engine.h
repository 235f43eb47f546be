// Text through FreeType: the face table onto the DejaVu files, the program's
// own bitmap font file, realized fonts with their metrics, advances and
// monochrome glyph masks.
//
// Glyphs are hinted and rendered monochrome with the classic TrueType
// interpreter, so small sizes stay crisp and identical from run to run;
// advances are the hinted integer advances and there is no kerning. A
// realized font renders all its glyphs when it is made and holds no FreeType
// object afterwards, so it stays valid whatever happens to the engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace w16::detail {

struct FontRequest {
  std::string face;
  int height = 0;       // < 0: character height; > 0: cell height; 0: 12
  int width = 0;        // ignored
  int weight = 0;       // 0 default (400); 700 and above bold
  bool italic = false;
  bool underline = false;
  int escapement = 0;   // ignored
};

// The request behind the stock SYSTEM_FONT.
FontRequest SystemFontRequest();

struct FontMetrics {
  int ascent = 0;           // cell top to baseline
  int descent = 0;          // baseline to cell bottom
  int height = 0;           // ascent + descent
  int internalLeading = 0;  // height less the character height
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 0;           // 400 or 700, as served
  bool italic = false;
  bool underlined = false;
  bool fixedPitch = false;
  std::string faceName;
};

// A monochrome image of drawn text: pixels are 0 or 1, row-major, width x
// height, placed at (left, top) relative to the top-left of the text's cell.
struct TextMask {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

class RealizedFont {
 public:
  // One byte's glyph: advance, and its pixels placed relative to the pen at
  // the cell's top (left may be negative; top counts down from the cell top).
  struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
  };

  RealizedFont(FontMetrics metrics, std::array<Glyph, 256> glyphs);

  const FontMetrics& Metrics() const { return metrics_; }
  int Advance(unsigned char byte) const { return glyphs_[byte].advance; }
  const Glyph& GlyphOf(unsigned char byte) const { return glyphs_[byte]; }
  // The sum of the advances of n bytes (0 for n <= 0).
  int TextWidth(const char* text, int n) const;
  // The glyphs of n bytes side by side from the cell's top-left, with the
  // underline row when the font is underlined.
  TextMask Render(const char* text, int n) const;

 private:
  FontMetrics metrics_;
  std::array<Glyph, 256> glyphs_;
};

// The font that serves a request, from the cache when it was realized before.
// Never fails for an unknown face. Throws std::runtime_error when the DejaVu
// files cannot be found (the installation is broken; see CheckFontFiles).
std::shared_ptr<const RealizedFont> RealizeFont(const FontRequest& request);

// Locates the DejaVu files through fontconfig; false with a message naming
// the missing file and its package when one is not installed. Start-up calls
// this to refuse to run without them.
bool CheckFontFiles(std::string* error);

// What rendered text depends on: the FreeType version and a digest of each
// DejaVu file ("" when they cannot be found). Golden images of text carry it,
// so that a changed installation is told apart from a changed drawing.
std::string FontFingerprint();

// Loads the program's bitmap font file: one or more BDF fonts one after the
// other, each serving the face named by its FAMILY_NAME. Returns the number of
// faces added, 0 when the file is missing or any part is not a valid font
// (nothing is added then). Loading a file again adds nothing and returns its
// face count.
int AddFontFile(const char* path);
// Removes the faces of the file named by its path or by its bare file name;
// false when no loaded file matches. Fonts already realized stay usable.
bool RemoveFontFile(const char* pathOrName);

// Forgets every loaded file, realized font and FreeType object, for test
// sessions that must start from a clean state.
void ResetFontEngine();

}  // namespace w16::detail
