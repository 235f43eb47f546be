// Text: fonts as LOGFONTs over the font engine, TextOut, text extents and
// DrawText's line layout.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "gdi/colour.h"
#include "gdi/dc_internal.h"
#include "gdi/font_engine.h"
#include "gdi/objects.h"
#include "gdi/raster.h"
#include "gdi/virtual_screen.h"

namespace w16 {
namespace detail {

// Finds the DC's font and realizes it on first use, keeping the result in the font object so later
// calls reuse it. The pointer is borrowed from that object. Null means the font could not be
// realized, and the public text functions then report failure.
const RealizedFont* SelectedFont(const DeviceContext& dc) {
  FontObject* font = FindFont(dc.font);
  // A handle that no longer names a font falls back to the system font, which must exist because
  // the result is used untested.
  if (!font) font = FindFont(HFONT{StockHandle(SYSTEM_FONT)});
  if (!font->realized) {
    FontRequest request;
    if (font->stock) {
      request = SystemFontRequest();
    } else {
      const LOGFONT& lf = font->logFont;
      // The name ends at its first zero byte or at LF_FACESIZE, whichever comes first.
      request.face = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
      request.height = lf.lfHeight;
      request.width = lf.lfWidth;
      request.weight = lf.lfWeight;
      request.italic = lf.lfItalic != 0;
      request.underline = lf.lfUnderline != 0;
      request.escapement = lf.lfEscapement;
    }
    try {
      font->realized = RealizeFont(request);
    } catch (const std::runtime_error&) {
      // Nothing has been stored, so the next call tries again. Exceptions of other kinds pass
      // through to the caller.
      return nullptr;
    }
  }
  return font->realized.get();
}

namespace {

// Draws n bytes with the cell's top-left at (x, y), logical: in OPAQUE mode
// the cell box first in the background colour, then the glyph pixels in the
// text colour; no mix.
void DrawTextRun(DeviceContext& dc, const RealizedFont& font, int x, int y, const char* text, int n,
                 const std::vector<RECT>& clip) {
  Surface* s = TargetSurface(dc);
  if (!s || n <= 0) return;
  int sx = SurfaceX(dc, x), sy = SurfaceY(dc, y);
  if (dc.bkMode == OPAQUE) {
    RealizedBrush bk;
    bk.kind = RealizedBrush::Kind::Solid;
    bk.solid = SolidValue(dc, dc.bkColour);
    int right = sx + font.TextWidth(text, n);
    // Rows are limited to the surface here, while the horizontal extent goes to FillSpan together
    // with the clip.
    for (int row = std::max(sy, 0); row < std::min(sy + font.Metrics().height, s->Height()); ++row)
      FillSpan(*s, clip, row, sx, right, bk, R2_COPYPEN);
  }
  // The glyphs straight onto the surface, the same pixels as the text's
  // mask (a pixel two glyphs share is set twice to the one ink). A glyph
  // inside one clip rectangle needs no test per pixel.
  const std::uint32_t ink = SolidValue(dc, dc.textColour);
  // Cut to the format's value bits (mask 0xF for the four-bit forms) for SetMasked, which bypasses
  // PlotPixel.
  const std::uint32_t inkValue = ink & ValueMaskOf(s->Format());
  int pen = sx;
  for (int k = 0; k < n; ++k) {
    // The cast keeps bytes above 127 from turning negative where char is signed.
    const RealizedFont::Glyph& g = font.GlyphOf(static_cast<unsigned char>(text[k]));
    const int left = pen + g.left, top = sy + g.top;
    // The pen moves before the empty-glyph test, so a glyph without pixels still takes up its
    // advance.
    pen += g.advance;
    if (g.width <= 0 || g.height <= 0) continue;
    const RECT box{left, top, left + g.width, top + g.height};
    // True only when a single clip rectangle holds the whole glyph box. A glyph spread over two
    // rectangles takes the per-pixel path even if fully visible. SetMasked tests no bounds, so
    // this shortcut relies on the clip lying within the surface.
    const bool inside = std::any_of(clip.begin(), clip.end(), [&box](const RECT& r) {
      return r.left <= box.left && r.top <= box.top && r.right >= box.right && r.bottom >= box.bottom;
    });
    for (int j = 0; j < g.height; ++j) {
      const std::uint8_t* row = g.pixels.data() + static_cast<std::size_t>(j) * g.width;
      if (inside) {
        s->SetMasked(left, top + j, row, g.width, inkValue);
        continue;
      }
      for (int i = 0; i < g.width; ++i)
        if (row[i] != 0) PlotPixel(*s, clip, left + i, top + j, ink, R2_COPYPEN);
    }
  }
  if (font.Metrics().underlined) {
    const int row = sy + font.Metrics().ascent + 1;
    // The line runs to the final pen position, so it also passes under blanks.
    for (int x = sx; x < pen; ++x) PlotPixel(*s, clip, x, row, ink, R2_COPYPEN);
  }
}

}  // namespace
}  // namespace detail

using namespace detail;

int AddFontResource(LPCSTR path) { return path ? AddFontFile(path) : 0; }

BOOL RemoveFontResource(LPCSTR pathOrName) { return pathOrName && RemoveFontFile(pathOrName) ? TRUE : FALSE; }

// Only stores the description. SelectedFont realizes it later, so a face that cannot be realized
// shows up as a failed text call and not here.
HFONT CreateFontIndirect(const LOGFONT* logFont) {
  if (!logFont || CreationFails(CreationKind::Font)) return HFONT{};
  auto font = std::make_unique<FontObject>();
  font->logFont = *logFont;
  // The caller's name may fill the whole array, so the stored copy is terminated by force.
  font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
  return HFONT{AddObject(std::move(font))};
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf{height,    width,        escapement,    orientation,   weight,  italic, underline, strikeOut,
             charSet,   outPrecision, clipPrecision, quality, pitchAndFamily, {}};
  // The array starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a long name is cut
  // and still terminated.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  DeviceContext* dc = FindDc(hdc);
  // A null text is accepted with a count of 0; that call succeeds and draws nothing.
  if (!dc || count < 0 || (count > 0 && !text)) return FALSE;
  const RealizedFont* font = SelectedFont(*dc);
  if (!font) return FALSE;
  DrawTextRun(*dc, *font, x, y, text, count, EffectiveClip(*dc).Rects());
  return TRUE;
}

// Measures the bytes as given: an "&" counts as a character, unlike in DrawText.
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !size || count < 0 || (count > 0 && !text)) return FALSE;
  const RealizedFont* font = SelectedFont(*dc);
  if (!font) return FALSE;
  *size = SIZE{font->TextWidth(text, count), font->Metrics().height};
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !metrics) return FALSE;
  const RealizedFont* font = SelectedFont(*dc);
  if (!font) return FALSE;
  const FontMetrics& m = font->Metrics();
  *metrics = TEXTMETRIC{m.height, m.ascent, m.descent};
  return TRUE;
}

