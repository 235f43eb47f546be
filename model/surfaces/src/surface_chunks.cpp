/*
 * Moves a surface and its features between the model and a chunk stream. StreamSurface picks the
 * direction from the stream's mode and hands colours, textures and features to helpers for each
 * kind of payload. When loading, chunks are told apart by tag and not by position, and a feature
 * with a damaged payload is dropped while the rest of the surface still loads. When saving, point
 * counts are tested before the first byte goes out. Links between surfaces are written separately,
 * as fixed-size records that can be counted beforehand by the same walk that writes them.
 */
#include "model/surfaces/surface_chunks.h"

#include "model/transfer/chunk_io.h"
#include "framework/typed_values.h"
#include "model/objects/model_object.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/transfer/transfer_hooks.h"
#include "framework/typed_array.h"

namespace qc {

namespace {
constexpr std::int16_t kColorBytes = 4;
// Size of one outline point in the stream, used to test a declared count against the bytes left in
// the chunk: 3 points need 24 more bytes.
constexpr std::int16_t kPointBytes = 8;


// The fourth word carries the opacity beside the three channels. ChannelsOf drops it again, so a
// reader has to take it separately.
ColorWord WithFourth(const RGBColor& color, std::uint16_t fourth) { return {color.red, color.green, color.blue, fourth}; }
RGBColor ChannelsOf(const ColorWord& word) { return {word.red, word.green, word.blue}; }

std::int16_t MoveColor(Stream& stream, ColorWord& word) { return TransferTypedField(stream, &word, kTypedColorWord); }

bool Reading(const Stream& stream) { return stream.StreamMode() == kStreamRead; }

// Reads the nested chunks of a texture payload; each tag found is handed on
// with its 32-bit ID.
template <typename OnId>
std::int16_t ReadTextureIds(Stream& stream, OnId&& onId) {
  // A tag of 0 ends the list. Each chunk begun here is also ended, whatever its tag, so that the
  // stream is in step for the next one.
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    if (tag == kTagTextureId || tag == kTagOutsideTextureId) {
      std::int32_t id = kNoTextureId;
      // An ID that is cut short is left out without failing the read; an error comes only from
      // ending a chunk.
      if (ChunkHolds(stream, 4) && Move(stream, &id, 4) == kStreamOk) onId(tag, id);
    }
    if (const std::int16_t ended = stream.StreamEndChunk(); ended != kStreamOk) return ended;
  }
  return kStreamOk;
}

std::int16_t WriteTextureId(Stream& stream, std::uint32_t tag, TextureEntry* entry) {
  std::int32_t id = IdForTexture(stream, entry);
  return WriteChunk(stream, tag, [&] { return Move(stream, &id, 4); });
}

// Writes a tag without a payload. The texture payloads close with such a chunk, from which
// ReadTextureIds takes nothing.
std::int16_t WriteEmptyChunk(Stream& stream, std::uint32_t tag) {
  return WriteChunk(stream, tag, [] { return kStreamOk; });
}

// Needs an existing array. On the way in, ReadFeature calls ReadByteArray instead, because name
// and data start out null there.
std::int16_t WriteBytes(Stream& stream, std::uint32_t tag, DynamicArray& array) {
  return WriteChunk(stream, tag, [&] { return array.Transfer(stream); });
}

// "POLY" of a feature: sub-kind, point count, the points.
std::int16_t TransferFeatureOutline(SurfaceFeature& feature, Stream& stream, bool& damaged) {
  // When writing, the narrowed count is used only after the full count has been compared with
  // kMaxWordCount; when reading, the value from the stream replaces it.
  std::int16_t count = static_cast<std::int16_t>(FeaturePointCount(feature));
  if (Reading(stream)) {
    feature.kind = kFeatureKindPolygon;
    // While reading, trouble is reported through damaged and not through the result, so that
    // ReadFeature can go on with the other chunks and discard the points at the end.
    if (!ChunkHolds(stream, 4) || Move(stream, &feature.subkind, 2) != kStreamOk || Move(stream, &count, 2) != kStreamOk) {
      damaged = true;
      return kStreamOk;
    }
    // The count comes from the stream, so it is tested before the outline is resized: a negative
    // count, or 1000 points with fewer than 8000 bytes left, does not reach ArraySetCount.
    if (count < 0 || !ChunkHolds(stream, static_cast<std::int64_t>(count) * kPointBytes) ||
        feature.outline == nullptr || feature.outline->ArraySetCount(count) != kArrayOk) {
      damaged = true;
      return kStreamOk;
    }
  } else {
    if (FeaturePointCount(feature) > kMaxWordCount) return kStreamCountTooLarge;
    if (const std::int16_t r = Move(stream, &feature.subkind, 2); r != kStreamOk) return r;
    if (const std::int16_t r = Move(stream, &count, 2); r != kStreamOk) return r;
  }
  // The outline has its full count by now in either direction, so each point is transferred in
  // place. A read that fails part way leaves some points unfilled, which is why damaged is set.
  for (std::int16_t i = 0; i < count; ++i) {
    const std::int16_t r = TransferTypedField(stream, &ArrayAt<FixedPoint>(*feature.outline, i), kTypedPoint);
    if (r != kStreamOk) {
      if (!Reading(stream)) return r;
      damaged = true;
      return kStreamOk;
    }
  }
  return kStreamOk;
}

std::int16_t TransferFeatureColor(SurfaceFeature& feature, Stream& stream, bool& damaged) {
  // The word starts as the current colour, which is what a writing stream sends. When reading, the
  // feature changes only after the transfer of the whole word has succeeded.
  ColorWord word = WithFourth(feature.color, feature.opacity);
  if (Reading(stream) && !ChunkHolds(stream, kColorBytes)) {
    damaged = true;
    return kStreamOk;
  }
  if (const std::int16_t r = MoveColor(stream, word); r != kStreamOk) {
    if (!Reading(stream)) return r;
    damaged = true;
    return kStreamOk;
  }
  if (Reading(stream)) {
    feature.color = ChannelsOf(word);
    feature.opacity = word.fourth;
  }
  if (feature.opacity < kOpaqueThreshold) UpdateFeatureCoverage(feature);
  return kStreamOk;
}

// Name, data and texture get a chunk only when present, so a reader cannot count on a fixed number
// of chunks.
std::int16_t WriteFeature(SurfaceFeature& feature, Stream& stream) {
  if (feature.name != nullptr)
    if (const std::int16_t r = WriteBytes(stream, kTagName, *feature.name); r != kStreamOk) return r;
  if (feature.data != nullptr)
    if (const std::int16_t r = WriteBytes(stream, kTagData, *feature.data); r != kStreamOk) return r;
  // Only the reading branches of the two transfer functions set this flag; a failed write comes
  // back as a result code.
  bool unused = false;
  if (const std::int16_t r = WriteChunk(stream, kTagColor, [&] { return TransferFeatureColor(feature, stream, unused); });
      r != kStreamOk)
    return r;
  if (feature.texture != nullptr) {
    const std::int16_t r = WriteChunk(stream, kTagFeatureTextures, [&] {
      if (const std::int16_t t = WriteTextureId(stream, kTagTextureId, feature.texture); t != kStreamOk) return t;
      return WriteEmptyChunk(stream, kTagTextureAttributes);
    });
    if (r != kStreamOk) return r;
  }
  if (const std::int16_t r = WriteChunk(stream, kTagPolygon, [&] { return TransferFeatureOutline(feature, stream, unused); });
      r != kStreamOk)
    return r;
  if (feature.placement == nullptr) return kArrayOutOfMemory;
  return WriteChunk(stream, kTagPlacement, [&] { return StreamTransform2D(*feature.placement, stream); });
}

// Keeps two kinds of trouble apart: a damaged payload is remembered and reading goes on, while a
// failing result ends the loop. Members whose chunk does not occur keep the values they had before
// the call.
std::int16_t ReadFeature(SurfaceFeature& feature, Stream& stream) {
  bool damaged = false;
  std::int16_t result = kStreamOk;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0 && result == kStreamOk;
       tag = result == kStreamOk ? stream.StreamBeginReadChunk() : 0) {
    if (tag == kTagName) {
      result = ReadByteArray(stream, feature.name);
    } else if (tag == kTagData) {
      result = ReadByteArray(stream, feature.data);
    } else if (tag == kTagColor) {
      result = TransferFeatureColor(feature, stream, damaged);
    } else if (tag == kTagFeatureTextures) {
      // A feature has a single texture, so an outside ID is ignored. If the ID occurs twice the
      // later one stays, since AttachFeatureTexture gives up the former entry.
      result = ReadTextureIds(stream, [&](std::uint32_t idTag, std::int32_t id) {
        if (idTag == kTagTextureId) AttachFeatureTexture(feature, TextureForId(stream, id));
      });
    } else if (tag == kTagPolygon) {
      result = TransferFeatureOutline(feature, stream, damaged);
    } else if (tag == kTagPlacement) {
      // A short payload (12 bytes: translation and angle) leaves the shear
      // and the scale at their defaults.
      if (feature.placement == nullptr || StreamTransform2D(*feature.placement, stream) != kStreamOk) damaged = true;
    }
    // The chunk is ended even after a failure, and the earlier error is the one that is kept.
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
  }
  // A damaged payload leaves no points, so the feature is not valid.
  if (damaged && feature.outline != nullptr) {
    if (const std::int16_t emptied = feature.outline->ArraySetCount(0); result == kStreamOk) result = emptied;
  }
  // Progress is asked for once per feature, after its last chunk. On a cancel ReadSurfaceFeature
  // discards the feature just read, complete or not.
  if (result == kStreamOk && ProgressAtPosition(stream)) result = kTransferCancelled;
  return result;
}

