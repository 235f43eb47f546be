// The sample model the build puts beside the program: it reads back whole,
// holds what a first walk needs, starts the observer in a room where the
// first frame shows textured rooms, and comes out the same on every run of
// its generator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../render/walk_frame_fixture.h"
#include "editing/editor_document.h"
#include "framework/file.h"
#include "framework/safe_save.h"
#include "model/objects/model_object.h"
#include "model/objects/object_faces.h"
#include "model/records/preference_set.h"
#include "model/surfaces/surface.h"
#include "model/surfaces/surface_feature.h"
#include "model/surfaces/surface_features.h"
#include "model/textures/texture_entry.h"
#include "model/textures/texture_manager.h"
#include "model/undo/undo_group.h"
#include "render/path_observer.h"
#include "render/render_pools.h"
#include "render/walk_frame.h"

namespace qc {
namespace {

using Bytes = std::vector<unsigned char>;
using DocumentPtr = std::unique_ptr<EditorDocument, ContentEnder>;

// Frame hands half of each to the observer's view size, 160 by 120, so both should stay even.
constexpr std::int16_t kFrameWidth = 320;
constexpr std::int16_t kFrameHeight = 240;
// The last test clears kOptionTextures from this set for its comparison frame; the other options
// stay equal between the two.
constexpr std::uint16_t kWalkOptions = kOptionSeeIn | kOptionSeeOut | kOptionSeeThrough | kOptionFill | kOptionFrame |
                                       kOptionShaded | kOptionBlendedTranslucency | kOptionDithering | kOptionTextures;

// A file that cannot be opened gives an empty vector and no error, so two unreadable files would
// compare equal.
Bytes ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh directory, removed with everything in it.
class ScratchDirectory {
 public:
  // mkdtemp overwrites the six X's in place, so after success the pattern holds the real name. On
  // failure path_ stays empty, which the destructor takes as nothing to remove.
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sample-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    // With an error code, a failed removal is dropped instead of throwing a filesystem error out
    // of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would have two destructors removing the same directory.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The 320 x 240 back buffer of a walk frame, the renderer's pools and the
// texture manager, and the sample read from its file into a document as the
// program opens it.
class SampleModel : public ::testing::Test {
 protected:
  // The texture manager is installed before Transfer because the sample's textures are read into
  // it. ASSERT macros cannot be used in a constructor, so a failed open leaves readResult_ at -1
  // and each test asserts on it first.
  SampleModel() {
    EXPECT_EQ(InitRenderPools(), 0);
    EXPECT_EQ(CreateTextureManager(manager_), 0);
    SetTextureManager(&manager_);
    EXPECT_EQ(BuildShadingTables(), 0);
    document_.reset(new EditorDocument);
    document_->Init(nullptr);
    File file;
    FileSetPath(file, SAMPLE_MODEL);
    if (FileOpenOnDisk(file) == 0) {
      readResult_ = document_->Transfer(file);
      EXPECT_EQ(FileClose(file), 0);
    }
  }
  // The document goes first, while the manager and the pools still exist. The manager is
  // uninstalled before it is destroyed, so the installed pointer does not outlive it.
  ~SampleModel() override {
    document_.reset();
    ReleaseUndoList();
    SetTextureManager(nullptr);
    DestroyTextureManager(manager_);
    FreeRenderPools();
  }

  EditorDocument& Document() { return *document_; }
  // Looks among the model root's direct children. Without a match it records a failure and returns
  // the root, so the caller still holds a valid reference and the test runs on.
  ModelObject& Room(const char* name) {
    for (std::int32_t i = 0; i < ChildCount(*document_->modelRoot); ++i) {
      ModelObject* room = ChildAt(*document_->modelRoot, i);
      char buffer[64] = {};
      // One byte less than the buffer is offered, so the last zero stays as the terminator and
      // names compare by up to 63 characters.
      CopyObjectName(*room, buffer, sizeof buffer - 1);
      if (std::string(buffer) == name) return *room;
    }
    ADD_FAILURE() << "no room named " << name;
    return *document_->modelRoot;
  }
  Observer& O() { return *document_->walkObserver; }

  // The stored observer's frame, with or without textures.
  w16::testing::Image Frame(std::uint16_t options) {
    SetObserverViewSize(O(), kFrameWidth / 2, kFrameHeight / 2);
    SetObserverOptions(O(), options);
    AdvanceViewSerial(O());
    OffscreenMakeCurrent(screen_.port());
    // The texture pixels are held just for the render; this call and the release below it form a
    // pair.
    AcquireTexturePixels(manager_);
    RenderWalkFrame(O(), screen_.port(), 0);
    ReleaseTexturePixels(manager_);
    return screen_.Read();
  }

