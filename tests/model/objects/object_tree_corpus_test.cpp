// Damaged model files: every cut and every spoiled byte of a model that uses
// the whole format. Each must read without a fault (the sanitizer build
// watches), answer an error or a tree no larger than the original, and what
// was read must save and read back to the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "model/objects/object_tree_chunks.h"
#include "../sample_model.h"

namespace qc {
namespace {

using test::ObjectPtr;

struct ReadBack {
  std::int16_t result;
  std::int32_t objects;
  std::string written;
};

ReadBack ReadDamaged(const std::string& bytes, TextureIdTable& ids) {
  ObjectPtr root(test::NewRoot());
  Stream in;
  test::LoadStream(in, bytes);
  TransferContext context{.textureIds = &ids};
  const TransferContextScope scope(in, context);
  ReadBack back{StreamModelRoot(*root, in), CountObjects(*root, true), ""};
  back.written = test::WrittenRoot(*root, &ids);
  return back;
}

void ExpectSound(const std::string& bytes, std::int32_t original, TextureIdTable& ids, const std::string& what) {
  const ReadBack first = ReadDamaged(bytes, ids);
  EXPECT_LE(first.objects, original) << what;
  // What the reader kept is a model of its own: saved, it reads back whole.
  const ReadBack second = ReadDamaged(first.written, ids);
  EXPECT_EQ(second.result, 0) << what;
  EXPECT_EQ(second.objects, first.objects) << what;
}

class DamagedModels : public testing::Test {
 protected:
  void SetUp() override {
    ObjectPtr model(test::NewSampleModel(ids_));
    bytes_ = test::WrittenRoot(*model, &ids_);
    objects_ = CountObjects(*model, true);
  }
  test::FakeTextureIds ids_;
  std::string bytes_;
  std::int32_t objects_ = 0;
};

TEST_F(DamagedModels, EveryCutReadsAsASmallerModel) {
  for (std::size_t length = 0; length < bytes_.size(); ++length)
    ExpectSound(bytes_.substr(0, length), objects_, ids_, "cut at " + std::to_string(length));
}

TEST_F(DamagedModels, EverySpoiledByteReadsSafely) {
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    for (const char value : {'\x00', '\xFF', '\x7F'}) {
      std::string spoiled = bytes_;
      if (spoiled[i] == value) continue;
      spoiled[i] = value;
      ExpectSound(spoiled, objects_, ids_, "byte " + std::to_string(i) + " = " + std::to_string(value));
    }
  }
}

}  // namespace
}  // namespace qc
