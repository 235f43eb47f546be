// The document's texture table in a file: one "TXTB" chunk after the data
// that refers to the textures, holding one "TXTE" per entry referred to, in
// table order: its file ID ("TXID"), its 64-byte name field ("TXNM"), its
// picture ("TXPD", a pixel map; "TXRF", a file reference, for a picture file
// that could not be loaded) and its settings ("TXST"). The references
// themselves are the 32-bit IDs of "TXID" and "TXOD" chunks, valid for one
// transfer only, between BeginTextureTable and EndTextureTable.
//
// Reading trusts nothing: an entry whose chunks do not make sense is
// dropped and its users lose the texture; a texture named like one the
// table has already becomes that one (a paste keeps the document's picture
// and settings).
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "framework/stream.h"

namespace qc {

class TextureEntry;
class TextureTable;
struct TextureManager;
struct TextureSettings;

inline constexpr std::uint32_t kTagTextureTable = FourCharCode("TXTB");
inline constexpr std::uint32_t kTagTextureEntry = FourCharCode("TXTE");
inline constexpr std::uint32_t kTagTextureName = FourCharCode("TXNM");
inline constexpr std::uint32_t kTagTexturePixMap = FourCharCode("TXPD");
inline constexpr std::uint32_t kTagTextureFile = FourCharCode("TXRF");
inline constexpr std::uint32_t kTagTextureSettings = FourCharCode("TXST");
inline constexpr std::uint32_t kTagTextureVoid = FourCharCode("TXVD");
inline constexpr std::uint32_t kTagForm = FourCharCode("FORM");
inline constexpr std::uint32_t kFormModel = FourCharCode("QMDL");

// Brackets one transfer of data that refers to textures. Begin makes the
// table current with every entry active and IDs from 1, and makes the
// manager the stream's texture ID table (giving the stream a context of
// the manager's when it has none). End maps every entry's users anew, makes
// every entry active and leaves no table current. The clipboard's pair is
// the same.
void BeginTextureTable(TextureManager& manager, Stream& stream, TextureTable& table);
void EndTextureTable(TextureManager& manager);
void BeginTextureTableForClip(TextureManager& manager, Stream& stream, TextureTable& table);
void EndTextureTableForClip(TextureManager& manager);

// Writing: the "TXTB" chunk of the current table. Reading: the chunks of
// the current level, until one fails; a "TXTB" is read, a "FORM" of a model
// searched the same way, every other chunk skipped.
[[nodiscard]] std::int16_t TransferTextureTableChunk(TextureManager& manager, Stream& stream);
// The "TXTB" payload in the stream's mode, for the current table: the first
// failure, or kTransferCancelled.
[[nodiscard]] std::int16_t TransferTextureTable(TextureManager& manager, Stream& stream);
// The 43 bytes of "TXST"; a short payload sets the settings it holds.
[[nodiscard]] std::int16_t TransferTextureSettings(TextureSettings& settings, Stream& stream);

}  // namespace qc
