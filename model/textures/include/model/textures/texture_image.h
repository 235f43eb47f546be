// Texture images and their holders. A holder is the pooled source of one
// picture: its image object (chosen by the holder's kind), a 32 x 32
// thumbnail, and a load count shared by every entry that uses it. The image
// keeps the loaded picture as one level, a MemoryOffscreen of colour-cube
// indices whose sides are powers of two (2 to 1024), so that the texture
// mapper can wrap coordinates with masks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/file.h"
#include "framework/file_reference.h"
#include "framework/memory_offscreen.h"
#include "framework/offscreen.h"
#include "framework/rgb_color.h"
#include "framework/short_types.h"
#include "framework/streamable.h"

namespace qc {

// Holder kinds.
inline constexpr std::int16_t kHolderNoPicture = 0;   // made for PICT files; never succeeds
inline constexpr std::int16_t kHolderPortPicture = 1;
inline constexpr std::int16_t kHolderEmbeddedPixMap = 4;
inline constexpr std::int16_t kHolderBmpFile = 5;

inline constexpr std::int16_t kThumbnailSide = 32;
inline constexpr std::int16_t kSmallestLevelSide = 2;
inline constexpr std::int16_t kLargestLevelSide = 1024;

// The level side for a picture side: the smallest power of two, at least 2,
// not below it, and at most 1024 (larger pictures are scaled down).
std::int16_t LevelSide(std::int16_t side);
// The power-of-two rectangle of a picture rectangle: same left and top.
ScreenRect LevelRectFor(const ScreenRect& picture);
// The part of the thumbnail a picture of w x h pixels covers, its
// proportions kept.
ScreenRect ThumbnailFit(std::int32_t w, std::int32_t h);

class TextureImage : public Streamable {
 public:
  TextureImage();
  ~TextureImage() override;
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;

  [[nodiscard]] virtual std::int16_t Load();
  virtual void Unload();
  virtual std::int16_t Query();
  [[nodiscard]] virtual std::int16_t MakeThumbnailFromImage(Q_Offscreen& thumbnail, ScreenRect* fit);
  [[nodiscard]] virtual std::int16_t MakeThumbnailFromPort(Q_Offscreen* port, Q_Offscreen* thumbnail, ScreenRect* fit);
  [[nodiscard]] virtual std::int16_t SetFromPort(Q_Offscreen* port);
  // An image has one level, the loaded picture: nothing to build.
  [[nodiscard]] std::int16_t BuildImageLevels();
  [[nodiscard]] std::int16_t LockPixels();
  void UnlockPixels();
  // Undoes every lock still outstanding.
  void ReleaseImageLocks();
  MemoryOffscreen* Level(std::int16_t index) const;
  void SourceRect(ScreenRect* rect, std::int16_t index) const;
  // The level's bounds, empty while not loaded.
  void LevelRect(ScreenRect* rect, std::int16_t index) const;
  virtual std::string FileName() const;
  // The picture's file; the empty FileSpec for images without one.
  virtual void GetFileSpec(FileSpec& spec) const;
  // A "TXPD" chunk with the level as a pixel map; -1 without level.
  [[nodiscard]] std::int16_t WritePixMap(Stream& stream);

  std::int16_t fileBased = 0;
  std::unique_ptr<MemoryOffscreen> level;
  std::string typeName;  // "PICT", "PixMap", "BMP"; empty for the base
  std::string sizeText;  // "%dh x %dv"
  RGBColor color{0, 0, 0};
  ScreenRect sourceRect{};  // the picture before enlargement
  std::int16_t pixelLocks = 0;

 protected:
  // Makes the level from a picture port: enlarged (or scaled down) to
  // powers of two, converted to cube indices; sourceRect is the picture's.
  [[nodiscard]] std::int16_t MakeLevelFromPicture(Q_Offscreen& picture);
};

// A picture taken from a port; it stays in memory once handed over.
class PictTextureImage : public TextureImage {
 public:
  PictTextureImage();
  [[nodiscard]] std::int16_t SetFromPort(Q_Offscreen* port) override;
};

// A picture embedded in a model file. Its level is made when the picture
// is read and kept for the holder's life: the file it came from is
// rewritten by every save, so reading it again later would find other bytes.
class PixMapTextureImage : public TextureImage {
 public:
  PixMapTextureImage();
  // Nothing to read: the level exists from the reading on (else -1).
  [[nodiscard]] std::int16_t Load() override;
  [[nodiscard]] std::int16_t SetFromPort(Q_Offscreen* port) override;
  std::string FileName() const override;
  void GetFileSpec(FileSpec& spec) const override;

  std::string path;  // the model file the picture was read from, as text
  std::int32_t chunkPosition = -1;
};

// Reads a picture file, open for reading, into a new picture port of the
// file's own size; 0, or the failure (the reader has shown its alert). The
// image-file code above the model installs it.
using PictureFileReader = std::int16_t (*)(File& file, std::unique_ptr<Q_Offscreen>& picture);
// The previous reader.
PictureFileReader SetBmpFileReader(PictureFileReader reader);

// A BMP or DIB file, read when the first user needs it.
class BmpTextureImage : public TextureImage {
 public:
  BmpTextureImage();
  [[nodiscard]] std::int16_t Load() override;
  void Unload() override;
  [[nodiscard]] std::int16_t MakeThumbnailFromImage(Q_Offscreen& thumbnail, ScreenRect* fit) override;
  std::string FileName() const override;
  void GetFileSpec(FileSpec& spec) const override;
  // Names the file; the type code follows its letters.
  [[nodiscard]] std::int16_t SetFileSpec(const FileSpec& spec);

  File file;
};

class TextureImageHolder : public Streamable {
 public:
  [[nodiscard]] std::int16_t Transfer(Stream& stream) override;
  ~TextureImageHolder() override;

  std::int16_t kind = 0;
  std::unique_ptr<TextureImage> image;
  std::unique_ptr<Q_Offscreen> thumbnail;
  ScreenRect thumbnailRect{};
  std::int16_t loadCount = 0;
};

// Makes the thumbnail and the image of the kind; 0, or -108 when the
// thumbnail cannot be made.
[[nodiscard]] std::int16_t InitImageHolder(TextureImageHolder& holder, std::int16_t kind);
// Removes the holder from the manager's pool and frees it.
void DestroyImageHolder(TextureImageHolder* holder);
[[nodiscard]] std::int16_t SetHolderStreamOffset(TextureImageHolder& holder, std::int32_t position);
// The picture's file, for a file-based image (else -1): an embedded
// picture keeps the model file's path as text, a BMP image names its own
// file after it.
[[nodiscard]] std::int16_t SetHolderFile(TextureImageHolder& holder, const File& file);
// For a file-based image (else -1): names the file and draws the thumbnail
// from it.
[[nodiscard]] std::int16_t SetHolderFileSpec(TextureImageHolder& holder, const FileSpec& spec);
[[nodiscard]] std::int16_t HolderRenderInto(TextureImageHolder& holder, Q_Offscreen* port);
// The picture's file, or the empty FileSpec when the image has none.
void HolderForwardFile(const TextureImageHolder& holder, FileSpec& spec);
// Load, then BuildImageLevels.
[[nodiscard]] std::int16_t LoadHolderImage(TextureImageHolder& holder);
void UnloadHolderImage(TextureImageHolder& holder);
[[nodiscard]] std::int16_t LockHolderImage(TextureImageHolder& holder);
void UnlockHolderImage(TextureImageHolder& holder);
void ReleaseHolderLocks(TextureImageHolder& holder);

}  // namespace qc
