#include "gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "gdi/code_page.h"

namespace w16::detail {
namespace {

constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
constexpr int kDefaultHeight = 12;
// Beyond any size the program draws; keeps a wild request from rendering
// hundreds of glyphs of thousands of pixels.
constexpr int kMaxEmSize = 256;
// Synthesised italic: x' = x + 0.2 y, in 16.16.
constexpr FT_Fixed kItalicShear = 13107;

// The DejaVu files of Debian's fonts-dejavu-core that serve every outline face.
enum FileId { kSans, kSansBold, kMono, kMonoBold, kSerif, kSerifBold, kFileCount };
struct FileInfo {
  const char* family;
  const char* style;
  const char* fileName;
};
constexpr FileInfo kFiles[kFileCount] = {
    {"DejaVu Sans", "Book", "DejaVuSans.ttf"},
    {"DejaVu Sans", "Bold", "DejaVuSans-Bold.ttf"},
    {"DejaVu Sans Mono", "Book", "DejaVuSansMono.ttf"},
    {"DejaVu Sans Mono", "Bold", "DejaVuSansMono-Bold.ttf"},
    {"DejaVu Serif", "Book", "DejaVuSerif.ttf"},
    {"DejaVu Serif", "Bold", "DejaVuSerif-Bold.ttf"},
};
constexpr const char* kFontPackage = "fonts-dejavu-core";

constexpr bool IsBoldFile(FileId id) { return id == kSansBold || id == kMonoBold || id == kSerifBold; }

// How a requested character height becomes the em size in pixels.
enum class SizeRule {
  kAsAsked,
  // The faces that Win16 served from a raster font whose smallest size has an
  // 11-pixel character height; the program's layouts are built on it.
  kAtLeast11,
  // The system font: one size (a 15-pixel cell).
  kFixed13,
};

struct FaceEntry {
  const char* name;
  FileId regular;
  FileId bold;
  SizeRule rule;
};
constexpr FaceEntry kFaces[] = {
    {"MS Sans Serif", kSans, kSansBold, SizeRule::kAtLeast11},
    {"Courier", kMono, kMonoBold, SizeRule::kAtLeast11},
    {"QMonaco", kMono, kMonoBold, SizeRule::kAsAsked},
    {"QTimes", kSerif, kSerifBold, SizeRule::kAsAsked},
    {"Chicago", kSansBold, kSansBold, SizeRule::kAsAsked},
    {"System", kSansBold, kSansBold, SizeRule::kFixed13},
};
constexpr FaceEntry kOtherFaces{"DejaVu Sans", kSans, kSansBold, SizeRule::kAsAsked};

bool EqualsNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    if (lower(static_cast<unsigned char>(a[i])) != lower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && b[i] == '\0';
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// a / b rounded to nearest, for a >= 0 and b > 0.
std::int64_t RoundDiv(std::int64_t a, std::int64_t b) { return (2 * a + b) / (2 * b); }

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// One font of a loaded bitmap font file. FreeType reads the face from `data`,
// which therefore outlives it (members are destroyed in reverse order).
struct BitmapFace {
  std::unique_ptr<const std::string> data;
  FacePtr face;
  std::string family;
};

struct BitmapFile {
  std::string path;
  std::vector<BitmapFace> faces;
};

// The file paths fontconfig gives for the DejaVu files, or a message naming
// the first one missing.
bool LocateFiles(std::array<std::string, kFileCount>& paths, std::string* error) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) {
    if (error) *error = "fontconfig could not be initialised, so the DejaVu fonts cannot be found";
    return false;
  }
  bool ok = true;
  for (int id = 0; id < kFileCount && ok; ++id) {
    const FileInfo& info = kFiles[id];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(info.family));
    FcPatternAddString(pattern, FC_STYLE, reinterpret_cast<const FcChar8*>(info.style));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, objects);
    paths[id].clear();
    for (int i = 0; fonts != nullptr && i < fonts->nfont && paths[id].empty(); ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      const std::string path(reinterpret_cast<const char*>(file));
      if (BaseName(path) == info.fileName) paths[id] = path;
    }
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (paths[id].empty()) {
      ok = false;
      if (error) {
        *error = std::string("the font file ") + info.fileName + " (" + info.family + " " + info.style +
                 ") was not found through fontconfig; install the package " + kFontPackage;
      }
    }
  }
  FcConfigDestroy(config);
  return ok;
}

