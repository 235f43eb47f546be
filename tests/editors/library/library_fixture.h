// A library file in a fresh folder (read under a harness session, for its
// progress window), opened for each operation and closed
// after it as the library window does, with its index kept beside it; and
// clipboards that hold items' bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "editors/library/library_file.h"
#include "framework/file.h"
#include "framework/stream.h"
#include "w16test/session.h"

namespace qc::test {

using Bytes = std::string;

inline Bytes BigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A chunk with its pad byte.
inline Bytes Chunk(const char* tag, const Bytes& data) {
  Bytes chunk = Bytes(tag, 4) + BigEndian(static_cast<std::uint32_t>(data.size())) + data;
  if (data.size() & 1) chunk += '\0';
  return chunk;
}

inline const Bytes kVersion = Chunk("VERS", Bytes("\x01\0\0\0", 4));
// A clipboard's bytes: the leading code, "VERS" and the rest.
inline Bytes ItemBody(const char* code, const Bytes& rest = {}) { return Bytes(code, 4) + kVersion + rest; }
inline Bytes Library(const std::vector<Bytes>& bodies) {
  Bytes items;
  for (const Bytes& body : bodies) items += Chunk("FORM", "QCLP" + body);
  return Chunk("CAT ", "QCLP" + items);
}

// A clipboard stream that holds the bytes, in writing mode at their end as
// a copy leaves it.
struct Clipboard {
  explicit Clipboard(const Bytes& bytes) {
    Bytes copy = bytes;
    EXPECT_EQ(stream.StreamTransferBytes(copy.data(), static_cast<std::int32_t>(copy.size())), 0);
  }
  Stream stream{kStreamWrite};
};

class LibraryFile {
 public:
  explicit LibraryFile(const Bytes& bytes, const std::string& name = "TOOLS.CRB") : path(directory.PathOf(name)) {
    testing::WriteWholeFile(path, bytes);
  }

  // Opens the library, runs the operation on it and closes it again.
  std::int16_t With(const std::function<std::int16_t(File&)>& operation) const {
    File file;
    FileSetPath(file, path);
    if (FileOpenOnDisk(file) != 0) return kFileError;
    const std::int16_t result = operation(file);
    EXPECT_EQ(FileClose(file), 0);
    return result;
  }
  // Reads the index into the list.
  std::int16_t Read(LibraryItemList& into) const {
    return With([&](File& file) { return StreamLibraryItems(into, file); });
  }
  std::int16_t Read() { return Read(list); }
  std::int16_t Paste(std::int32_t index, const Bytes& bytes) {
    Clipboard clipboard(bytes);
    return With([&](File& file) { return InsertLibraryItem(list, file, index, clipboard.stream); });
  }
  std::int16_t Delete(std::int32_t index) {
    return With([&](File& file) { return DeleteLibraryItem(list, file, index); });
  }
  std::int16_t Rename(std::int32_t index, const char* name) {
    return With([&](File& file) { return TransferLibraryItem(list, file, index, name); });
  }
  // The body of item `index` as the library window copies it.
  Bytes Copy(std::int32_t index) const {
    Bytes body;
    const std::int16_t result = With([&](File& file) {
      if (const std::int16_t sought = SeekLibraryItem(list, file, index); sought != 0) return sought;
      body.resize(static_cast<std::size_t>(list.ItemAt(index)->bodyLength));
      const std::int16_t read = file.StreamTransferBytes(body.data(), static_cast<std::int32_t>(body.size()));
      const std::int16_t ended = EndLibraryItem(file);
      return read != 0 ? read : ended;
    });
    EXPECT_EQ(result, 0);
    return body;
  }
  Bytes Contents() const { return testing::ReadWholeFile(path); }

  // The list read afresh from the file equals the one kept by the edits,
  // and the catalog spans the file.
  void ExpectIndexMatchesFile() const {
    const Bytes bytes = Contents();
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(BigEndian(static_cast<std::uint32_t>(bytes.size() - 8)), bytes.substr(4, 4)) << "the CAT length";
    LibraryItemList reread;
    ASSERT_EQ(Read(reread), 0);
    ASSERT_EQ(reread.ArrayCount(), list.ArrayCount());
    for (std::int32_t i = 0; i < list.ArrayCount(); ++i) {
      SCOPED_TRACE(i);
      const LibraryItem& kept = *list.ItemAt(i);
      const LibraryItem& read = *reread.ItemAt(i);
      EXPECT_EQ(kept.name, read.name);
      EXPECT_EQ(kept.code, read.code);
      EXPECT_EQ(kept.bodyPosition, read.bodyPosition);
      EXPECT_EQ(kept.bodyLength, read.bodyLength);
    }
  }

  testing::TempDirectory directory;
  std::string path;
  LibraryItemList list;
};

}  // namespace qc::test
