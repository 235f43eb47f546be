/*
 * Stores a texture's picture as one 8-bit level with sides from a doubling series, and draws its
 * thumbnail. Pictures from a port or a BMP file pass through MakeLevelFromPicture, which resizes
 * them and remembers their original rectangle. InitImageHolder chooses the image class by the
 * holder's kind, and the holder functions at the end pass their calls to that class. Pixels can be
 * locked only while a level exists. The holder's loadCount starts at 0 here and is kept by the
 * callers, not by the load and unload functions.
 */
#include "model/textures/texture_image.h"

#include <cstdio>
#include <new>

#include "framework/file_dialog.h"
#include "framework/four_char_code.h"
#include "framework/graphics_port.h"
#include "framework/pixmap.h"
#include "model/textures/texture_manager.h"

namespace qc {
namespace {

// At 8 bits a texel can index the 256 entries of a shading row directly.
constexpr std::int16_t kPictureDepth = 8;

// Null until SetBmpFileReader supplies one; until then loading a BMP gives -1.
PictureFileReader bmpFileReader = nullptr;

std::int16_t Width(const ScreenRect& r) { return static_cast<std::int16_t>(r.right - r.left); }
std::int16_t Height(const ScreenRect& r) { return static_cast<std::int16_t>(r.bottom - r.top); }

// The thumbnail of the level: copied into the fitting part of the thumbnail.
std::int16_t DrawLevelThumbnail(TextureImage& image, Q_Offscreen& thumbnail, ScreenRect* fit, const ScreenRect& size) {
  const std::int16_t loaded = image.Load();
  // An image that loads without making a level returns 0 here, with nothing drawn and the fit
  // rectangle untouched.
  if (loaded != 0 || !image.level) return loaded;
  ScreenRect levelRect{};
  image.LevelRect(&levelRect, 0);
  *fit = ThumbnailFit(Width(levelRect), Height(levelRect));
  char text[64];
  // The size is passed in apart from the level's rectangle, because a BMP reports its file's size.
  // A picture 100 wide and 60 high gives "100h x 60v".
  std::snprintf(text, sizeof text, "%dh x %dv", Width(size), Height(size));
  image.sizeText = text;
  image.level->LockMemory();
  thumbnail.Lock();
  CopyPortRectMode(*image.level, thumbnail, levelRect, *fit, w16::SRCCOPY);
  thumbnail.Unlock();
  image.level->UnlockMemory();
  // For a BMP this drops the level again, so making a thumbnail does not keep the whole picture in
  // memory.
  image.Unload();
  return loaded;
}

}  // namespace

// A side equal to a step of the series stays as it is, and one just above goes to the next step.
// Doubling ends at the first value that reaches kLargestLevelSide, so a longer side is shrunk.
// Zero gives the smallest side.
std::int16_t LevelSide(std::int16_t side) {
  std::int16_t level = kSmallestLevelSide;
  while (level < side && level < kLargestLevelSide) level = static_cast<std::int16_t>(level * 2);
  return level;
}

// Width and height are rounded separately, so a level need not be square.
ScreenRect LevelRectFor(const ScreenRect& picture) {
  return {picture.left, picture.top, static_cast<std::int16_t>(picture.left + LevelSide(Width(picture))),
          static_cast<std::int16_t>(picture.top + LevelSide(Height(picture)))};
}

// Keeps the proportions and centres the picture. For 200 x 100 the margin m is half of
// kThumbnailSide, so a quarter of the side stays free above and below. A square picture takes the
// second branch with m = 0 and fills the thumbnail.
ScreenRect ThumbnailFit(std::int32_t w, std::int32_t h) {
  constexpr double kSide = kThumbnailSide;
  // An empty size would divide by zero below, so it gets the whole thumbnail.
  if (w <= 0 || h <= 0) return {0, 0, kThumbnailSide, kThumbnailSide};
  if (w > h) {
    const double m = kSide - h * (kSide / w);
    return {0, static_cast<std::int16_t>(m / 2.0), kThumbnailSide, static_cast<std::int16_t>(kSide - m / 2.0)};
  }
  const double m = kSide - w * (kSide / h);
  return {static_cast<std::int16_t>(m / 2.0), 0, static_cast<std::int16_t>(kSide - m / 2.0), kThumbnailSide};
}

// ---------------------------------------------------------------- TextureImage

TextureImage::TextureImage() = default;
TextureImage::~TextureImage() = default;
std::int16_t TextureImage::Transfer(Stream&) { return 0; }
// With no picture to load the base class still reports success, so users of such a texture can be
// counted; the level stays null.
std::int16_t TextureImage::Load() { return 0; }
void TextureImage::Unload() {}
std::int16_t TextureImage::Query() { return 0; }

// The size is read before anything is loaded, so the level must exist already. BmpTextureImage has
// its own version because its level may not.
std::int16_t TextureImage::MakeThumbnailFromImage(Q_Offscreen& thumbnail, ScreenRect* fit) {
  ScreenRect levelRect{};
  LevelRect(&levelRect, 0);
  return DrawLevelThumbnail(*this, thumbnail, fit, levelRect);
}

// Draws straight from the port and neither needs nor makes a level; the size text is not changed.
std::int16_t TextureImage::MakeThumbnailFromPort(Q_Offscreen* port, Q_Offscreen* thumbnail, ScreenRect* fit) {
  if (port == nullptr || thumbnail == nullptr) return -1;
  ScreenRect bounds{};
  port->GetBounds(&bounds);
  *fit = ThumbnailFit(Width(bounds), Height(bounds));
  port->Lock();
  thumbnail->Lock();
  CopyPortRectMode(*port, *thumbnail, bounds, *fit, w16::SRCCOPY);
  thumbnail->Unlock();
  port->Unlock();
  return 0;
}

std::int16_t TextureImage::SetFromPort(Q_Offscreen*) { return 0; }
std::int16_t TextureImage::BuildImageLevels() { return 0; }

std::int16_t TextureImage::LockPixels() {
  if (!level) return -1;
  // The count lets UnlockPixels ignore a call without a lock and lets ReleaseImageLocks undo all
  // that remain.
  ++pixelLocks;
  return level->LockMemory();
}

void TextureImage::UnlockPixels() {
  // ReleaseTexturePixels calls this for holders it may not have locked, so a surplus call must do
  // nothing.
  if (!level || pixelLocks == 0) return;
  --pixelLocks;
  level->UnlockMemory();
}

void TextureImage::ReleaseImageLocks() {
  while (pixelLocks > 0) UnlockPixels();
}

// The level number is ignored here and in the two rectangle functions, since there is a single
// level.
MemoryOffscreen* TextureImage::Level(std::int16_t) const { return level.get(); }
void TextureImage::SourceRect(ScreenRect* rect, std::int16_t) const { *rect = sourceRect; }

void TextureImage::LevelRect(ScreenRect* rect, std::int16_t) const {
  if (level) level->GetBounds(rect);
  else *rect = ScreenRect{};
}

std::string TextureImage::FileName() const { return "blah"; }
void TextureImage::GetFileSpec(FileSpec& spec) const { FileSpecClear(spec); }

std::int16_t TextureImage::WritePixMap(Stream& stream) {
  if (!level) return -1;
  if (const std::int16_t begun = stream.StreamBeginWriteChunk(FourCharCode("TXPD")); begun != 0) return begun;
  const std::int16_t written = TransferPixmap(*level, stream, nullptr, 0);
  // The chunk is ended even when writing the pixels failed, so the stream is not left inside it;
  // the pixels' error is the one returned.
  const std::int16_t ended = stream.StreamEndChunk();
  return written != 0 ? written : ended;
}

// The picture is resized into a temporary offscreen first and then copied to the memory offscreen
// that is kept. Any failure is reported as kOutOfMemory.
std::int16_t TextureImage::MakeLevelFromPicture(Q_Offscreen& picture) {
  ScreenRect r{};
  picture.GetBounds(&r);
  const ScreenRect t = LevelRectFor(r);
  auto enlarged = std::unique_ptr<Q_Offscreen>(new (std::nothrow) Q_Offscreen);
  if (!enlarged || OffscreenCreate(*enlarged, t, kPictureDepth, nullptr, nullptr) != 0) return kOutOfMemory;
  picture.Lock();
  enlarged->Lock();
  CopyPortRect(picture, *enlarged, r, ScreenRect{0, 0, Width(t), Height(t)});
  enlarged->Unlock();
  picture.Unlock();
  auto made = std::unique_ptr<MemoryOffscreen>(new (std::nothrow) MemoryOffscreen);
  if (!made) return kOutOfMemory;
  const std::int16_t copied = CopyToMemoryOffscreen(*made, *enlarged);
  if (copied != 0) return kOutOfMemory;
  // The members change only after every step has succeeded, so a failure leaves the old level and
  // its rectangle in place.
  level = std::move(made);
  sourceRect = r;
  return 0;
}

// ---------------------------------------------------------------- kinds

PictTextureImage::PictTextureImage() { typeName = "PICT"; }

std::int16_t PictTextureImage::SetFromPort(Q_Offscreen* port) {
  // The first picture stays: a later call returns 0 and ignores its port.
  if (level) return 0;
  if (port == nullptr) return -1;
  return MakeLevelFromPicture(*port);
}

PixMapTextureImage::PixMapTextureImage() {
  typeName = "PixMap";
  // Makes HolderForwardFile report the model file's path for this kind.
  fileBased = 1;
}

// Nothing can be read again from here, so this only tells whether a level has been set.
std::int16_t PixMapTextureImage::Load() { return level ? 0 : -1; }

std::int16_t PixMapTextureImage::SetFromPort(Q_Offscreen* port) {
  if (level) return 0;
  if (port == nullptr) return -1;
  return MakeLevelFromPicture(*port);
}

std::string PixMapTextureImage::FileName() const { return path; }

void PixMapTextureImage::GetFileSpec(FileSpec& spec) const {
  FileSpecClear(spec);
  if (path.empty()) return;
  const std::size_t slash = path.find_last_of('/');
  const NameParts parts = SplitFileName(slash == std::string::npos ? path : path.substr(slash + 1));
  // The directory keeps its closing slash, because SetHolderFileSpec joins the parts without
  // adding one: "models/house.bmp" gives "models/" and "house". A path without a slash leaves the
  // directory empty.
  spec.directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  spec.baseName = parts.base;
  spec.typeText = parts.letters;
}

// Returns the previous reader so that the caller can put it back.
PictureFileReader SetBmpFileReader(PictureFileReader reader) {
  const PictureFileReader previous = bmpFileReader;
  bmpFileReader = reader;
  return previous;
}

BmpTextureImage::BmpTextureImage() {
  typeName = "BMP";
  fileBased = 1;
  FileInit(file, kAccessReference, 0, 0, nullptr, nullptr);
}

std::int16_t BmpTextureImage::Load() {
  if (FileGetBaseName(file).empty() || bmpFileReader == nullptr) return -1;
  // A second call is cheap, which matters because MakeThumbnailFromImage loads and then
  // DrawLevelThumbnail loads again.
  if (level) return 0;
  if (file.StreamSetMode(kStreamRead) != kStreamOk) return -1;
  if (const std::int16_t opened = FileOpenOnDisk(file); opened != 0) return opened;
  std::unique_ptr<Q_Offscreen> picture;
  std::int16_t result = bmpFileReader(file, picture);
  // A reader that reports success but delivers no picture counts as out of memory.
  if (result == 0) result = picture ? MakeLevelFromPicture(*picture) : kOutOfMemory;
  // From the opening on there is no early return, so the file is closed whether the reading worked
  // or not.
  FileClose(file);
  return result;
}

// The source rectangle stays known without the level; the next Load reads the file again.
void BmpTextureImage::Unload() { level.reset(); }

std::int16_t BmpTextureImage::MakeThumbnailFromImage(Q_Offscreen& thumbnail, ScreenRect* fit) {
  // The size text tells the file's own size, not the enlarged one; the
  // rectangle is known only once the picture is loaded.
  const std::int16_t loaded = Load();
  if (loaded != 0) return loaded;
  const ScreenRect size = sourceRect;
  return DrawLevelThumbnail(*this, thumbnail, fit, size);
}

std::string BmpTextureImage::FileName() const {
  std::string path;
  FileFullPath(file, path);
  return path;
}

void BmpTextureImage::GetFileSpec(FileSpec& spec) const { FileSplitPath(file, spec); }

std::int16_t BmpTextureImage::SetFileSpec(const FileSpec& spec) {
  FileSetFromSpec(file, spec);
  file.typeCode = 0;
  return RunFileDialog(file);
}

// ---------------------------------------------------------------- holders

TextureImageHolder::~TextureImageHolder() = default;
std::int16_t TextureImageHolder::Transfer(Stream&) { return 0; }

// On failure the holder is left half made and the caller must discard it, as NewImageHolder does.
std::int16_t InitImageHolder(TextureImageHolder& holder, std::int16_t kind) {
  holder.kind = kind;
  holder.loadCount = 0;
  holder.thumbnail.reset(new (std::nothrow) Q_Offscreen);
  if (!holder.thumbnail ||
      OffscreenCreate(*holder.thumbnail, {0, 0, kThumbnailSide, kThumbnailSide}, kPictureDepth, nullptr, nullptr) != 0)
    return kOutOfMemory;
  switch (kind) {
    case kHolderPortPicture: holder.image.reset(new (std::nothrow) PictTextureImage); break;
    case kHolderEmbeddedPixMap: holder.image.reset(new (std::nothrow) PixMapTextureImage); break;
    case kHolderBmpFile: holder.image.reset(new (std::nothrow) BmpTextureImage); break;
    // Other kinds get the plain base image, so a holder that was set up has an image and the
    // forwarding functions need not test for it.
    default: holder.image.reset(new (std::nothrow) TextureImage); break;
  }
  if (!holder.image) return kOutOfMemory;
  return 0;
}

void DestroyImageHolder(TextureImageHolder* holder) {
  if (holder == nullptr) return;
  // Taken out of the pool first, so the pool keeps no pointer to a deleted holder. Entries that
  // still point to it are not told, so a shared holder must not be passed here.
  if (TextureManager* manager = TheTextureManager()) ReleaseTextureHolder(*manager, holder);
  delete holder;
}

std::int16_t SetHolderStreamOffset(TextureImageHolder& holder, std::int32_t position) {
  auto* image = dynamic_cast<PixMapTextureImage*>(holder.image.get());
  if (image == nullptr) return -1;
  image->chunkPosition = position;
  return 0;
}

std::int16_t SetHolderFile(TextureImageHolder& holder, const File& file) {
  if (auto* pixmap = dynamic_cast<PixMapTextureImage*>(holder.image.get())) {
    // The text only: the model file is rewritten by every save.
    FileFullPath(file, pixmap->path);
    return 0;
  }
  auto* bmp = dynamic_cast<BmpTextureImage*>(holder.image.get());
  if (bmp == nullptr) return -1;
  FileSpec spec;
  FileSplitPath(file, spec);
  return bmp->SetFileSpec(spec);
}

std::int16_t SetHolderFileSpec(TextureImageHolder& holder, const FileSpec& spec) {
  auto* bmp = dynamic_cast<BmpTextureImage*>(holder.image.get());
  if (bmp == nullptr) {
    // An embedded picture is named by its model file only.
    auto* pixmap = dynamic_cast<PixMapTextureImage*>(holder.image.get());
    if (pixmap == nullptr) return -1;
    // No dot is added when the type is empty.
    pixmap->path = spec.directory + spec.baseName + (spec.typeText.empty() ? "" : "." + spec.typeText);
    return 0;
  }
  if (const std::int16_t named = bmp->SetFileSpec(spec); named != 0) return named;
  // Makes the thumbnail at once, so a file that cannot be read fails here and AttachNewHolder
  // destroys the new holder.
  return bmp->MakeThumbnailFromImage(*holder.thumbnail, &holder.thumbnailRect);
}

std::int16_t HolderRenderInto(TextureImageHolder& holder, Q_Offscreen* port) {
  if (!holder.thumbnail || port == nullptr) return -1;
  return holder.image->MakeThumbnailFromPort(port, holder.thumbnail.get(), &holder.thumbnailRect);
}

void HolderForwardFile(const TextureImageHolder& holder, FileSpec& spec) {
  if (holder.image && holder.image->fileBased) holder.image->GetFileSpec(spec);
  else FileSpecClear(spec);
}

std::int16_t LoadHolderImage(TextureImageHolder& holder) {
  // Levels are built only after a successful load; loadCount is left to the caller.
  const std::int16_t loaded = holder.image->Load();
  return loaded != 0 ? loaded : holder.image->BuildImageLevels();
}

void UnloadHolderImage(TextureImageHolder& holder) { holder.image->Unload(); }
std::int16_t LockHolderImage(TextureImageHolder& holder) { return holder.image->LockPixels(); }
void UnlockHolderImage(TextureImageHolder& holder) { holder.image->UnlockPixels(); }
void ReleaseHolderLocks(TextureImageHolder& holder) { holder.image->ReleaseImageLocks(); }

}  // namespace qc
