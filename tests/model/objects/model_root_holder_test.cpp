/*
 * Checks that a holder's root object is made by InitModelRootHolder, not by the constructor, and
 * goes away with the holder. The root comes from the virtual NewRootObject, so a derived holder
 * can supply its own class.
 */
#include "model/objects/model_root_holder.h"

#include <gtest/gtest.h>

#include <new>

#include "model/objects/model_object.h"
#include "w16/mempool.h"

namespace qc {
namespace {

TEST(ModelRootHolderTest, MakesTheRootAndDestroysItWithTheModel) {
  auto* holder = new ModelRootHolder(nullptr);
  ASSERT_EQ(holder->InitModelRootHolder(), 0);
  ModelObject* root = holder->Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->kind, kKindRoot);
  EXPECT_EQ(root->holder, holder);
  EXPECT_EQ(holder->SerialNumber(), 1);

  // Once inserted, the group belongs to the tree under the root, so the test does not destroy it
  // itself.
  ModelObject* group = new ModelObject();
  group->Init(holder);
  MakeGroup(*group);
  EXPECT_EQ(InsertIntoContainer(*root, *group), 0);
  delete holder;  // the sanitizer build sees the whole tree freed
}

TEST(ModelRootHolderTest, ARootThatCannotBeAllocatedIsReported) {
  ModelRootHolder holder(nullptr);
  // Set after the holder is built, so the allocation that fails is one made by
  // InitModelRootHolder.
  w16::HeapFailNthAllocation(1);
  EXPECT_EQ(holder.InitModelRootHolder(), -108);
  w16::HeapResetFailureInjection();
  EXPECT_EQ(holder.Root(), nullptr);
}

// A document's holder makes objects of the document's own class.
class CountingObject : public ModelObject {
 public:
  static int made;
  CountingObject() { ++made; }
};
int CountingObject::made = 0;

class CountingHolder : public ModelRootHolder {
 public:
  CountingHolder() : ModelRootHolder(nullptr) {}
  ModelObject* NewRootObject() override { return new (std::nothrow) CountingObject(); }
};

TEST(ModelRootHolderTest, TheRootIsOfTheHoldersObjectClass) {
  CountingHolder holder;
  // Reset after construction, so the count covers the init call alone.
  CountingObject::made = 0;
  ASSERT_EQ(holder.InitModelRootHolder(), 0);
  EXPECT_EQ(CountingObject::made, 1);
  EXPECT_NE(dynamic_cast<CountingObject*>(holder.Root()), nullptr);
}

}  // namespace
}  // namespace qc