// The payload is a selector word and then one or two colours: 1 means side 0 alone, 3 means side 2
// alone, 2 means side 0 followed by side 2.
std::int16_t WriteSurfaceColors(Surface& surface, Stream& stream) {
  const bool side0 = (surface.flags & kOwnColorSide0) != 0;
  const bool side2 = (surface.flags & kOwnColorSide2) != 0;
  // Only the own colours of side 0 and side 2 have a selector.
  if (!side0 && !side2) return kStreamOk;
  std::int16_t selector = side0 && side2 ? 2 : side0 ? 1 : 3;
  if (const std::int16_t r = Move(stream, &selector, 2); r != kStreamOk) return r;
  // The surface has one opacity, and it travels with the last colour. For selector 2 the first
  // colour therefore has 0 as its fourth word, and ReadSurfaceColors takes the opacity from the
  // second.
  ColorWord first = selector == 3 ? WithFourth(surface.color2, surface.opacity)
                                  : WithFourth(surface.color0, selector == 2 ? 0 : surface.opacity);
  if (const std::int16_t r = MoveColor(stream, first); r != kStreamOk) return r;
  if (selector != 2) return kStreamOk;
  ColorWord second = WithFourth(surface.color2, surface.opacity);
  return MoveColor(stream, second);
}

// A short payload gives kStreamShortRead, which StreamSurface passes over, and an unknown selector
// is ignored with kStreamOk. In both cases the colours, the opacity and the flags stay as they
// were.
std::int16_t ReadSurfaceColors(Surface& surface, Stream& stream) {
  std::int16_t selector = 0;
  if (!ChunkHolds(stream, 2 + kColorBytes) || Move(stream, &selector, 2) != kStreamOk) return kStreamShortRead;
  if (selector < 1 || selector > 3) return kStreamOk;
  if (selector == 2 && !ChunkHolds(stream, 2 * kColorBytes)) return kStreamShortRead;
  // Both colours arrive before anything changes.
  ColorWord first{};
  ColorWord second{};
  if (MoveColor(stream, first) != kStreamOk || (selector == 2 && MoveColor(stream, second) != kStreamOk))
    return kStreamShortRead;
  if (selector == 1) {
    surface.color0 = ChannelsOf(first);
    surface.opacity = first.fourth;
    // The flag marks the colour as the side's own; without it WriteSurfaceColors would leave the
    // colour out of the next save.
    surface.flags |= kOwnColorSide0;
  } else if (selector == 3) {
    surface.color2 = ChannelsOf(first);
    surface.opacity = first.fourth;
    surface.flags |= kOwnColorSide2;
  } else {
    surface.color0 = ChannelsOf(first);
    surface.color2 = ChannelsOf(second);
    surface.opacity = second.fourth;
    surface.flags |= kOwnColorSide0 | kOwnColorSide2;
  }
  return kStreamOk;
}

