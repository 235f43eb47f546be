// Writes the program's font file (two BDF fonts, "BtnFnt" and "VertFnt") to
// standard output. The glyph pictures are drawn from DejaVu Sans Bold with
// FreeType, plus a few pictures drawn here for the codes that are symbols.
// Build and run by hand when the glyphs change:
//   g++ -std=c++20 -I/usr/include/freetype2 make_font_file.cpp -lfreetype -o make_font_file
//   ./make_font_file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf > ../QCORVX.bdf
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bitmap = std::vector<std::vector<int>>;  // rows of 0/1

Bitmap Blank(int w, int h) { return Bitmap(static_cast<std::size_t>(h), std::vector<int>(static_cast<std::size_t>(w), 0)); }

// The glyph of a character rendered monochrome at `pixels`, placed in a cell
// of w x h with its baseline at `baseline` rows from the top, centred.
Bitmap Render(FT_Face face, unsigned code, int pixels, int w, int h, int baseline) {
  Bitmap cell = Blank(w, h);
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME)) return cell;
  FT_GlyphSlot g = face->glyph;
  const int gw = static_cast<int>(g->bitmap.width), gh = static_cast<int>(g->bitmap.rows);
  const int x0 = (w - gw) / 2, y0 = baseline - g->bitmap_top;
  for (int y = 0; y < gh; ++y)
    for (int x = 0; x < gw; ++x) {
      const unsigned char byte = g->bitmap.buffer[y * g->bitmap.pitch + x / 8];
      if (!((byte >> (7 - x % 8)) & 1)) continue;
      const int cx = x0 + x, cy = y0 + y;
      if (cx >= 0 && cx < w && cy >= 0 && cy < h) cell[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)] = 1;
    }
  return cell;
}

// Pictures given as rows of '#' and '.', centred in the cell.
Bitmap Picture(const std::vector<std::string>& rows, int w, int h) {
  Bitmap cell = Blank(w, h);
  const int top = (h - static_cast<int>(rows.size())) / 2;
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const int left = (w - static_cast<int>(rows[y].size())) / 2;
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      if (rows[y][x] == '#') cell[static_cast<std::size_t>(top) + y][static_cast<std::size_t>(left) + x] = 1;
  }
  return cell;
}

