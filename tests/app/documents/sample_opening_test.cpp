// The run command's first start: the program given the sample model beside
// it opens it as a model of its own name, with its rooms.
#include <gtest/gtest.h>

#include "app/program_documents.h"
#include "framework/document.h"
#include "documents/model_document.h"
#include "walk_window/walk_view_window.h"
#include "model/objects/model_object.h"
#include "model/render_data/object_render_data.h"
#include "model/undo/undo_group.h"
#include "program_script.h"
#include "render/path_observer.h"
#include "w16test/running.h"
#include "w16test/session.h"

namespace qc {
namespace {

TEST(SampleOpeningTest, TheProgramOpensTheSampleModelNamedOnItsCommandLine) {
  // The program's own walk windows, as its entry installs them.
  SetWalkWindowMaker(&MakeWalkViewWindow);
  {
    w16::testing::Session session;
    w16::testing::WhenIdle([] {
      ASSERT_EQ(OpenDocuments(), 1);
      ModelFileDocument* document = FrontModel();
      ASSERT_NE(document, nullptr);
      EXPECT_STREQ(document->title, "SAMPLE.CRV");
      EXPECT_EQ(document->untitled, 0);
      EXPECT_EQ(ChildCount(*document->content->modelRoot), 3);
      EXPECT_EQ(document->HasUnsavedChanges(), 0);
      // The walk window opens, with the observer in the living room.
      EXPECT_NE(FindViewByKind(*document->content, kKindWalkView), nullptr);
      const PathObserver& observer = *document->content->walkObserver;
      EXPECT_EQ(observer.space, ChildAt(*document->content->modelRoot, 0)->renderData);
    });
    w16::testing::QuitRequest();
    EXPECT_EQ(w16::testing::RunProgram({SAMPLE_MODEL}), 0);
  }
  SetWalkWindowMaker(nullptr);
  ReleaseUndoList();
}

}  // namespace
}  // namespace qc
