// The walks over a texture entry's users, which reach into the object tree:
// detaching clears the entry on every user (both sides of an object or
// surface that shows it, even where the other side shows another texture);
// moving hands every use over to `target`. Recomputing maps every user's
// coordinates anew and advances the render serial of the model they belong
// to once.
#pragma once

namespace qc {

class TextureEntry;

void DetachTextureUsers(TextureEntry& entry);
void MoveTextureUsers(TextureEntry& entry, TextureEntry* target);
void RecomputeTextureUsers(TextureEntry& entry);

}  // namespace qc
