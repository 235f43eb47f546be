// Helpers of the tests that drive the program's documents through its
// start-up in the headless harness: model files on disk, the front model, and
// answers to the program's own alerts and questions.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../documents/document_fixture.h"
#include "../../framework/temp_directory.h"
#include "app/program_documents.h"
#include "framework/dialog_item.h"
#include "framework/document.h"
#include "framework/item_list.h"
#include "framework/pane.h"
#include "framework/typed_array.h"
#include "framework/window.h"
#include "framework/window_classes.h"
#include "model/undo/undo_group.h"
#include "w16/user.h"
#include "w16test/input_script.h"
#include "w16test/windows.h"

namespace qc {

using Bytes = std::vector<unsigned char>;
using Strings = std::vector<std::string>;

inline Bytes ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A model file of that many boxes.
inline Bytes ModelWithBoxes(int boxes) {
  test::DocumentPtr document = test::NewDocument();
  for (int i = 0; i < boxes; ++i) test::AddBox(*document, i * 20, 0, i * 20 + 10, 10);
  return test::ModelFileBytes(*document);
}

// The model tree's chunk of a model file: what a save writes of the model
// itself, while the preferences beside it follow the open windows and the
// screens.
inline Bytes TreeOf(const Bytes& file) {
  constexpr std::size_t kFormHeader = 12, kChunkHeader = 8;
  for (std::size_t at = kFormHeader; at + kChunkHeader <= file.size();) {
    const std::size_t length = static_cast<std::size_t>(file[at + 4]) << 24 | static_cast<std::size_t>(file[at + 5]) << 16 |
                               static_cast<std::size_t>(file[at + 6]) << 8 | file[at + 7];
    const std::size_t end = std::min(file.size(), at + kChunkHeader + length);
    if (std::equal(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at) + 4, "ROOT"))
      return Bytes(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(end));
    at += kChunkHeader + length + (length & 1);
  }
  return {};
}

inline Strings FileNamesIn(const std::string& directory) {
  Strings names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  return names;
}

inline ModelFileDocument* FrontModel() { return dynamic_cast<ModelFileDocument*>(FrontDocument()); }

inline std::int32_t OpenDocuments() { return ArrayCountOf(GlobalDocumentList()); }

// The text of the program's alert or question that waits now.
inline std::string WaitingText() {
  Window* dialog = WindowFromHandle(w16::testing::FindTopLevel(kWindoidClass));
  Pane* pane = dialog ? WindowPaneAt(*dialog, 0) : nullptr;
  if (!pane || !pane->items) return "";
  for (std::int32_t i = 0; i < pane->items->ArrayCount(); ++i)
    if (auto* text = dynamic_cast<StaticTextItem*>(ItemListAt(*pane->items, i))) return text->text;
  return "";
}

// When the program next waits in a dialog: its text is kept and the button
// with the id pressed.
inline void Answer(int id, Strings* shown) {
  w16::testing::WhenIdle([id, shown] {
    shown->push_back(WaitingText());
    const w16::HWND button =
        w16::testing::FindChild(w16::testing::FindTopLevel(kWindoidClass), static_cast<w16::WORD>(id));
    ASSERT_FALSE(w16::IsNull(button)) << w16::testing::DescribeWindows();
    w16::SendMessage(w16::GetParent(button), w16::WM_COMMAND, static_cast<w16::WPARAM>(id),
                     w16::MAKELONG(w16::HandleWord(button), w16::BN_CLICKED));
  });
}

// Tests of model files the program opens from a folder of their own; the
// models they make outside the program leave their undo group.
class ModelFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { ReleaseUndoList(); }
  std::string Path(const std::string& name) const { return directory_.PathOf(name); }
  std::string Model(const std::string& name, int boxes) const {
    WriteBytes(Path(name), ModelWithBoxes(boxes));
    return Path(name);
  }

  testing::TempDirectory directory_;
};

}  // namespace qc
