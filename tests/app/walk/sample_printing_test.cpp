// Printing the sample model's walk frame to "PDF File": the page shows the
// frame as the screen renders it, the brick texture's colours and all, and
// the file is proposed beside the model, under the model's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "../../framework/temp_directory.h"
#include "app/program_documents.h"
#include "documents/model_document.h"
#include "framework/window.h"
#include "model/undo/undo_group.h"
#include "../documents/program_script.h"
#include "walk_window/walk_navigation_pane.h"
#include "walk_window/walk_view_window.h"
#include "w16/user.h"
#include "w16test/dialogs.h"
#include "w16test/menus.h"
#include "w16test/printing.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

namespace script = w16::testing;

// Enough to tell a textured wall from a flat one, quick to render.
constexpr int kReadBackDpi = 75;
// A shade counts when it covers this many pixels of the page.
constexpr int kPatch = 20;
// More shades of brick than the flat frame shows.
constexpr long kTexturedShades = 50;

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator<(const Rgb& other) const {
    return std::tie(red, green, blue) < std::tie(other.red, other.green, other.blue);
  }
};

// The first page of the PDF as pdftoppm renders it; empty when it cannot.
std::vector<Rgb> RenderedPage(const std::string& pdf, const std::string& prefix) {
  const std::string command = "pdftoppm -r " + std::to_string(kReadBackDpi) + " -f 1 -l 1 -singlefile '" + pdf +
                              "' '" + prefix + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return {};
  std::vector<Rgb> pixels;
  for (std::size_t i = 0; i < bytes.size(); i += 3) pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  return pixels;
}

// The brick's shades: red well above green, green above blue, as the
// picture's bricks are at every light level.
bool BrickShade(const Rgb& c) { return c.red > c.green + 0x30 && c.green > c.blue && c.red > 0x40; }

TEST(SamplePrintingTest, ThePrintedFrameHoldsTheBrickTextureAndIsProposedBesideTheModel) {
  testing::TempDirectory directory;
  const std::string model = directory.PathOf("SAMPLE.CRV");
  std::filesystem::copy_file(SAMPLE_MODEL, model);
  const std::string pdf = directory.PathOf("printed.pdf");
  SetWalkWindowMaker(&MakeWalkViewWindow);
  {
    script::Session session;
    script::WhenIdle([&] {
      ModelFileDocument* document = FrontModel();
      ASSERT_NE(document, nullptr);
      auto* walk = dynamic_cast<WalkViewWindow*>(FindViewByKind(*document->content, kKindWalkView));
      ASSERT_NE(walk, nullptr);
      ASSERT_NE(walk->walkPane, nullptr);
      ASSERT_NE(walk->walkPane->window, nullptr);
      w16::SendMessage(document->mdiClient, w16::WM_MDIACTIVATE,
                       w16::HandleWord(walk->walkPane->window->handle), 0);
      script::Pump();
      script::AnswerPrintDlg({"PDF File"});
      script::AnswerPrintToFile(pdf);
      script::ChooseFromMenuBar("File/Print...");
      script::Pump();
      // Beside the model, under its name.
      EXPECT_EQ(script::PrintToFileProposals(), std::vector<std::string>{directory.PathOf("SAMPLE.pdf")});
      EXPECT_TRUE(script::ShownMessageBoxes().empty());
      script::QuitRequest();
    });
    EXPECT_EQ(script::RunProgram({model}), 0);
  }
  SetWalkWindowMaker(nullptr);
  ReleaseUndoList();

  const std::vector<Rgb> page = RenderedPage(pdf, directory.PathOf("page"));
  ASSERT_FALSE(page.empty()) << "pdftoppm could not read the printed page";
  // Shades that cover a patch of the page, not the blends pdftoppm makes
  // along the edges of flat faces.
  std::map<Rgb, int> brick;
  for (const Rgb& c : page)
    if (BrickShade(c)) ++brick[c];
  const auto patches = std::count_if(brick.begin(), brick.end(), [](const auto& s) { return s.second >= kPatch; });
  // Flat, each brick wall is one colour a face (some thirty shades in all);
  // the texture's bricks each have a tone of their own.
  EXPECT_GT(patches, kTexturedShades);
}

}  // namespace
}  // namespace qc