namespace {

// One line of DrawText: its bytes as drawn (prefix marks removed) and the
// index of the byte to underline, or -1.
struct Line {
  std::string text;
  // Indexes the text after the marks are removed, not the caller's string.
  int underline = -1;
};

// "Save &As" gives "Save As" with underline 5. With several marks the last one wins, and a lone
// "&" at the very end is drawn as it stands.
Line Displayed(const char* text, int n, bool prefixes) {
  Line line;
  for (int i = 0; i < n; ++i) {
    if (prefixes && text[i] == '&' && i + 1 < n) {
      ++i;  // "&&" draws one "&"; "&x" underlines x
      if (text[i] != '&') line.underline = static_cast<int>(line.text.size());
    }
    line.text += text[i];
  }
  return line;
}

// Breaks the text into lines: at "\n" (a "\r" before it is dropped) and, with
// word breaks, at blanks where the next word would pass the width. Blanks at
// a break are not drawn; a word wider than the width stands alone.
std::vector<Line> Layout(const RealizedFont& font, const char* text, int n, int width, UINT format) {
  bool prefixes = !(format & DT_NOPREFIX);
  // Measures the displayed form, so prefix marks do not use up width when words are fitted.
  auto measure = [&](int from, int to) {
    Line l = Displayed(text + from, to - from, prefixes);
    return font.TextWidth(l.text.data(), static_cast<int>(l.text.size()));
  };
  std::vector<Line> lines;
  // Line ends and word breaks are ignored in this mode; a "\n" stays in the text as an ordinary
  // byte.
  if (format & DT_SINGLELINE) {
    lines.push_back(Displayed(text, n, prefixes));
    return lines;
  }
  int paragraph = 0;
  // The test includes n so that empty text gives one empty line and "a\n" gives two lines, the
  // second empty.
  while (paragraph <= n) {
    int end = paragraph;
    while (end < n && text[end] != '\n') ++end;
    int paraEnd = end > paragraph && text[end - 1] == '\r' ? end - 1 : end;
    int pos = paragraph;
    // The body runs at least once, so an empty paragraph still yields its line.
    do {
      int lineEnd = pos, i = pos;
      if (format & DT_WORDBREAK) {
        for (;;) {
          int ws = i;
          while (ws < paraEnd && text[ws] == ' ') ++ws;
          // Only blanks remain, and they are left out of the line.
          if (ws == paraEnd) break;
          int we = ws;
          while (we < paraEnd && text[we] != ' ') ++we;
          // The first word is taken whatever its width. With 10 units per character and a width of
          // 50, "aa bb cc" takes "aa bb" (50 is not over the width), stops at 80, and puts "cc" on
          // the next line.
          if (lineEnd != pos && measure(pos, we) > width) break;
          lineEnd = i = we;
        }
      } else {
        lineEnd = paraEnd;
      }
      lines.push_back(Displayed(text + pos, lineEnd - pos, prefixes));
      // No text was taken, as in an empty or all-blank paragraph; without this exit blanks could
      // not advance the loop properly.
      if (lineEnd == pos) break;
      pos = lineEnd;
      while (pos < paraEnd && text[pos] == ' ') ++pos;
    } while (pos < paraEnd);
    paragraph = end + 1;
  }
  return lines;
}

}  // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
  DeviceContext* dc = FindDc(hdc);
  if (!dc || !rect || (!text && count != 0)) return 0;
  const RealizedFont* font = SelectedFont(*dc);
  if (!font) return 0;
  int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
  int lineHeight = font->Metrics().height;
  // The difference of two extreme coordinates can exceed int, so it is formed in 64 bits first.
  int boxWidth = ClampCoordinate(static_cast<long long>(rect->right) - rect->left);
  int boxHeight = ClampCoordinate(static_cast<long long>(rect->bottom) - rect->top);
  std::vector<Line> lines = Layout(*font, text, n, boxWidth, format);
  int height = lineHeight * static_cast<int>(lines.size());
  // Measuring only: nothing is drawn, and left and top stay as given.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, font->TextWidth(l.text.data(), static_cast<int>(l.text.size())));
    // With word breaks the given width stays unless a line exceeds it: in a box 100 wide, a widest
    // line of 70 leaves 100, while a single word of 130 widens it to 130.
    if (!(format & DT_WORDBREAK) || widest > boxWidth) rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies to single lines only, and centring wins over bottom. A line of 30
    // in a box of 20 starts 5 above the top.
    if (format & DT_VCENTER) y = ClampCoordinate(rect->top + (static_cast<long long>(boxHeight) - lineHeight) / 2);
    else if (format & DT_BOTTOM) y = ClampCoordinate(static_cast<long long>(rect->bottom) - lineHeight);
  }
  RegionData clip = EffectiveClip(*dc);
  if (!(format & DT_NOCLIP)) {
    // The clip is in surface coordinates, so the corners are converted first. An inverted
    // rectangle gives an empty region: nothing shows, yet the height is still returned.
    RegionData box = RegionData::FromRect(SurfaceX(*dc, rect->left), SurfaceY(*dc, rect->top),
                                          SurfaceX(*dc, rect->right), SurfaceY(*dc, rect->bottom));
    clip = RegionData::Combine(clip, box, RGN_AND);
  }
  Surface* s = TargetSurface(*dc);
  std::uint32_t ink = SolidValue(*dc, dc->textColour);
  for (const Line& line : lines) {
    int w = font->TextWidth(line.text.data(), static_cast<int>(line.text.size()));
    int x = ClampCoordinate(rect->left);
    // Each line is placed by its own width: 60 in a box of 100 starts 20 from the left. Centring
    // wins over right alignment.
    if (format & DT_CENTER) x = ClampCoordinate(rect->left + (static_cast<long long>(boxWidth) - w) / 2);
    else if (format & DT_RIGHT) x = ClampCoordinate(static_cast<long long>(rect->right) - w);
    DrawTextRun(*dc, *font, x, y, line.text.data(), static_cast<int>(line.text.size()), clip.Rects());
    // DrawTextRun tests for a missing surface itself; the underline is plotted here and needs its
    // own test.
    if (line.underline >= 0 && s) {
      // The prefix underline: one row at baseline + 1 under the character.
      int u0 = x + font->TextWidth(line.text.data(), line.underline);
      int u1 = u0 + font->Advance(static_cast<unsigned char>(line.text[static_cast<std::size_t>(line.underline)]));
      int row = SurfaceY(*dc, y + font->Metrics().ascent + 1);
      for (int u = u0; u < u1; ++u) PlotPixel(*s, clip.Rects(), SurfaceX(*dc, u), row, ink, R2_COPYPEN);
    }
    // Lines below the rectangle are still processed and left to the clip, and the returned height
    // counts them.
    y = ClampCoordinate(static_cast<long long>(y) + lineHeight);
  }
  return height;
}

}  // namespace w16
