// The editor document's shared objects, view indices, layers and extent.
#include "editing/editor_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../documents/document_fixture.h"
#include "editing/layers_palette.h"
#include "editing/view_window_requests.h"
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
  // Both arguments are ignored, so a test can tell panes apart only by address and by the count.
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
  // Each of these kinds is answered from what the document already holds, so the pointers must be
  // the very same and no content is asked to make anything.
  EXPECT_EQ(document->CreatePane(document.get(), kSharedSelection), document->selection.get());
  EXPECT_EQ(document->CreatePane(document.get(), kSharedViewIndexTable), document->viewIndexTable.get());
  EXPECT_EQ(document->CreatePane(document.get(), kSharedWalkObserver), document->walkObserver);
  EXPECT_EQ(document->context->walkObserver, document->walkObserver);
  EXPECT_EQ(document->CreatePane(document.get(), kSharedEmptyTools), nullptr);
  // The layer list comes back emptied.
  ASSERT_EQ(ArrayCountOf(document->LayerList()), 1);
  // Asking for this kind is not a plain read: the list keeps its address but loses its one layer.
  EXPECT_EQ(document->CreatePane(document.get(), kSharedLayerList), document->layers.get());
  EXPECT_EQ(ArrayCountOf(document->LayerList()), 0);

  // Any other kind: the first requester's, recorded and handed to the next.
  auto* first = new PaneMaker;
  auto* second = new PaneMaker;
  Streamable* pane = document->CreatePane(first, 9);
  ASSERT_NE(pane, nullptr);
  // The second content is not asked here, because kind 9 already has a pane. Kind 6 has none, so
  // the second makes that one, which brings the sum to two.
  EXPECT_EQ(document->CreatePane(second, 9), pane);
  EXPECT_NE(document->CreatePane(second, 6), pane);
  EXPECT_EQ(first->made + second->made, 2);
  // The makers go before the document does, so the panes must not depend on the content that made
  // them.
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
  // CreatePane returns a Streamable, so the cast also proves that the palette came from the maker
  // and not from one of the document's own objects.
  auto* palette = dynamic_cast<LayersPalette*>(document->CreatePane(maker, kLayerListPaneKind));
  ASSERT_NE(palette, nullptr);
  // The palette shows the document's own list and not a copy, which is why it has to let go before
  // the layers are freed.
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
  // Only the maker is destroyed here. The palette is still showing the layers when the document
  // ends, the order in which a double free could occur.
  maker->Destroy();
}

TEST(EditorDocumentTest, TheSharedObjectIsWhatWasSetLast) {
  test::DocumentPtr document = NewDocument();
  EXPECT_EQ(document->SharedObject(), nullptr);
  // The model root is merely an object at hand; what counts is that the same pointer comes back.
  document->SetSharedObject(document->modelRoot);
  EXPECT_EQ(document->SharedObject(), document->modelRoot);
}

TEST(EditorDocumentTest, AFreedViewIndexIsTheNextOneTaken) {
  test::DocumentPtr document = NewDocument();
  DynamicArray& table = *document->viewIndexTable;
  EXPECT_EQ(TakeViewIndex(table), 0);
  EXPECT_EQ(TakeViewIndex(table), 1);
  EXPECT_EQ(TakeViewIndex(table), 2);
  // Freeing index 1 leaves a gap between 0 and 2. The next request fills it, and only the one
  // after that lengthens the table, to four entries with index 3.
  FreeViewIndex(table, 1);
  FreeViewIndex(table, 7);  // not in the table
  EXPECT_EQ(TakeViewIndex(table), 1);
  EXPECT_EQ(TakeViewIndex(table), 3);
  EXPECT_EQ(table.ArrayCount(), 4);

  // The template takes an index from the table as TakeViewIndex does: 0 to 3 are in use, so it
  // gets 4 and the table grows to five.
  ViewGeometryPtr g = MakeViewGeometryTemplate(&table);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(ViewIndex(*g), 4);
  EXPECT_EQ(g->penSize, 1);
  EXPECT_EQ(g->featurePenSize, 1);
  // Without a table the index is 0 and nothing is taken, so the count stays at five.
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
  // The box must be on a layer to begin with, or the null found after the message would prove
  // nothing.
  ASSERT_NE(ObjectLayer(*box), nullptr);
  document->Message(nullptr, kNotifyModelChanging, kCodeModelRead, 0);
  EXPECT_EQ(ArrayCountOf(document->LayerList()), 0);
  EXPECT_EQ(ObjectLayer(*box), nullptr) << "no object points at a freed layer";
  // A set-up that follows places them on the model's new first layer.
  document->Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  ASSERT_EQ(ArrayCountOf(document->LayerList()), 1);
  EXPECT_EQ(ObjectLayer(*box), PointerAt<LayerListItem>(document->LayerList(), 0));
}

