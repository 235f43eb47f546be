// The editor document's shared objects, view indices, layers and extent.
#include "editing/editor_document.h"

#include <gtest/gtest.h>

#include "../documents/document_fixture.h"
#include "editing/layers_palette.h"
#include "editing/window_factory.h"
#include "framework/pane.h"
#include "model/records/preference_set.h"
#include "render/path_observer.h"

namespace qc {
namespace {

using test::AddBox;
using test::F;
using test::NewDocument;

// A content that makes a plain pane of any kind it is asked for, and counts.
class PaneMaker : public WindowContent {
 public:
  Streamable* CreatePane(WindowContent*, std::int16_t) override {
    ++made;
    auto* pane = new Pane;
    pane->Init(0);
    return pane;
  }
  int made = 0;
};

TEST(EditorDocumentTest, SharedObjectsAreTheDocumentsOwnOrOnePerKind) {
  test::DocumentPtr document = NewDocument();
  EXPECT_EQ(document->CreatePane(document.get(), kSharedSelection), document->selection.get());
  EXPECT_EQ(document->CreatePane(document.get(), kSharedViewIndexTable), document->viewIndexTable.get());
  EXPECT_EQ(document->CreatePane(document.get(), kSharedWalkObserver), document->walkObserver);
  EXPECT_EQ(document->context->walkObserver, document->walkObserver);
  EXPECT_EQ(document->CreatePane(document.get(), kSharedEmptyTools), nullptr);
  // The layer list comes back emptied.
  ASSERT_EQ(ArrayCountOf(document->LayerList()), 1);
  EXPECT_EQ(document->CreatePane(document.get(), kSharedLayerList), document->layers.get());
  EXPECT_EQ(ArrayCountOf(document->LayerList()), 0);

  // Any other kind: the first requester's, recorded and handed to the next.
  auto* first = new PaneMaker;
  auto* second = new PaneMaker;
  Streamable* pane = document->CreatePane(first, 9);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(document->CreatePane(second, 9), pane);
  EXPECT_NE(document->CreatePane(second, 6), pane);
  EXPECT_EQ(first->made + second->made, 2);
  first->Destroy();
  second->Destroy();
  // The document's end destroys both panes through their records.
}

// A content whose layers palette is the document's shared pane of kind 9.
class PaletteMaker : public WindowContent {
 public:
  Streamable* CreatePane(WindowContent*, std::int16_t) override {
    auto* palette = new LayersPalette;
    palette->Init(0);
    return palette;
  }
};

TEST(EditorDocumentTest, TheLayersPaletteGivesTheLayersBackBeforeTheDocumentFreesThem) {
  test::DocumentPtr document = NewDocument();
  auto* maker = new PaletteMaker;
  auto* palette = dynamic_cast<LayersPalette*>(document->CreatePane(maker, kLayerListPaneKind));
  ASSERT_NE(palette, nullptr);
  LayerListSetItems(*palette, document->layers.get());
  ASSERT_EQ(CurrentLayer(*palette), PointerAt<LayerListItem>(document->layers.get(), 0));
  // A model about to be replaced frees its layers: the palette shows none.
  document->Message(nullptr, kNotifyModelChanging, kCodeModelRead, 0);
  EXPECT_EQ(palette->itemArray, nullptr);
  EXPECT_EQ(CurrentLayer(*palette), nullptr);
  // Shown again, the layers are freed once at the document's end (the
  // sanitizer build stops at a second free).
  document->Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  LayerListSetItems(*palette, document->layers.get());
  maker->Destroy();
}

TEST(EditorDocumentTest, TheSharedObjectIsWhatWasSetLast) {
  test::DocumentPtr document = NewDocument();
  EXPECT_EQ(document->SharedObject(), nullptr);
  document->SetSharedObject(document->modelRoot);
  EXPECT_EQ(document->SharedObject(), document->modelRoot);
}

TEST(EditorDocumentTest, AFreedViewIndexIsTheNextOneTaken) {
  test::DocumentPtr document = NewDocument();
  DynamicArray& table = *document->viewIndexTable;
  EXPECT_EQ(TakeViewIndex(table), 0);
  EXPECT_EQ(TakeViewIndex(table), 1);
  EXPECT_EQ(TakeViewIndex(table), 2);
  FreeViewIndex(table, 1);
  FreeViewIndex(table, 7);  // not in the table
  EXPECT_EQ(TakeViewIndex(table), 1);
  EXPECT_EQ(TakeViewIndex(table), 3);
  EXPECT_EQ(table.ArrayCount(), 4);

  ViewGeometryPtr g = MakeViewGeometryTemplate(&table);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ViewIndex(*g), 4);
  EXPECT_EQ(g->penSize, 1);
  EXPECT_EQ(g->featurePenSize, 1);
  ViewGeometryPtr noIndex = MakeViewGeometryTemplate(nullptr);
  ASSERT_NE(noIndex, nullptr);
  EXPECT_EQ(ViewIndex(*noIndex), 0);
  EXPECT_EQ(table.ArrayCount(), 5);
}

TEST(EditorDocumentTest, AModelAboutToBeReplacedTakesItsObjectsOffTheLayersItFrees) {
  test::DocumentPtr document = NewDocument();
  AddBox(*document, 0, 0, 10, 10);
  auto* box = AsEditable(ChildAt(*document->modelRoot, 0));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(ObjectLayer(*box), nullptr);
  document->Message(nullptr, kNotifyModelChanging, kCodeModelRead, 0);
  EXPECT_EQ(ArrayCountOf(document->LayerList()), 0);
  EXPECT_EQ(ObjectLayer(*box), nullptr) << "no object points at a freed layer";
  // A set-up that follows places them on the model's new first layer.
  document->Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  ASSERT_EQ(ArrayCountOf(document->LayerList()), 1);
  EXPECT_EQ(ObjectLayer(*box), PointerAt<LayerListItem>(document->LayerList(), 0));
}

}  // namespace
}  // namespace qc
