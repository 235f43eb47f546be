/*
 * Loads and saves an item that ties a traced picture or drawing file to a model object.
 * TransferTraceItem picks reading or writing by the stream's mode; both ways handle the packed
 * placement words first, then optional tagged chunks for the object's local transform and for the
 * file reference. When the referenced file is not found, reading asks the user to locate it. The
 * item owns its file, and SetTraceItemFile releases the old one when another takes its place.
 */
#include "model/records/trace_item.h"

#include <cstdio>
#include <string>

#include "framework/dialog.h"
#include "framework/file.h"
#include "framework/file_dialog.h"
#include "framework/file_reference.h"
#include "framework/show_alert.h"
#include "framework/stream.h"
#include "framework/typed_values.h"
#include "geometry/transform.h"
#include "model/objects/model_object.h"

namespace qc {

namespace {

// These tags are part of the stored form: the reader finds a chunk only by the tag the writer gave
// it.
constexpr std::uint32_t kTagPosition = FourCharCode("POSN");
constexpr std::uint32_t kTagFile = FourCharCode("FILE");

constexpr std::uint32_t kTypeBmp = FourCharCode("BMP\0");
constexpr std::uint32_t kTypeDxf = FourCharCode("DXF\0");
constexpr std::uint32_t kTypeTif = FourCharCode("TIF\0");

// The stream's length-prefixed string: a length byte and the characters.
constexpr std::int16_t kLengthPrefixedType = 16;
// One length byte, at most 255, plus that many characters.
constexpr std::size_t kLengthPrefixedRoom = 256;

constexpr const char* kMissingMessage = "Trace layer \"%s\" is missing. Do you want to locate it?";
constexpr const char* kBadTypeMessage = "\"%s\" does not have a valid filetype and cannot be loaded.";
constexpr const char* kLocateTitle = "Locate %s";

// A text of the program with the name put in, cut to the dialogs' room.
std::string Formatted(const char* format, const std::string& name) {
  // snprintf cuts and still terminates, so a very long name costs the end of the sentence, not
  // memory past the buffer.
  char text[kDialogTitleSize];
  std::snprintf(text, sizeof text, format, name.c_str());
  return text;
}

bool IsTraceFileType(const File& file) {
  // The extension decides, whatever its case: plan.bmp is a BMP.
  const std::uint32_t type = TypeCodeOfLetters(file.typeLetters);
  return type == kTypeBmp || type == kTypeDxf || type == kTypeTif;
}

// Asks for the missing file; 0 when one was chosen, else -1.
std::int16_t LocateTracedFile(File& file) {
  const std::string name = FileFormatName(file);
  const std::string question = Formatted(kMissingMessage, name);
  // An answer other than 1 gives up before the file's mode, title or filters are touched.
  if (AskYesNo(question.c_str(), "Locate", "Forget", kRightButtonIsFocus | kRightButtonAnswersYes) != 1) return -1;
  const std::string title = Formatted(kLocateTitle, name);
  FileSetModeAndTitle(file, kAccessOpenAsk, title.c_str());
  FileAddFilter(file, kTypeBmp, "Bitmap (*.BMP)|*.BMP|");
  FileAddFilter(file, kTypeDxf, "AutoCAD DXF (*.DXF)|*.DXF|");
  FileAddFilter(file, kTypeTif, "TIFF (*.TIF)|*.TIF|");
  const std::int16_t chosen = RunFileDialog(file);
  // Runs before the dialog's result is looked at, so a cancelled dialog also leaves the file in
  // reference mode. The name is formatted anew because the user may have chosen a differently
  // named file.
  FileSetModeAndTitle(file, kAccessReference, FileFormatName(file).c_str());
  return chosen == 0 ? 0 : -1;
}

// A reference that is not found leaves the file unnamed; the question names
// it by the name the reference stores, read again from `start`.
void NameMissingFile(File& file, Stream& stream, std::int32_t start) {
  if (stream.StreamSeek(start) != kStreamOk) return;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0; tag = stream.StreamBeginReadChunk()) {
    const bool reference = tag == kFileReferenceTag;
    unsigned char text[kLengthPrefixedRoom] = {};
    // The bytes 8, p, l, a, n, ., b, m, p give the string "plan.bmp": text[0] is the count and the
    // characters start at text + 1.
    if (reference && stream.StreamTransferValue(text, kLengthPrefixedType) == kStreamOk) {
      const NameParts parts = SplitFileName(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
      file.baseName = parts.base;
      file.typeLetters = parts.letters;
      file.flags |= kFileHasBaseName | (parts.letters.empty() ? 0 : kFileHasLetters);
    }
    // Chunks ahead of the reference are closed and passed over; the first reference ends the
    // search, whether or not its name could be read.
    if (stream.StreamEndChunk() != kStreamOk || reference) return;
  }
}

// The transform is read even when there is no object to take it, so the stream advances the same
// way. It goes through a local copy, so a failed read leaves the object's placement as it was.
std::int16_t ReadPosition(TraceItem& item, Stream& stream) {
  Transform placement;
  ResetTransform(placement);
  const std::int16_t result = StreamTransform3D(placement, stream);
  if (result == kStreamOk && item.object != nullptr && item.object->localPlacement != nullptr) {
    CopyTransform(*item.object->localPlacement, placement);
    item.object->RebuildChanged();
  }
  return result;
}

std::int16_t ReadFile(TraceItem& item, Stream& stream) {
  auto* file = new (std::nothrow) File();
  if (file == nullptr) return kOutOfMemory;
  FileInit(*file, kAccessReference, 0, 0, nullptr, nullptr);
  // The item takes the file before anything is read, so the error returns below need no clean-up:
  // the file is released with the item or when replaced.
  SetTraceItemFile(item, file);
  // The cast gives null for a stream that is not a file, and then there is no base. The pointer is
  // only borrowed for the transfer and is reset on success and failure alike.
  FileSetRelativeBase(*file, dynamic_cast<File*>(&stream));
  const std::int32_t start = stream.StreamPosition();
  std::int16_t result = file->Transfer(stream);
  FileSetRelativeBase(*file, nullptr);
  // Only this error leads to the question; other failures go back to the caller unchanged.
  if (result == kFileError) {
    NameMissingFile(*file, stream, start);
    result = LocateTracedFile(*file);
  }
  if (result != 0) return result;
  // Checked after locating too, since the user may have picked a file of another type.
  if (!IsTraceFileType(*file)) {
    ShowAlert(Formatted(kBadTypeMessage, FileFormatName(*file)).c_str());
    return -1;
  }
  return 0;
}

// The placement words as three 32-bit values, each pair's first word the
// low half.
void PackPlacement(const std::int16_t words[kTracePlacementWords], std::int32_t packed[3]) {
  for (int k = 0; k < 3; ++k) {
    const auto low = static_cast<std::uint16_t>(words[2 * k]);
    const auto high = static_cast<std::uint16_t>(words[2 * k + 1]);
    // Words 2 and 1 give 0x00010002, which is 65538. The unsigned step matters for a negative low
    // word: -1 and 0 must give 0x0000FFFF, while plain widening would fill the high half with
    // ones.
    packed[k] = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 16 | low);
  }
}

// The exact inverse of PackPlacement: 65538 gives back the words 2 and 1.
void UnpackPlacement(const std::int32_t packed[3], std::int16_t words[kTracePlacementWords]) {
  for (int k = 0; k < 3; ++k) {
    const auto value = static_cast<std::uint32_t>(packed[k]);
    words[2 * k] = static_cast<std::int16_t>(value & 0xFFFF);
    words[2 * k + 1] = static_cast<std::int16_t>(value >> 16);
  }
}

// The placement field has no tag and must come first, because ReadTraceItem expects it before its
// chunk loop. A missing object, local placement or file simply writes no chunk.
std::int16_t WriteTraceItem(TraceItem& item, Stream& stream) {
  std::int32_t packed[3];
  PackPlacement(item.placement, packed);
  if (const std::int16_t result = TransferTypedField(stream, packed, kTypedPosition); result != kStreamOk) {
    return result;
  }
  if (item.object != nullptr && item.object->localPlacement != nullptr) {
    if (const std::int16_t result = stream.StreamBeginWriteChunk(kTagPosition); result != kStreamOk) return result;
    if (const std::int16_t result = StreamTransform3D(*item.object->localPlacement, stream); result != kStreamOk) {
      return result;
    }
    if (const std::int16_t result = stream.StreamEndChunk(); result != kStreamOk) return result;
  }
  if (item.file == nullptr) return kStreamOk;
  FileSetRelativeBase(*item.file, dynamic_cast<File*>(&stream));
  // The results are chained instead of returned early, so the relative base is reset on each path.
  std::int16_t result = stream.StreamBeginWriteChunk(kTagFile);
  if (result == kStreamOk) result = item.file->Transfer(stream);
  if (result == kStreamOk) result = stream.StreamEndChunk();
  FileSetRelativeBase(*item.file, nullptr);
  return result;
}

std::int16_t ReadTraceItem(TraceItem& item, Stream& stream) {
  std::int32_t packed[3] = {};
  if (const std::int16_t result = TransferTypedField(stream, packed, kTypedPosition); result != kStreamOk) {
    return result;
  }
  UnpackPlacement(packed, item.placement);
  std::int16_t result = kStreamOk;
  for (std::uint32_t tag = stream.StreamBeginReadChunk(); tag != 0 && result == kStreamOk;
       tag = stream.StreamBeginReadChunk()) {
    if (tag == kTagPosition) {
      result = ReadPosition(item, stream);
    } else if (tag == kTagFile) {
      result = ReadFile(item, stream);
    }
    // The chunk is closed even after a failed read, and the first error wins: -1 from ReadFile is
    // not replaced by a good close. A chunk with an unknown tag is just closed, which skips it.
    if (const std::int16_t ended = stream.StreamEndChunk(); result == kStreamOk) result = ended;
  }
  return result;
}

}  // namespace

