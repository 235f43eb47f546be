// The BMP pictures of textures: a BMP or DIB file on disk read into a new
// picture port of the file's size.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/offscreen.h"

namespace qc {

// 0; 1 when the file cannot be opened or read (no alert); -1 when the
// reader refused it (after its alert).
std::int16_t ReadBmpPictureFile(const std::string& path, std::unique_ptr<Q_Offscreen>& picture);
// Makes it the reader of the texture images' BMP files.
void InstallBmpPictureReader();

}  // namespace qc
