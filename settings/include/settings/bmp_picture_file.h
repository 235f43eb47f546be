// The BMP pictures of textures: a BMP or DIB file, open for reading, read
// into a new picture port of the file's size.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/file.h"
#include "framework/offscreen.h"

namespace qc {

// 0, or -1 when the reader refused the file (after its alert).
std::int16_t ReadBmpPictureFile(File& file, std::unique_ptr<Q_Offscreen>& picture);
// Makes it the reader of the texture images' BMP files.
void InstallBmpPictureReader();

}  // namespace qc