// A window content that keeps what the document delivers to it.
class Listener : public WindowContent {
 public:
  // The sender and the last argument are left out; the comparison lets a whole vector of
  // deliveries be checked at once.
  struct Heard {
    std::int16_t kind;
    std::int16_t code;
    friend bool operator==(const Heard&, const Heard&) = default;
  };
  void Notify(Streamable*, std::int16_t kind, std::int16_t code, std::int16_t) override { heard.push_back({kind, code}); }
  std::vector<Heard> heard;
};

Listener& Listen(EditorDocument& document) {
  auto* listener = new Listener;
  // The array holds WindowContent pointers and ArrayAppend takes the address of an element, so the
  // listener's pointer is first converted and put in a variable of that type.
  WindowContent* content = listener;
  EXPECT_GE(document.windows->ArrayAppend(&content), 0);
  return *listener;
}

// A box far out on x, beyond the extent a new model has.
void AddFarBox(EditorDocument& document) { AddBox(document, 900, 0, 1000, 10); }

TEST(EditorDocumentTest, NotificationsMarkTheDocumentGrowTheExtentAndReachTheWindows) {
  struct Case {
    const char* name;
    std::int16_t kind;
    std::int16_t code;
    bool farBox;  // the model reaches beyond its extent first
    std::int16_t modified;
    std::int16_t delivered;  // the kind the windows hear
    bool grows;
  };
  // Kind 6 marks the document modified and kind 7 does not. Under both, codes 1002 and 1024 test
  // the extent, while 1003 and 1004 leave it alone. An edit that grows the extent reaches the
  // windows as kind 7: 6 with 1002 arrives as 6 when the model still fits, and as 7 once the far
  // box is there. Kinds 1 and 7 keep their number when the extent grows.
  const Case cases[] = {
      {"edit, extent held", 6, 1002, false, 1, 6, false},
      {"edit, extent grown", 6, 1002, true, 1, 7, true},
      {"extent, grown", 6, 1024, true, 1, 7, true},
      {"other edit", 6, 1003, true, 1, 6, false},
      {"state of a window", 7, 1002, true, 0, 7, true},
      {"state, extent code", 7, 1024, true, 0, 7, true},
      {"other state", 7, 1004, true, 0, 7, false},
      {"contents", 3, 1001, false, 1, 3, false},
      {"layer deletion", 4, 1003, false, 1, 4, false},
      {"redraw", 5, 1002, true, 0, 5, false},
      {"read", 1, 1027, true, 0, 1, true},
      {"set up", 1, 1028, true, 0, 1, true},
      {"unknown", 9, 1002, true, 0, 9, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a new document, because a grown extent would remain for the next one.
    test::DocumentPtr document = NewDocument();
    if (c.farBox) AddFarBox(*document);
    // The flag is cleared and the listener added only after the box is in place, so both show the
    // effect of the message alone.
    document->SetModified(0);
    Listener& listener = Listen(*document);
    FixedVector3 before[2];
    document->ModelExtentOf(before[0], before[1]);
    document->Message(nullptr, c.kind, c.code, 0);
    EXPECT_EQ(DocumentModified(*document), c.modified);
    // The comparison asks for exactly one delivery, with its code unchanged even where the kind
    // was changed.
    EXPECT_EQ(listener.heard, (std::vector<Listener::Heard>{{c.delivered, c.code}}));
    FixedVector3 after[2];
    document->ModelExtentOf(after[0], after[1]);
    // Comparing the upper x is enough, since the far box leaves the extent only on that side.
    EXPECT_EQ(after[1].x != before[1].x, c.grows);
    if (c.grows) {
      // The extent ends at the box's edge, with no margin added.
      EXPECT_EQ(after[1].x, F(1000));
    }
  }
}

// A View window's content that logs what the document asks of it.
class RequestLog : public WindowContent, public ViewWindowRequests {
 public:
  void ViewWindowDrawRequest(std::int16_t value, std::int16_t code, ModelObject*) override {
    calls.push_back("draw " + std::to_string(value) + " " + std::to_string(code));
  }
  void ViewWindowRefreshObject(ModelObject*) override { calls.push_back("refresh"); }
  void ViewWindowDrawHandles(ModelObject*, std::int16_t flag) override {
    calls.push_back("handles " + std::to_string(flag));
  }
  std::vector<std::string> calls;
};

TEST(EditorDocumentTest, RequestsForAllViewsReachEveryViewWindowAndNoOtherContent) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*request)(EditorDocument&, ModelObject*);
    const char* call;
    std::int16_t modified;
  };
  // The document adds code 1013 to a draw request itself; the caller gives only the 3. Drawing and
  // redrawing mark the document modified, while handles leave it as it was.
  const Case cases[] = {
      {"draw", [](EditorDocument& d, ModelObject* o) { d.DrawObjectInViews(3, o); }, "draw 3 1013", 1},
      {"redraw", [](EditorDocument& d, ModelObject* o) { d.DocumentViewsChanged(o); }, "refresh", 1},
      {"handles", [](EditorDocument& d, ModelObject* o) { d.ForwardToPlanViews(o, 1); }, "handles 1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DocumentPtr document = NewDocument();
    AddBox(*document, 0, 0, 10, 10);
    document->SetModified(0);
    // The walk content is placed between the two views, so the document must pass over it and
    // still go on to the second.
    RequestLog* views[2] = {new RequestLog, new RequestLog};
    auto* walk = new RequestLog;  // answers the requests, but is no View window
    walk->kind = kKindWalkView;
    // RequestLog has two base classes, so its pointer must be converted to the WindowContent part
    // before its address goes into the array.
    for (WindowContent* content : {static_cast<WindowContent*>(views[0]), static_cast<WindowContent*>(walk),
                                   static_cast<WindowContent*>(views[1])}) {
      if (content != walk) content->kind = kKindViewWindow;
      EXPECT_GE(document->windows->ArrayAppend(&content), 0);
    }
    c.request(*document, document->modelRoot);
    // Comparing with a vector of one call also catches a request that reaches a view twice.
    for (RequestLog* view : views) EXPECT_EQ(view->calls, std::vector<std::string>{c.call});
    EXPECT_TRUE(walk->calls.empty());
    EXPECT_EQ(DocumentModified(*document), c.modified);
  }
}