  test::FrameScreen screen_{test::kFramePaths[3], kFrameWidth, kFrameHeight};
  TextureManager manager_;
  DocumentPtr document_;
  // Stays -1 unless the file opened and Transfer returned its own result.
  std::int16_t readResult_ = -1;
};

TEST_F(SampleModel, ReadsBackWholeAndWritesTheSameBytes) {
  ASSERT_EQ(readResult_, 0);
  ScratchDirectory scratch;
  File target;
  FileSetPath(target, scratch / "AGAIN.CRV");
  // Transfer read the sample in the constructor and writes it here, so equal bytes mean the round
  // trip lost and reordered nothing. The comparison needs `replaced`, since the callback writes to
  // a temporary file.
  const SafeWriteResult saved =
      WriteFileSafely(target, [&](File& temporary) { return Document().Transfer(temporary); });
  ASSERT_EQ(saved.written, 0);
  ASSERT_TRUE(saved.replaced);
  EXPECT_EQ(ReadWholeFile(scratch / "AGAIN.CRV"), ReadWholeFile(SAMPLE_MODEL));
}

TEST(SampleModelGenerator, WritesTheSameBytesOnEveryRun) {
  ScratchDirectory scratch;
  // The quotes keep a path with spaces together as one word for the shell.
  const std::string command = std::string("\"") + SAMPLE_GENERATOR + "\" \"" + (scratch / "SAMPLE.CRV") + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const Bytes shipped = ReadWholeFile(SAMPLE_MODEL);
  // Rules out a match between two files that both failed to read.
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(ReadWholeFile(scratch / "SAMPLE.CRV"), shipped);
}

// What the sample is made of, counted over its rooms' faces.
struct Tally {
  int doors = 0;          // clear openings in faces linked to another room
  int panes = 0;          // translucent features
  int texturedFaces = 0;  // faces whose inside shows a loaded picture
};

Tally TallyRoom(ModelObject& room) {
  Tally tally;
  for (std::int32_t face = 0; face < ShapeFaceCount(room); ++face) {
    Surface* surface = ExistingObjectSurface(room, face);
    if (surface == nullptr) continue;
    const TextureEntry* texture = SurfaceSideTexture(*surface, kInsideSide);
    // An entry alone does not count: its first frame must have an image.
    if (texture != nullptr && TextureEntryImageFrame(*texture, 0) != nullptr) ++tally.texturedFaces;
    // A link in any one of the three arrays is enough.
    const bool linked =
        ArrayCountOf(surface->links[0]) + ArrayCountOf(surface->links[1]) + ArrayCountOf(surface->links[2]) > 0;
    // Each opening is judged by its opacity: below kClearThreshold it is a door if the face is
    // linked and counts as nothing if not; from there up to kOpaqueThreshold it is a pane, linked
    // or not; anything higher is skipped. A linked face with two clear openings adds 2 doors.
    for (std::int32_t i = 0; i < SurfaceFeatureCount(*surface, kOpeningSide); ++i) {
      const std::uint16_t opacity = GetFeatureOpacity(*SurfaceFeatureAt(*surface, kOpeningSide, i));
      if (opacity < kClearThreshold && linked) ++tally.doors;
      if (opacity >= kClearThreshold && opacity < kOpaqueThreshold) ++tally.panes;
    }
  }
  return tally;
}

TEST_F(SampleModel, HasFurnishedRoomsJoinedByDoorsTexturesAPaneAndCollisions) {
  ASSERT_EQ(readResult_, 0);
  Tally total;
  for (const char* name : {"Living room", "Kitchen", "Bedroom"}) {
    SCOPED_TRACE(name);
    ModelObject& room = Room(name);
    EXPECT_GE(ChildCount(room), 4) << "furniture";
    const Tally t = TallyRoom(room);
    total.doors += t.doors;
    total.panes += t.panes;
    total.texturedFaces += t.texturedFaces;
  }
  // An exact count: an opening held by linked faces of two rooms would count once for each.
  EXPECT_EQ(total.doors, 2);
  EXPECT_GE(total.panes, 1);
  EXPECT_GE(total.texturedFaces, 3);
  ASSERT_NE(Document().textureTable, nullptr);
  EXPECT_EQ(Document().textureTable->ArrayCount(), 2);
  EXPECT_NE(Document().preferences->navigation->flags & kNavCollisions, 0u);
}

TEST_F(SampleModel, TheObserverAndItsHomeStandInTheLivingRoomAndPassTheDoor) {
  ASSERT_EQ(readResult_, 0);
  const ModelObject& living = Room("Living room");
  // The observer's room is identified by the render data the room owns or points to, not by its
  // name.
  EXPECT_EQ(O().space, living.renderData);
  const FixedVector3 home = Document().preferences->modelDefaults->observerHome;
  // The home is in fixed point and the observer in whole units, so a home of F(-150) compares as
  // -150.
  EXPECT_EQ(O().x, home.x / FixedOne);
  EXPECT_EQ(O().y, home.y / FixedOne);
  EXPECT_EQ(O().z, home.z / FixedOne);
  // Straight ahead, with collisions, the door lets the observer into the
  // kitchen.
  const ModelObject& kitchen = Room("Kitchen");
  // At most 60 steps of 8, or 480 units, ending as soon as the observer's space is the kitchen. If
  // something blocks the way the bound ends the loop and the check below fails.
  for (int step = 0; step < 60 && O().space != kitchen.renderData; ++step)
    O().MoveObserverWithCollision(8, 0, 0, 0, 0, 0);
  EXPECT_EQ(O().space, kitchen.renderData);
}

TEST_F(SampleModel, TheFirstFrameShowsTexturedRooms) {
  ASSERT_EQ(readResult_, 0);
  const w16::testing::Image frame = Frame(kWalkOptions);
  const std::set<std::uint32_t> colours(frame.pixels.begin(), frame.pixels.end());
  // Shading and dithering can also produce many colours, so this count does not prove textures by
  // itself; the second frame, from the same observer, does.
  EXPECT_GE(colours.size(), 32u);
  // The textures show: without them the frame is another.
  EXPECT_NE(Frame(kWalkOptions & ~kOptionTextures).pixels, frame.pixels);
}

}  // namespace
}  // namespace qc
