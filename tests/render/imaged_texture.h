// A texture entry whose image frame exists: a plain picture handed over from
// a port, on a harness screen with the drawing layer and the texture manager.
#pragma once

#include <memory>

#include "../model/texture_fixture.h"
#include "model/textures/texture_entry.h"

namespace qc::test {

class ImagedTexture {
 public:
  ImagedTexture() : entry_(NewTextureEntry(table_)) {
    const auto picture = MakePicture(32, 32);
    if (entry_ != nullptr && picture != nullptr && AttachPortImage(*entry_) == 0)
      ok_ = SetTextureImageFromPort(*entry_, picture.get()) == 0;
  }
  ~ImagedTexture() { DestroyTextureEntry(entry_); }
  ImagedTexture(const ImagedTexture&) = delete;
  ImagedTexture& operator=(const ImagedTexture&) = delete;

  bool ok() const { return ok_; }
  TextureEntry* entry() const { return entry_; }

 private:
  TextureSession session_;
  TextureTable table_;
  TextureEntry* entry_;
  bool ok_ = false;
};

}  // namespace qc::test