// The payload is the side as a 16-bit word, then the feature's own chunks. If the word cannot be
// read, the feature is dropped before anything is allocated.
std::int16_t ReadSurfaceFeature(Surface& surface, Stream& stream) {
  std::int16_t sideWord = -1;
  if (!ChunkHolds(stream, 2) || Move(stream, &sideWord, 2) != kStreamOk) return kStreamOk;
  const auto side = static_cast<FaceSide>(sideWord);  // checked below: a feature of no side is dropped
  SurfaceFeature* feature = surface.NewFeature();
  if (feature == nullptr) return kArrayOutOfMemory;
  feature->InitFeature();
  // SurfaceFeature::InitFeature leaves surface null, so a texture attached during this transfer
  // gets no coordinates yet.
  const std::int16_t result = feature->Transfer(stream);
  // The feature goes one of two ways: AddFeature gives it to the surface, or CleanupFeature
  // deletes it. A damaged one arrives with kStreamOk but no points, so it is rejected here and
  // loading goes on; a failing result is returned and stops the surface.
  if (result == kStreamOk && IsValidFeature(*feature) && IsFaceSide(side)) {
    surface.AddFeature(*feature, side);
  } else {
    feature->CleanupFeature();
  }
  return result;
}

}  // namespace

std::int16_t StreamSurfaceColors(Surface& surface, Stream& stream) {
  return Reading(stream) ? ReadSurfaceColors(surface, stream) : WriteSurfaceColors(surface, stream);
}