TraceItem::~TraceItem() { delete file; }

// The file pointer must already be null or owned here, because SetTraceItemFile deletes what it
// finds. The object is only let go, not freed.
void InitTraceItem(TraceItem& item) {
  item.object = nullptr;
  SetTraceItemFile(item, nullptr);
  item.value = 0;
  SetTraceItemPlacement(item, 0, 0, 0, 0, 1);
  item.scale = FixedOne;
}

void FreeTraceItem(TraceItem* item) { delete item; }

// Takes ownership of the file. Setting the same pointer again must not delete it, hence the
// comparison.
void SetTraceItemFile(TraceItem& item, File* file) {
  if (item.file != file) delete item.file;
  item.file = file;
}

// The first value is split low half first, the same word order PackPlacement uses.
void SetTraceItemPlacement(TraceItem& item, std::int32_t first, std::int16_t w2, std::int16_t w3, std::int16_t w4,
                           std::int16_t w5) {
  const auto value = static_cast<std::uint32_t>(first);
  item.placement[0] = static_cast<std::int16_t>(value & 0xFFFF);
  item.placement[1] = static_cast<std::int16_t>(value >> 16);
  item.placement[2] = w2;
  item.placement[3] = w3;
  item.placement[4] = w4;
  item.placement[5] = w5;
}

void TraceItemPlacement(const TraceItem& item, std::int16_t out[kTracePlacementWords]) {
  for (int i = 0; i < kTracePlacementWords; ++i) out[i] = item.placement[i];
}

std::int16_t TransferTraceItem(TraceItem& item, Stream& stream) {
  return stream.StreamMode() == kStreamWrite ? WriteTraceItem(item, stream) : ReadTraceItem(item, stream);
}

}  // namespace qc