// A quarter turn anticlockwise: the vertical ruler stacks its labels bottom to top.
Bitmap TurnLeft(const Bitmap& b) {
  const int h = static_cast<int>(b.size()), w = static_cast<int>(b[0].size());
  Bitmap out = Blank(h, w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[static_cast<std::size_t>(w - 1 - x)][static_cast<std::size_t>(y)] = b[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
  return out;
}

struct Glyph {
  unsigned code;
  Bitmap bits;
};

void WriteFont(const char* family, int pixelSize, int w, int h, int descent, const std::vector<Glyph>& glyphs,
               unsigned defaultChar) {
  std::printf("STARTFONT 2.1\n");
  std::printf("COMMENT The program's font file: %s.\n", family);
  std::printf("FONT -quarle-%s-Medium-R-Normal--%d-%d-72-72-C-%d-ISO8859-1\n", family, pixelSize, pixelSize * 10, w * 10);
  std::printf("SIZE %d 72 72\n", pixelSize);
  std::printf("FONTBOUNDINGBOX %d %d 0 %d\n", w, h, -descent);
  std::printf("STARTPROPERTIES 7\nFAMILY_NAME \"%s\"\nPIXEL_SIZE %d\nFONT_ASCENT %d\nFONT_DESCENT %d\n", family,
              pixelSize, h - descent, descent);
  std::printf("CHARSET_REGISTRY \"ISO8859\"\nCHARSET_ENCODING \"1\"\nDEFAULT_CHAR %u\nENDPROPERTIES\n", defaultChar);
  std::printf("CHARS %zu\n", glyphs.size());
  for (const Glyph& g : glyphs) {
    std::printf("STARTCHAR c%u\nENCODING %u\nSWIDTH 1000 0\nDWIDTH %d 0\nBBX %d %d 0 %d\nBITMAP\n", g.code, g.code, w,
                w, h, -descent);
    const int bytes = (w + 7) / 8;
    for (const auto& row : g.bits) {
      for (int b = 0; b < bytes; ++b) {
        unsigned v = 0;
        for (int i = 0; i < 8; ++i) {
          const int x = b * 8 + i;
          if (x < w && row[static_cast<std::size_t>(x)]) v |= 0x80u >> i;
        }
        std::printf("%02X", v);
      }
      std::printf("\n");
    }
    std::printf("ENDCHAR\n");
  }
  std::printf("ENDFONT\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) || FT_New_Face(library, argv[1], 0, &face)) return 1;

  // BtnFnt: cells 17 x 16, baseline 13 rows down.
  constexpr int kW = 17, kH = 16, kDescent = 3;
  std::vector<Glyph> buttons;
  for (unsigned c = 0x21; c <= 0x7E; ++c) buttons.push_back({c, Render(face, c, 13, kW, kH, kH - kDescent)});
  // The walk view's record buttons show pictures, not the letters of their codes.
  auto replace = [&buttons](unsigned code, Bitmap bits) {
    for (Glyph& g : buttons)
      if (g.code == code) g.bits = std::move(bits);
  };
  replace(121, Picture({"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}, kW, kH));  // Record
  replace(122, Picture({"#######", "#######", "#######", "#######", "#######", "#######", "#######"}, kW, kH));  // Stop
  replace(123, Picture({"#....", "##...", "###..", "####.", "#####", "####.", "###..", "##...", "#...."}, kW, kH));  // Play
  // The tools of the palettes show pictures of what they do; the codes stay.
  replace('8', Picture({"#.........", "##........", "#.#.......", "#..#......", "#...#.....", "#....#....", "#.....#...",
                        "#......#..", "#.......#.", "#....#####", "#..#.#....", "#.#...#...", "##....#...", "#......#..",
                        ".......#.."}, kW, kH));  // the pointer
  replace('A', Picture({"....##.......", "...#..###....", "...#..#..#...", "...#..#..#.#.", ".#.#..#..##.#",
                        "#.##..#..#..#", "#..#.......#.", "#..........#.", ".#.........#.", "..#.......#..",
                        "...#......#..", "....#.....#..", "....######..."}, kW, kH));  // the hand
  replace('U', Picture({"##.........", "##.........", ".#.........", "..#........", "...#.......", "....#......",
                        ".....#.....", "......#....", ".......#...", "........#..", ".........##", ".........##"},
                       kW, kH));  // a line between two points
  replace('e', Picture({"..........##.", ".........####", "........#####", ".......####..", "......###....",
                        ".....#.#.....", "....#...#....", "...#...#.....", "..#...#......", ".#...#.......",
                        "#.#.#........", "##.#.........", "#............"}, kW, kH));  // the colour dropper
  replace('#', Picture({"....#####....", "..##.....##..", ".#.........#.", ".#.........#.", "#...........#",
                        "#...........#", "#...........#", "#...........#", "#...........#", ".#.........#.",
                        ".#.........#.", "..##.....##..", "....#####...."}, kW, kH));  // a polygon of many sides
  replace('$', Picture({"......#......", "......#......", ".....#.#.....", ".....#.#.....", "....#...#....",
                        "....#...#....", "...#.....#...", "...#.....#...", "..#.......#..", "..#.......#..",
                        ".#.........#.", "#############"}, kW, kH));  // a triangle
  replace('%', Picture({"......#......", ".....#.#.....", "....#...#....", "...#.....#...", "..#.......#..",
                        ".#.........#.", "#...........#", ".#.........#.", "..#.......#..", "...#.....#...",
                        "....#...#....", ".....#.#.....", "......#......"}, kW, kH));  // a square on its corner
  replace('&', Picture({"...#######...", "..#.......#..", ".#.........#.", "#...........#", "#...........#",
                        "#...........#", "#...........#", "#...........#", "#...........#", ".#.........#.",
                        "..#.......#..", "...#######..."}, kW, kH));  // a hexagon
  replace('\'', Picture({"....#####....", "...#.....#...", "..#.......#..", ".#.........#.", "#...........#",
                         "#...........#", "#...........#", "#...........#", "#...........#", ".#.........#.",
                         "..#.......#..", "...#.....#...", "....#####...."}, kW, kH));  // an octagon
  replace('5', Picture({"..#..........", ".#.#.........", "#...#......#.", "#....#....#.#", "#.....#..#..#",
                        "#......##...#", "#...........#", ".#.........#.", "..#.......#..", "...#.....#...",
                        "....#####...."}, kW, kH));  // a free outline
  replace('2', Picture({"#############", "#...........#", "#...........#", "#...........#", "#...........#",
                        "#...........#", "#...........#", "#...........#", "#...........#", "#############"},
                       kW, kH));  // a rectangle
  replace('C', Picture({"#######......", "#.....#......", "#.....#......", "#....###.....", "#...#####....",
                        "#######......", "......#######", "....#####...#", ".....###....#", "......#.....#",
                        "......#.....#", "......#######"}, kW, kH));  // two faces linked
  replace('?', Picture({"###..........", "###..........", "###..........", ".#.#.........", ".#..#........",
                        ".#...#.......", ".#....#......", ".#.....#.....", ".#......#....", ".#.......#...",
                        ".#........#..", ".###########."}, kW, kH));  // a vertex with its handle
  replace('I', Picture({"....#####....", "..##.....##..", ".#.........#.", "#...........#", "#...........#",
                        "#...........#", "#...........#", ".#.........##", "..##.....####", "....###.#####",
                        "........#####"}, kW, kH));  // a turn about a point
  replace('=', Picture({".......######", "......#.....#", ".....#.....##", "....######.#.", "....#....#..#",
                        "....#....#.#.", "....#....##..", "....######...", ".............", "#.#.#.#.#.#.#"},
                       kW, kH));  // open a face in the surface editor
  replace('j', Picture({"....#########", "...#.......##", "..#.......#.#", ".#.......#..#", "#########...#",
                        "#.......#...#", "#.......#...#", "#.......#..#.", "#.......#.#..", "#.......##...",
                        "#########...."}, kW, kH));  // open an object in the Tumble editor
  replace('9', Picture({".....###.....", "...##...##...", "..#.......#..", ".#...###...#.", "#...#####...#",
                        ".#...###...#.", "..#.......#..", "...##...##...", ".....###....."}, kW, kH));  // hide: an eye
  replace('K', Picture({"#.........", ".#........", "..#.......", "...#......", "....#.....", ".....#....",
                        "......#...", ".......###", ".......###", ".......###"}, kW, kH));  // a slice line
  replace('`', Picture({"###########", "###########", "###########", "###########", "###########", "###########",
                        "###########", "###########", "###########", "###########"}, kW, kH));  // opaque
  replace('_', Picture({"###########", "#.#.#.#.#.#", "##.#.#.#.##", "#.#.#.#.#.#", "##.#.#.#.##", "#.#.#.#.#.#",
                        "##.#.#.#.##", "#.#.#.#.#.#", "##.#.#.#.##", "###########"}, kW, kH));  // translucent
  replace('^', Picture({"###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
                        "#.........#", "#.........#", "#.........#", "###########"}, kW, kH));  // transparent
  // The shapes of new prisms: straight, sloped or rounded, to one side or both.
  replace('n', Picture({"###########", "#.........#", "#.........#", "#.........#", "#.........#", "#.........#",
                        "#.........#", "###########"}, kW, kH));
  replace('k', Picture({"#..........", "##.........", "#.#........", "#..#.......", "#...#......", "#....#.....",
                        "#.....#....", "#......#...", "#.......#..", "###########"}, kW, kH));
  replace('o', Picture({"..........#", ".........##", "........#.#", ".......#..#", "......#...#", ".....#....#",
                        "....#.....#", "...#......#", "..#.......#", "###########"}, kW, kH));
  replace('i', Picture({".....#.....", "....#.#....", "...#...#...", "..#.....#..", ".#.......#.", "#.........#",
                        "#.........#", "###########"}, kW, kH));
  replace('g', Picture({"####.......", "#...##.....", "#.....#....", "#......#...", "#.......#..", "#........#.",
                        "#........#.", "#.........#", "#.........#", "###########"}, kW, kH));
  replace('h', Picture({".......####", ".....##...#", "....#.....#", "...#......#", "..#.......#", ".#........#",
                        ".#........#", "#.........#", "#.........#", "###########"}, kW, kH));
  replace('f', Picture({"...#####...", ".##.....##.", "#.........#", "#.........#", "#.........#", "#.........#",
                        "###########"}, kW, kH));
  // The turn-axis toggles: about the vertical, the across and the viewing axis.
  replace('F', Picture({"....###....", "...#...#...", "..#.....#..", "..#.....#..", "..#.....#..", "..#.....#..",
                        "..#....###.", "..#.....#..", "...#...#...", "....###...."}, kW, kH));
  replace('D', Picture({"....#######....", "..##.......##..", ".#...........#.", "#.............#", ".#...........#.",
                        "..##......####.", "....#######.#.."}, kW, kH));
  replace('E', Picture({"....#####....", "..##.....##..", ".#.........#.", "#...........#", "#.....#.....#",
                        "#....###....#", "#.....#.....#", "#...........#", ".#.........##", "..##.....####",
                        "....#####...."}, kW, kH));
  // The zoom buttons: in, out and a box to zoom to.
  replace(']', Picture({"..#####.....", ".#.....#....", "#...#...#...", "#...#...#...", "#.#####.#...", "#...#...#...",
                        "#...#...#...", ".#.....#....", "..#####.#...", ".........#..", "..........#.", "...........#"},
                       kW, kH));
  replace('\\', Picture({"..#####.....", ".#.....#....", "#.......#...", "#.......#...", "#.#####.#...", "#.......#...",
                         "#.......#...", ".#.....#....", "..#####.#...", ".........#..", "..........#.", "...........#"},
                        kW, kH));
  replace('[', Picture({"#.#.#.#.#.#", ".........#.", "#.........#", ".........#.", "#.........#", ".........#.",
                        "#.#.#.#.#.#"}, kW, kH));
  buttons.push_back({0x8F, Render(face, 0xC5, 13, kW, kH, kH - kDescent)});  // the Angstrom sign
  // The symbols the program draws by code.
  buttons.push_back({128, Picture({"#########", ".#######.", "..#####..", "...###...", "....#...."}, kW, kH)});  // pop-up
  buttons.push_back({129, Picture({"....#....", "...###...", "..#####..", ".#######.", "#########"}, kW, kH)});
  buttons.push_back({130, Picture({"#....", "##...", "###..", "####.", "#####", "####.", "###..", "##...", "#...."}, kW, kH)});
  buttons.push_back({131, Picture({"....#", "...##", "..###", ".####", "#####", ".####", "..###", "...##", "....#"}, kW, kH)});
  buttons.push_back({132, Picture({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}, kW, kH)});
  buttons.push_back({133, Picture({"#######", "#######", "#######", "#######", "#######", "#######", "#######"}, kW, kH)});
  // Ruler markers: a point, a span start and a span end.
  buttons.push_back({134, Picture({"#########", ".#######.", "..#####..", "...###...", "....#....", "....#....", "....#....", "....#...."}, kW, kH)});
  buttons.push_back({135, Picture({"#######", "#####..", "####...", "###....", "##.....", "#......", "#......", "#......"}, kW, kH)});
  buttons.push_back({136, Picture({"#######", "..#####", "...####", "....###", ".....##", "......#", "......#", "......#"}, kW, kH)});
  buttons.push_back({137, Picture({"...#...", "..###..", ".#.#.#.", "#######", ".#.#.#.", "..###..", "...#..."}, kW, kH)});
  // Tools 138 (lock), 139 (skew) and 140 (scale): a padlock, a slanted box, a box with a corner handle.
  buttons.push_back({138, Picture({"...###...", "..#...#..", ".#.....#.", ".#.....#.", "#########", "#########", "####.####", "###...###", "####.####", "####.####", "#########"}, kW, kH)});
  buttons.push_back({139, Picture({"....########", "...#......#.", "..#......#..", ".#......#...", "#......#....", "########...."}, kW, kH)});
  buttons.push_back({140, Picture({"######....", "#....#....", "#....#....", "#....#....", "######....", ".......###", ".......###", ".......###"}, kW, kH)});
  buttons.push_back({0x94, Picture({"........#", ".......##", "#.....##.", "##...##..", ".##.##...", "..###....", "...#....."}, kW, kH)});  // check mark

  // VertFnt: the characters of formatted lengths at 6 pixels, turned a quarter turn.
  constexpr int kVW = 6, kVH = 8;  // before turning: 6 wide, 8 high
  std::vector<Glyph> vertical;
  const std::string lengthChars = "0123456789.,-+'\" /abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char ch : lengthChars) {
    const unsigned c = static_cast<unsigned char>(ch);
    vertical.push_back({c, TurnLeft(Render(face, c, 7, kVW, kVH, 6))});
  }
  vertical.push_back({0x8F, TurnLeft(Render(face, 0xC5, 7, kVW, kVH, 6))});

  WriteFont("BtnFnt", 16, kW, kH, kDescent, buttons, '?');
  // Turned cells are 8 wide and 6 high.
  WriteFont("VertFnt", 6, kVH, kVW, 0, vertical, '0');
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  return 0;
}