TEST(EditorDocumentTest, ANewModelGetsItsFirstLayerNamedByThePreferences) {
  test::DocumentPtr document = NewDocument();
  document->preferences->modelDefaults->firstName = "Walls";
  // The request is made for its side effect: it empties the list, so the set-up has to make a
  // first layer again and takes the new name.
  static_cast<void>(document->CreatePane(document.get(), kSharedLayerList));
  document->Message(nullptr, kNotifyModel, kCodeModelSetUp, 0);
  ASSERT_EQ(ArrayCountOf(document->LayerList()), 1);
  EXPECT_STREQ(PointerAt<LayerListItem>(document->LayerList(), 0)->name, "Walls");
}

TEST(EditorDocumentTest, TheExtentHoldsTheModelTheDepthBoxAndThreeHundredUnits) {
  test::DocumentPtr document = NewDocument();
  FixedVector3 min{};
  FixedVector3 max{};
  document->ModelExtentOf(min, max);
  // PDEF's depth box runs from 0 to 96 in every coordinate.
  EXPECT_EQ(min, (FixedVector3{F(-300), F(-300), F(-300)}));
  EXPECT_EQ(max, (FixedVector3{F(300), F(300), F(300)}));
  // Only these two coordinates pass the 300 units, so only they may move: x to 500 and y to -400,
  // with the other four sides staying put.
  document->preferences->modelDefaults->depthTo.x = F(500);
  document->preferences->modelDefaults->depthFrom.y = F(-400);
  // The result tells whether the extent grew: 1 here, and 0 when the same call is repeated.
  EXPECT_EQ(document->GrowModelExtent(document->modelRoot), 1);
  document->ModelExtentOf(min, max);
  EXPECT_EQ(min, (FixedVector3{F(-300), F(-400), F(-300)}));
  EXPECT_EQ(max, (FixedVector3{F(500), F(300), F(300)}));
  EXPECT_EQ(document->GrowModelExtent(document->modelRoot), 0) << "nothing more to hold";

  // Only the root and its children count: an object nested below another
  // changes nothing, however far out it is.
  AddBox(*document, 0, 0, 10, 10);
  ModelObject* box = ChildAt(*document->modelRoot, 0);
  AddFarBox(*document);
  ModelObject* far = ChildAt(*document->modelRoot, 1);
  // The far box is taken out of the root before it goes into the other box, which makes it a
  // grandchild of the root and no longer a child.
  RemoveFromContainer(*document->modelRoot, *far);
  ASSERT_EQ(InsertIntoContainer(*box, *far), 0);
  // Although the object reaches 1000 on x, the upper side must still be at 500 afterwards.
  EXPECT_EQ(document->GrowModelExtent(far), 0);
  document->ModelExtentOf(min, max);
  EXPECT_EQ(max.x, F(500));
  EXPECT_EQ(document->GrowModelExtent(box), 0) << "the root's child holds only itself";
}

