// GDI objects as the handle table holds them. All kinds share the GDI handle
// range; the stock objects sit at fixed values at its start.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/font_engine.h"
#include "gdi/region_data.h"
#include "gdi/surface.h"
#include "w16/gdi.h"

namespace w16::detail {

enum class ObjectKind : std::uint8_t { Pen, Brush, Font, Bitmap, Region, Palette };

struct GdiObject {
  explicit GdiObject(ObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  ObjectKind kind;
  bool stock = false;
  int selections = 0;  // DCs that hold it; such an object cannot be deleted
};

struct PenObject : GdiObject {
  PenObject() : GdiObject(ObjectKind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
};

struct BrushObject : GdiObject {
  BrushObject() : GdiObject(ObjectKind::Brush) {}
  enum class Style : std::uint8_t { Solid, Pattern, Null } style = Style::Solid;
  COLORREF colour = 0;
  // Pattern brushes: the 8 x 8 pixel values of the bitmap, row-major, in its format.
  PixelFormat patternFormat = PixelFormat::Mono1;
  std::array<std::uint32_t, 64> pattern{};
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
  std::unique_ptr<Surface> surface;
  HDC selectedInto{};  // a bitmap lives in at most one memory DC
};

struct PaletteObject : GdiObject {
  PaletteObject() : GdiObject(ObjectKind::Palette) {}
  std::vector<PALETTEENTRY> entries;
  // System index of each entry after the last realization on the 8-bit screen.
  std::vector<std::uint8_t> mapping;
  bool realized = false;
};

struct RegionObject : GdiObject {
  RegionObject() : GdiObject(ObjectKind::Region) {}
  RegionData data;
};

struct FontObject : GdiObject {
  FontObject() : GdiObject(ObjectKind::Font) {}
  LOGFONT logFont{};
  // Made on first use and kept: realized fonts never change.
  std::shared_ptr<const RealizedFont> realized;
};

// The stock objects' fixed handle values.
inline constexpr std::uint16_t kStockBase = 0x5000;
inline constexpr int kStockCount = 16;
constexpr std::uint16_t StockHandle(int index) { return static_cast<std::uint16_t>(kStockBase + index); }
// The 1 x 1 monochrome bitmap every memory DC starts with; not a stock
// object the program can ask for.
inline constexpr std::uint16_t kDefaultBitmap = StockHandle(kStockCount);

// The object of a handle when it is live and of the kind asked for.
GdiObject* FindObject(std::uint16_t handle);
template <typename T>
T* FindObject(std::uint16_t handle, ObjectKind kind) {
  GdiObject* o = FindObject(handle);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline PenObject* FindPen(HPEN h) { return FindObject<PenObject>(HandleWord(h), ObjectKind::Pen); }
inline BrushObject* FindBrush(HBRUSH h) { return FindObject<BrushObject>(HandleWord(h), ObjectKind::Brush); }
inline BitmapObject* FindBitmap(HBITMAP h) { return FindObject<BitmapObject>(HandleWord(h), ObjectKind::Bitmap); }
inline RegionObject* FindRegion(HRGN h) { return FindObject<RegionObject>(HandleWord(h), ObjectKind::Region); }
inline FontObject* FindFont(HFONT h) { return FindObject<FontObject>(HandleWord(h), ObjectKind::Font); }
inline PaletteObject* FindPalette(HPALETTE h) {
  return FindObject<PaletteObject>(HandleWord(h), ObjectKind::Palette);
}

// Stores a new object; 0 when the range is full.
std::uint16_t AddObject(std::unique_ptr<GdiObject> object);

// Creation failure injection, counted per kind of creation.
enum class CreationKind : std::uint8_t { Bitmap, DC, Region, Font, Count };
// True when this creation is the one chosen to fail (and counts it).
bool CreationFails(CreationKind kind);
void FailNthCreation(CreationKind kind, unsigned long n);  // 1 = the next; 0 off

// Rebuilds the object and DC tables with the stock objects only, and clears
// the failure injection.
void ResetObjects();

}  // namespace w16::detail
