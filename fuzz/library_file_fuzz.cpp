// An object library on arbitrary bytes, as the library window uses one: the
// index is read, every item's body is read into a preview model by the
// preview's own reader and copied whole as Copy does, then items are renamed and
// deleted. After every edit that succeeds the file must read back to the
// same index, with its catalog spanning the file; an edit that fails must
// leave the file as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "editors/library/library_file.h"
#include "editors/library_document.h"
#include "editors/library_window.h"
#include "framework/file.h"
#include "framework/four_char_code.h"
#include "framework/stream.h"
#include "model/undo/undo_group.h"
#include "w16test/session.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Program {
  Program() {
    std::error_code error;
    // The edits sync every new file: on a memory file system that costs nothing.
    std::filesystem::path base = std::filesystem::exists("/dev/shm", error) ? std::filesystem::path("/dev/shm")
                                                                             : std::filesystem::temp_directory_path();
    directory = base / ("library_file_fuzz." + std::to_string(::getpid()));
    std::filesystem::create_directories(directory, error);
    if (error) std::abort();
    document->Init(nullptr);
    preview->supervisor = document;
  }
  ~Program() {
    preview->Destroy();
    document->Destroy();
    qc::ReleaseUndoList();  // the group the document's end began
    std::error_code error;
    std::filesystem::remove_all(directory, error);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  w16::testing::Session session;  // for the progress window
  std::filesystem::path directory;
  // The preview's model and the window whose reader fills it.
  qc::LibraryDocument* document = new qc::LibraryDocument;
  qc::LibraryWindow* preview = new qc::LibraryWindow;
};

Bytes ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t BigEndianAt(const Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Opens the library for one operation and closes it after, as the window does.
template <typename Operation>
std::int16_t With(const std::string& path, Operation operation) {
  qc::File file;
  qc::FileSetPath(file, path);
  if (qc::FileOpenOnDisk(file) != 0) std::abort();
  const std::int16_t result = operation(file);
  if (qc::FileClose(file) != 0) std::abort();
  return result;
}

// The body read into a new preview model as the window shows it; then the
// body copied whole.
void ReadItem(Program& program, const qc::LibraryItemList& list, const std::string& path, std::int32_t index) {
  With(path, [&](qc::File& file) {
    if (qc::SeekLibraryItem(list, file, index) != 0) std::abort();  // the index was just read
    std::uint32_t code = 0;
    static_cast<void>(file.StreamTransferValue(&code, 4));
    program.preview->floor = qc::NewLibraryPreviewModel(*program.document, code == qc::FourCharCode("FEAT"));
    static_cast<void>(qc::ReadLibraryItemBody(*program.preview, file));
    if (qc::EndLibraryItem(file) != 0) std::abort();
    std::vector<std::uint8_t> scratch;
    if (qc::SeekLibraryItem(list, file, index) != 0) std::abort();
    scratch.resize(static_cast<std::size_t>(list.ItemAt(index)->bodyLength));
    if (file.StreamTransferBytes(scratch.data(), static_cast<std::int32_t>(scratch.size())) != 0) std::abort();
    return qc::EndLibraryItem(file);
  });
}

void ExpectIndexMatches(const qc::LibraryItemList& list, const std::string& path) {
  const Bytes bytes = ReadWhole(path);
  if (bytes.size() < 8 || BigEndianAt(bytes, 4) != bytes.size() - 8) std::abort();
  qc::LibraryItemList reread;
  if (With(path, [&](qc::File& file) { return qc::StreamLibraryItems(reread, file); }) != 0) std::abort();
  if (reread.ArrayCount() != list.ArrayCount()) std::abort();
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
    const qc::LibraryItem& kept = *list.ItemAt(i);
    const qc::LibraryItem& read = *reread.ItemAt(i);
    if (kept.name != read.name || kept.code != read.code || kept.bodyPosition != read.bodyPosition ||
        kept.bodyLength != read.bodyLength) {
      std::abort();
    }
  }
}

// Runs an edit; the file is then the edited library or, on a failure, as it was.
template <typename Edit>
void Check(const qc::LibraryItemList& list, const std::string& path, Edit edit) {
  const Bytes before = ReadWhole(path);
  const std::int16_t result = With(path, edit);
  if (result == 0 || result == qc::kLibraryReplacedNotSynced) {
    ExpectIndexMatches(list, path);
  } else if (ReadWhole(path) != before) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 20)) return 0;
  static Program program;
  const std::string path = (program.directory / "FUZZ.CRB").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) std::abort();
  }
  qc::LibraryItemList list;
  const std::int16_t read = With(path, [&](qc::File& file) { return qc::StreamLibraryItems(list, file); });
  if (read != 0 || list.ArrayCount() == 0) return 0;  // a refused or an empty library is never edited
  for (std::int32_t i = 0; i < list.ArrayCount(); ++i) ReadItem(program, list, path, i);
  // A name whose length comes from the input, so that renames grow and shrink.
  const std::string name(size % 7, 'n');
  Check(list, path, [&](qc::File& file) { return qc::TransferLibraryItem(list, file, 0, name.c_str()); });
  Check(list, path,
        [&](qc::File& file) { return qc::TransferLibraryItem(list, file, list.ArrayCount() - 1, "Chair"); });
  Check(list, path, [&](qc::File& file) { return qc::DeleteLibraryItem(list, file, list.ArrayCount() / 2); });
  if (list.ArrayCount() > 0) ReadItem(program, list, path, 0);
  return 0;
}