class Engine {
 public:
  FT_Library Library() {
    if (!library_) {
      FT_Library lib = nullptr;
      if (FT_Init_FreeType(&lib) != 0) throw std::runtime_error("FreeType could not be initialised");
      library_.reset(lib);
      // Classic full hinting: crisp, stable glyphs at small sizes.
      FT_UInt version = TT_INTERPRETER_VERSION_35;
      FT_Property_Set(lib, "truetype", "interpreter-version", &version);
    }
    return library_.get();
  }

  FT_Face File(FileId id) {
    if (!files_[id]) {
      if (!located_) {
        std::string error;
        if (!LocateFiles(paths_, &error)) throw std::runtime_error(error);
        located_ = true;
      }
      FT_Face face = nullptr;
      if (FT_New_Face(Library(), paths_[id].c_str(), 0, &face) != 0) {
        throw std::runtime_error("the font file " + paths_[id] + " could not be opened; reinstall the package " +
                                 kFontPackage);
      }
      files_[id].reset(face);
    }
    return files_[id].get();
  }

  const BitmapFace* FindBitmapFace(const std::string& name) const {
    for (const BitmapFile& file : bitmapFiles_) {
      for (const BitmapFace& face : file.faces) {
        if (EqualsNoCase(name, face.family.c_str())) return &face;
      }
    }
    return nullptr;
  }

  int AddFile(const char* path);
  bool RemoveFile(const char* pathOrName);

  // Frees everything, faces before the library they belong to.
  void Reset() {
    cache_.clear();
    bitmapFiles_.clear();
    for (FacePtr& face : files_) face.reset();
    located_ = false;
    library_.reset();
  }

  using Key = std::tuple<std::string, int, int, bool, bool>;  // face, em, file, italic, underline
  std::map<Key, std::shared_ptr<const RealizedFont>>& Cache() { return cache_; }

 private:
  // Destroyed last: every face belongs to the library.
  LibraryPtr library_;
  std::array<std::string, kFileCount> paths_;
  bool located_ = false;
  std::array<FacePtr, kFileCount> files_;
  std::vector<BitmapFile> bitmapFiles_;
  std::map<Key, std::shared_ptr<const RealizedFont>> cache_;
};

Engine& TheEngine() {
  static Engine engine;
  return engine;
}

// The parts of a font file: each runs from a line starting with STARTFONT to
// the next such line.
std::vector<std::string> SplitFontFile(const std::string& text) {
  std::vector<std::size_t> starts;
  for (std::size_t pos = 0; pos < text.size();) {
    if (text.compare(pos, 9, "STARTFONT") == 0) starts.push_back(pos);
    const std::size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) break;
    pos = eol + 1;
  }
  std::vector<std::string> parts;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    parts.push_back(text.substr(starts[i], end - starts[i]));
  }
  return parts;
}

int Engine::AddFile(const char* path) {
  if (path == nullptr) return 0;
  for (const BitmapFile& file : bitmapFiles_) {
    if (file.path == path) return static_cast<int>(file.faces.size());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  BitmapFile file{path, {}};
  for (std::string& part : SplitFontFile(text)) {
    BitmapFace bf;
    bf.data = std::make_unique<const std::string>(std::move(part));
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(bf.data->data()),
                           static_cast<FT_Long>(bf.data->size()), 0, &face) != 0) {
      return 0;
    }
    bf.face.reset(face);
    if (!FT_HAS_FIXED_SIZES(face) || face->num_fixed_sizes < 1 || face->family_name == nullptr ||
        face->family_name[0] == '\0') {
      return 0;
    }
    bf.family = face->family_name;
    file.faces.push_back(std::move(bf));
  }
  if (file.faces.empty()) return 0;
  const int count = static_cast<int>(file.faces.size());
  bitmapFiles_.push_back(std::move(file));
  cache_.clear();  // a new face may serve names realized before
  return count;
}