// The tag decides the side: kTagTextureId is the inside, saved from texture0, and
// kTagOutsideTextureId the outside, saved from texture2. Both IDs are written even when only one
// side has its own texture.
std::int16_t StreamSurfaceTextures(Surface& surface, Stream& stream) {
  if (Reading(stream)) {
    return ReadTextureIds(stream, [&](std::uint32_t tag, std::int32_t id) {
      StoreSurfaceSideTexture(surface, TextureForId(stream, id), tag == kTagTextureId ? kInsideSide : kOutsideSide);
    });
  }
  if (const std::int16_t r = WriteTextureId(stream, kTagTextureId, surface.texture0); r != kStreamOk) return r;
  if (const std::int16_t r = WriteTextureId(stream, kTagOutsideTextureId, surface.texture2); r != kStreamOk) return r;
  return WriteEmptyChunk(stream, kTagTextureAttributes);
}

std::int16_t StreamSurface(Surface& surface, Stream& stream) {
  // All the features are looked at first, so an oversized outline refuses the whole surface
  // instead of leaving half of it in the stream.
  if (!Reading(stream) && !SurfaceCountsFit(surface)) return kStreamCountTooLarge;
  if (Reading(stream)) {
    std::int16_t result = kStreamOk;
    for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0 && result == kStreamOk;
         tag = result == kStreamOk ? stream.StreamBeginReadChunk() : 0) {
      if (tag == kTagColor) {
        // A colour payload too short for its selector changes nothing, and
        // the rest of the surface is read all the same.
        if (const std::int16_t r = StreamSurfaceColors(surface, stream); r != kStreamShortRead) result = r;
      } else if (tag == kTagSurfaceTextures) {
        result = StreamSurfaceTextures(surface, stream);
      } else if (tag == kTagFeature) {
        result = ReadSurfaceFeature(surface, stream);
      }
      if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
    }
    return result;
  }
  // Without an own colour of side 0 or side 2 the chunk would be empty.
  if ((surface.flags & (kOwnColorSide0 | kOwnColorSide2)) != 0)
    if (const std::int16_t r = WriteChunk(stream, kTagColor, [&] { return WriteSurfaceColors(surface, stream); }); r != kStreamOk)
      return r;
  if ((surface.flags & kOwnTextureMask) != 0)
    if (const std::int16_t r = WriteChunk(stream, kTagSurfaceTextures, [&] { return StreamSurfaceTextures(surface, stream); });
        r != kStreamOk)
      return r;
  // Features go out side by side, then by index, each in a chunk that opens with the side word
  // ReadSurfaceFeature expects.
  for (const FaceSide side : kFaceSides) {
    for (std::int32_t i = 0; i < SurfaceFeatureCount(surface, side); ++i) {
      SurfaceFeature& feature = *SurfaceFeatureAt(surface, side, i);
      const std::int16_t r = WriteChunk(stream, kTagFeature, [&] {
        auto index = static_cast<std::int16_t>(side);
        if (const std::int16_t s = Move(stream, &index, 2); s != kStreamOk) return s;
        return feature.Transfer(stream);
      });
      if (r != kStreamOk) return r;
    }
  }
  return kStreamOk;
}

