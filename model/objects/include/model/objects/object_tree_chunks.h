// The model tree as nested chunks: the root's contents (the "ROOT" payload),
// a group's ("PGRP") and a prism's or mesh's ("PRSM"), each holding its own
// chunks and then its children, followed by the "CONN" face links of the
// children. Model files, the clipboard and object libraries all carry
// objects this way.
//
// Writing answers the first failure, so a save never reports a truncated
// stream as written. Reading trusts nothing in the file: counts and indices
// are checked against the chunk and against each other, and an object whose
// payload is short or inconsistent comes out incomplete and is dropped like
// one without geometry; its container's face links are renumbered around it.
// An object's chunk that holds less than its header claims (cut by the
// chunk around it or the end of the file) is read as far as it goes, and
// the reading of the object, and of every one around it, ends with
// kStreamShortRead: the file is damaged. A cancel in the progress window
// answers kTransferCancelled.
#pragma once

#include <cstdint>

#include "framework/four_char_code.h"
#include "framework/stream.h"

namespace qc {

class DynamicArray;
class ModelObject;

inline constexpr std::uint32_t kTagRoot = FourCharCode("ROOT");
inline constexpr std::uint32_t kTagGroup = FourCharCode("PGRP");
inline constexpr std::uint32_t kTagShape = FourCharCode("PRSM");
inline constexpr std::uint32_t kTagUnits = FourCharCode("UNIT");
inline constexpr std::uint32_t kTagLights = FourCharCode("LGHT");
inline constexpr std::uint32_t kTagMesh = FourCharCode("MESH");
inline constexpr std::uint32_t kTagSlices = FourCharCode("SLIC");
inline constexpr std::uint32_t kTagObjectTextures = FourCharCode("PLTX");
inline constexpr std::uint32_t kTagSurface = FourCharCode("SURF");
inline constexpr std::uint32_t kTagFaceLinks = FourCharCode("CONN");

// Groups nested deeper than this inside one read are dropped, so that a
// crafted file cannot run the reader out of stack.
inline constexpr int kMaxObjectNesting = 200;

[[nodiscard]] std::int16_t StreamModelRoot(ModelObject& root, Stream& stream);
// Reading first makes the object a group.
[[nodiscard]] std::int16_t StreamGroup(ModelObject& group, Stream& stream);
// ModelObject's Transfer.
[[nodiscard]] std::int16_t StreamShape(ModelObject& object, Stream& stream);

// The order check of the reader, per object: event 0 clears the seen mask,
// event 1 runs RebuildAll unless the children phase began; a tag answers 1
// to accept it (and notes it in the mask), 0 to refuse it. The rebuild that
// event 1 or the first child runs answers its failure instead.
inline constexpr std::uint32_t kOrderStart = 0;
inline constexpr std::uint32_t kOrderEnd = 1;
std::int16_t CheckChunkOrder(ModelObject& object, std::uint32_t tagOrEvent, std::uint16_t& mask);

// Root and groups always; a prism with axis 1 .. 3, form 1 .. 5 and at least
// three outline points; a mesh with its vertex and polygon lists.
bool IsObjectComplete(const ModelObject& object);

// The "PLTX" payload: the nested "TXID" (inside) and "TXOD" (outside) when
// set, then an empty "TATR".
[[nodiscard]] std::int16_t TransferObjectTextures(ModelObject& object, Stream& stream);

}  // namespace qc