bool Engine::RemoveFile(const char* pathOrName) {
  if (pathOrName == nullptr) return false;
  const std::string name(pathOrName);
  const auto removed = std::remove_if(bitmapFiles_.begin(), bitmapFiles_.end(), [&](const BitmapFile& f) {
    return f.path == name || BaseName(f.path) == name;
  });
  if (removed == bitmapFiles_.end()) return false;
  bitmapFiles_.erase(removed, bitmapFiles_.end());
  cache_.clear();
  return true;
}

// The glyph FreeType left in the face's slot, placed for a cell whose
// baseline is `ascent` rows below its top.
RealizedFont::Glyph GlyphFromSlot(FT_GlyphSlot slot, int ascent) {
  RealizedFont::Glyph g;
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = ascent - slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.pixels.assign(static_cast<std::size_t>(g.width) * g.height, 0);
  const int stride = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  for (int y = 0; y < g.height; ++y) {
    // A negative pitch means the rows are stored bottom up.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(bm.pitch < 0 ? g.height - 1 - y : y) * stride;
    for (int x = 0; x < g.width; ++x) {
      const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] >= 128;
      g.pixels[static_cast<std::size_t>(y) * g.width + x] = on ? 1 : 0;
    }
  }
  return g;
}

// Loads and renders one glyph monochrome; nullopt when FreeType refuses it.
std::optional<RealizedFont::Glyph> LoadGlyph(FT_Face face, FT_UInt index, int ascent) {
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return std::nullopt;
  if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
    return std::nullopt;
  }
  return GlyphFromSlot(face->glyph, ascent);
}

// Each glyph drawn twice one pixel apart, the advance one wider: bold for
// faces that have no bold file.
void DoubleStrike(RealizedFont::Glyph& g) {
  ++g.advance;
  if (g.width == 0 || g.height == 0) return;
  std::vector<std::uint8_t> wide(static_cast<std::size_t>(g.width + 1) * g.height, 0);
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (!g.pixels[static_cast<std::size_t>(y) * g.width + x]) continue;
      wide[static_cast<std::size_t>(y) * (g.width + 1) + x] = 1;
      wide[static_cast<std::size_t>(y) * (g.width + 1) + x + 1] = 1;
    }
  }
  ++g.width;
  g.pixels = std::move(wide);
}

void FillWidths(FontMetrics& m, const std::array<RealizedFont::Glyph, 256>& glyphs) {
  int count = 0;
  long total = 0;
  for (const RealizedFont::Glyph& g : glyphs) {
    m.maxCharWidth = std::max(m.maxCharWidth, g.advance);
    if (g.advance > 0) {
      total += g.advance;
      ++count;
    }
  }
  m.aveCharWidth = glyphs['x'].advance > 0 ? glyphs['x'].advance : (count > 0 ? static_cast<int>(total / count) : 0);
}

// An outline face at em pixels: the glyph of every byte through the code
// page, '?' for the bytes without one.
std::shared_ptr<const RealizedFont> RealizeOutline(FT_Face face, int em, bool italic, bool underline, bool bold,
                                                   const char* faceName) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
    throw std::runtime_error(std::string("the face ") + faceName + " cannot be scaled");
  }
  FT_Matrix shear{0x10000, italic ? kItalicShear : 0, 0, 0x10000};
  FT_Set_Transform(face, &shear, nullptr);

  FontMetrics m;
  const std::int64_t upem = face->units_per_EM;
  m.ascent = static_cast<int>(RoundDiv(std::int64_t{face->ascender} * em, upem));
  m.descent = static_cast<int>(RoundDiv(-std::int64_t{face->descender} * em, upem));
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - em);
  const std::int64_t lineGap = std::int64_t{face->height} - face->ascender + face->descender;
  m.externalLeading = static_cast<int>(RoundDiv(std::max<std::int64_t>(0, lineGap) * em, upem));
  m.weight = bold ? kBoldWeight : kNormalWeight;
  m.italic = italic;
  m.underlined = underline;
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  m.faceName = faceName;

  std::array<RealizedFont::Glyph, 256> glyphs;
  const std::optional<RealizedFont::Glyph> fallback = LoadGlyph(face, FT_Get_Char_Index(face, '?'), m.ascent);
  for (int b = 0; b < 256; ++b) {
    const char32_t c = CodePageToUnicode(static_cast<unsigned char>(b));
    const FT_UInt index = c != 0 ? FT_Get_Char_Index(face, c) : 0;
    std::optional<RealizedFont::Glyph> g = index != 0 ? LoadGlyph(face, index, m.ascent) : std::nullopt;
    if (!g && fallback) g = fallback;
    if (g) glyphs[b] = std::move(*g);
  }
  FT_Set_Transform(face, nullptr, nullptr);
  FillWidths(m, glyphs);
  return std::make_shared<const RealizedFont>(std::move(m), std::move(glyphs));
}

