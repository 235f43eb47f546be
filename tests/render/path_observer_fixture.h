// A document's walk observer on an empty model root, made for a test and
// cleaned up after it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "model/objects/model_root_holder.h"
#include "render/path_observer.h"

namespace qc::test {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

struct PathObserverEnder {
  void operator()(PathObserver* o) const { o->CleanupObserver(); }
};

class PathObserverFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(holder_.InitModelRootHolder(), 0);
    observer_.reset(new PathObserver);
    ASSERT_EQ(observer_->InitObserver(&holder_), 0);
  }
  PathObserver& O() { return *observer_; }

  ModelRootHolder holder_{nullptr};

 private:
  std::unique_ptr<PathObserver, PathObserverEnder> observer_;
};

}  // namespace qc::test