TEST(EditorDocumentTest, AScaleTooSmallOrTooBigForTheModelIsRefused) {
  struct Case {
    const char* name;
    double factor;
    double reach;  // the model box's corner, PDEF's depth box included
    std::int16_t result;
  };
  // The scaled reach decides: 500 * 0.001 is 0.5 and falls below one unit, 200 * 100 is 20000 and
  // passes 16383, and 96 * 2 is 192 and fits. A result of 1 means refused, 0 means done.
  const Case cases[] = {
      {"all within one unit", 0.001, 500, 1},
      {"beyond 16383", 100, 200, 1},
      {"doubled", 2.0, 96, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::DocumentPtr document = NewDocument();
    ModelDefaultsPrefs& defaults = *document->preferences->modelDefaults;
    // The model has no objects here, so the depth box alone sets its reach. The lower z is 0 and
    // must stay 0 when scaled.
    defaults.depthFrom = {F(-c.reach), F(-c.reach), 0};
    defaults.depthTo = {F(c.reach), F(c.reach), F(c.reach)};
    // These are copies, while defaults refers to the live record; a refused scale can thus be
    // shown to have left every coordinate alone.
    const FixedVector3 from = defaults.depthFrom;
    const FixedVector3 to = defaults.depthTo;
    EXPECT_EQ(document->ScaleBy(c.factor), c.result);
    if (c.result != 0) {
      EXPECT_EQ(defaults.depthFrom, from);
      EXPECT_EQ(defaults.depthTo, to);
    } else {
      // A scale that is carried out changes the preferences' depth box as well: 96 becomes 192 on
      // each side that is not zero.
      EXPECT_EQ(defaults.depthFrom, (FixedVector3{F(-192), F(-192), 0}));
      EXPECT_EQ(defaults.depthTo, (FixedVector3{F(192), F(192), F(192)}));
    }
  }
}

}  // namespace
}  // namespace qc