// A bitmap face at its one size: glyphs by byte value, the face's default
// character (or '?') for the bytes it lacks; bold by double striking.
std::shared_ptr<const RealizedFont> RealizeBitmap(const BitmapFace& bf, bool bold, bool underline) {
  FT_Face face = bf.face.get();
  if (FT_Select_Size(face, 0) != 0) throw std::runtime_error("the bitmap face " + bf.family + " has no usable size");
  FontMetrics m;
  m.ascent = static_cast<int>((face->size->metrics.ascender + 32) >> 6);
  m.descent = static_cast<int>((-face->size->metrics.descender + 32) >> 6);
  m.height = m.ascent + m.descent;
  const int em = static_cast<int>((face->available_sizes[0].y_ppem + 32) >> 6);
  m.internalLeading = std::max(0, m.height - em);
  m.weight = bold ? kBoldWeight : kNormalWeight;
  m.underlined = underline;
  m.fixedPitch = FT_IS_FIXED_WIDTH(face);
  m.faceName = bf.family;

  FT_ULong defaultCode = '?';
  BDF_PropertyRec prop;
  if (FT_Get_BDF_Property(face, "DEFAULT_CHAR", &prop) == 0) {
    if (prop.type == BDF_PROPERTY_TYPE_INTEGER && prop.u.integer >= 0) defaultCode = static_cast<FT_ULong>(prop.u.integer);
    if (prop.type == BDF_PROPERTY_TYPE_CARDINAL) defaultCode = prop.u.cardinal;
  }
  const FT_UInt defaultIndex = FT_Get_Char_Index(face, defaultCode);
  const std::optional<RealizedFont::Glyph> fallback =
      defaultIndex != 0 ? LoadGlyph(face, defaultIndex, m.ascent) : std::nullopt;

  std::array<RealizedFont::Glyph, 256> glyphs;
  for (int b = 0; b < 256; ++b) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(b));
    std::optional<RealizedFont::Glyph> g = index != 0 ? LoadGlyph(face, index, m.ascent) : std::nullopt;
    if (!g && fallback) g = fallback;
    if (!g) continue;
    if (bold) DoubleStrike(*g);
    glyphs[b] = std::move(*g);
  }
  FillWidths(m, glyphs);
  return std::make_shared<const RealizedFont>(std::move(m), std::move(glyphs));
}

const FaceEntry& FindFace(const std::string& name) {
  for (const FaceEntry& entry : kFaces) {
    if (EqualsNoCase(name, entry.name)) return entry;
  }
  return kOtherFaces;
}

// The character height a request asks for: -height, a cell height converted
// through the face's cell-to-em ratio, or the default.
int CharacterHeight(int height, FT_Face face) {
  if (height == 0) return kDefaultHeight;
  if (height < 0) return static_cast<int>(std::min<std::int64_t>(-std::int64_t{height}, kMaxEmSize));
  const std::int64_t cell = std::int64_t{face->ascender} - face->descender;
  return static_cast<int>(std::min<std::int64_t>(RoundDiv(std::int64_t{height} * face->units_per_EM, cell), kMaxEmSize));
}

int EmSize(SizeRule rule, int h) {
  switch (rule) {
    case SizeRule::kAtLeast11: h = std::max(h, 11); break;
    case SizeRule::kFixed13: h = 13; break;
    case SizeRule::kAsAsked: break;
  }
  return std::clamp(h, 1, kMaxEmSize);
}

}  // namespace

FontRequest SystemFontRequest() {
  FontRequest request;
  request.face = "System";
  request.weight = kBoldWeight;
  return request;
}

RealizedFont::RealizedFont(FontMetrics metrics, std::array<Glyph, 256> glyphs)
    : metrics_(std::move(metrics)), glyphs_(std::move(glyphs)) {}