std::int16_t SurfaceFeature::Transfer(Stream& stream) { return StreamFeature(*this, stream); }

std::int16_t StreamFeature(SurfaceFeature& feature, Stream& stream) {
  if (Reading(stream)) return ReadFeature(feature, stream);
  // Refused before anything is written, as a save of the object tree is.
  if (FeaturePointCount(feature) > kMaxWordCount) return kStreamCountTooLarge;
  return WriteFeature(feature, stream);
}

bool SurfaceCountsFit(const Surface& surface) {
  for (const FaceSide side : kFaceSides)
    for (std::int32_t i = 0; i < SurfaceFeatureCount(surface, side); ++i)
      if (FeaturePointCount(*SurfaceFeatureAt(surface, side, i)) > kMaxWordCount) return false;
  return true;
}

namespace {

// Hands each link record of the surface to `record` (a, face a, b, face b),
// in the order they are written; the first failure ends it.
template <typename Record>
std::int16_t ForEachLinkRecord(const Surface& surface, std::int16_t child, std::int16_t face,
                               const DynamicArray& children, Record&& record) {
  // Links of this list give records with -1 in place of the first child index and the partner's
  // face next to it; this surface fills the second half. A link without a partner surface, or
  // whose partner has no face index, gives no record.
  for (std::int32_t i = 0; i < ArrayCountOf(surface.links[1]); ++i) {
    const SurfaceLink& link = ArrayAt<SurfaceLink>(*surface.links[1], i);
    const std::int32_t partnerFace = link.surface == nullptr ? -1 : SurfaceFaceIndex(*link.surface);
    if (partnerFace < 0) continue;
    if (const std::int16_t r = record(-1, static_cast<std::int16_t>(partnerFace), child, face); r != kStreamOk) return r;
  }
  for (std::int32_t i = 0; i < ArrayCountOf(surface.links[0]); ++i) {
    const SurfaceLink& link = ArrayAt<SurfaceLink>(*surface.links[0], i);
    const std::int32_t sibling = children.ArrayIndexOf(&link.object);
    const std::int32_t partnerFace = link.surface == nullptr ? -1 : SurfaceFaceIndex(*link.surface);
    // A link between two children is recorded from the lower index only. If 2 and 5 list each
    // other, the visit to 2 finds sibling 5 and records it, while the visit to 5 finds sibling 2
    // and skips it. A link from a child to itself is skipped as well.
    if (sibling <= child || partnerFace < 0) continue;
    const std::int16_t r =
        record(child, face, static_cast<std::int16_t>(sibling), static_cast<std::int16_t>(partnerFace));
    if (r != kStreamOk) return r;
  }
  return kStreamOk;
}

}  // namespace

// Uses the same walk as StreamSurfaceLinks, so the number matches the records written as long as
// links and children do not change in between. The face has no influence on which links are
// picked, hence the 0, and the callback cannot fail, so the result is ignored.
std::int32_t SurfaceLinkRecordCount(const Surface& surface, std::int16_t child, const DynamicArray& children) {
  std::int32_t count = 0;
  static_cast<void>(ForEachLinkRecord(surface, child, 0, children, [&](std::int16_t, std::int16_t, std::int16_t,
                                                                       std::int16_t) {
    ++count;
    return kStreamOk;
  }));
  return count;
}

std::int16_t StreamSurfaceLinks(const Surface& surface, Stream& stream, std::int16_t child, std::int16_t face,
                                const DynamicArray& children, std::int32_t& count) {
  // A record is four 16-bit words, 8 bytes. The count is added to and not reset here, so one
  // variable can run over several surfaces; a record that fails part way is not counted.
  return ForEachLinkRecord(surface, child, face, children,
                           [&](std::int16_t a, std::int16_t fa, std::int16_t b, std::int16_t fb) -> std::int16_t {
                             std::int16_t values[4] = {a, fa, b, fb};
                             for (std::int16_t& value : values)
                               if (const std::int16_t r = Move(stream, &value, 2); r != kStreamOk) return r;
                             ++count;
                             return kStreamOk;
                           });
}

}  // namespace qc