int RealizedFont::TextWidth(const char* text, int n) const {
  int width = 0;
  for (int i = 0; i < n; ++i) width += glyphs_[static_cast<unsigned char>(text[i])].advance;
  return width;
}

TextMask RealizedFont::Render(const char* text, int n) const {
  // The box holding every glyph and the underline, relative to the cell.
  const int underlineRow = metrics_.ascent + 1;
  const int textWidth = TextWidth(text, n);
  const bool underline = metrics_.underlined && textWidth > 0;
  int x0 = underline ? 0 : std::numeric_limits<int>::max();
  int y0 = underline ? underlineRow : std::numeric_limits<int>::max();
  int x1 = underline ? textWidth : std::numeric_limits<int>::min();
  int y1 = underline ? underlineRow + 1 : std::numeric_limits<int>::min();
  int pen = 0;
  for (int i = 0; i < n; ++i) {
    const Glyph& g = glyphs_[static_cast<unsigned char>(text[i])];
    if (g.width > 0 && g.height > 0) {
      x0 = std::min(x0, pen + g.left);
      y0 = std::min(y0, g.top);
      x1 = std::max(x1, pen + g.left + g.width);
      y1 = std::max(y1, g.top + g.height);
    }
    pen += g.advance;
  }
  TextMask mask;
  if (x0 >= x1 || y0 >= y1) return mask;
  mask.left = x0;
  mask.top = y0;
  mask.width = x1 - x0;
  mask.height = y1 - y0;
  mask.pixels.assign(static_cast<std::size_t>(mask.width) * mask.height, 0);
  auto at = [&](int x, int y) -> std::uint8_t& {
    return mask.pixels[static_cast<std::size_t>(y - y0) * mask.width + (x - x0)];
  };
  pen = 0;
  for (int i = 0; i < n; ++i) {
    const Glyph& g = glyphs_[static_cast<unsigned char>(text[i])];
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (g.pixels[static_cast<std::size_t>(y) * g.width + x]) at(pen + g.left + x, g.top + y) = 1;
      }
    }
    pen += g.advance;
  }
  if (underline) {
    for (int x = 0; x < textWidth; ++x) at(x, underlineRow) = 1;
  }
  return mask;
}

std::shared_ptr<const RealizedFont> RealizeFont(const FontRequest& request) {
  Engine& engine = TheEngine();
  const bool bold = request.weight >= kBoldWeight;
  if (const BitmapFace* bf = engine.FindBitmapFace(request.face)) {
    // One size, whatever is asked; no italic.
    const Engine::Key key{bf->family, 0, bold ? 1 : 0, false, request.underline};
    auto& slot = engine.Cache()[key];
    if (!slot) slot = RealizeBitmap(*bf, bold, request.underline);
    return slot;
  }
  const FaceEntry& entry = FindFace(request.face);
  const FileId file = bold ? entry.bold : entry.regular;
  FT_Face face = engine.File(file);
  const int em = EmSize(entry.rule, CharacterHeight(request.height, face));
  const Engine::Key key{entry.name, em, file, request.italic, request.underline};
  auto& slot = engine.Cache()[key];
  if (!slot) slot = RealizeOutline(face, em, request.italic, request.underline, IsBoldFile(file), entry.name);
  return slot;
}

bool CheckFontFiles(std::string* error) {
  std::array<std::string, kFileCount> paths;
  return LocateFiles(paths, error);
}

std::string FontFingerprint() {
  std::array<std::string, kFileCount> paths;
  if (!LocateFiles(paths, nullptr)) return "";
  std::string out = "FreeType " + std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
                    std::to_string(FREETYPE_PATCH);
  for (const std::string& path : paths) {
    std::ifstream file(path, std::ios::binary);
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
    for (std::istreambuf_iterator<char> it(file), end; it != end; ++it) {
      hash ^= static_cast<unsigned char>(*it);
      hash *= 1099511628211ull;
    }
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(hash));
    out += "; " + BaseName(path) + " " + digest;
  }
  return out;
}

int AddFontFile(const char* path) { return TheEngine().AddFile(path); }

bool RemoveFontFile(const char* pathOrName) { return TheEngine().RemoveFile(pathOrName); }

void ResetFontEngine() { TheEngine().Reset(); }

}  // namespace w16::detail
