// An observer on a model of its own, made and ended the way documents do.
#pragma once

#include <memory>

#include "model/objects/model_object.h"
#include "model/objects/model_root_holder.h"
#include "render/observer.h"

namespace qc::test {

struct ObserverEnder {
  void operator()(Observer* o) const { o->CleanupObserver(); }
};
using ObserverPtr = std::unique_ptr<Observer, ObserverEnder>;

// A model root holder with an observer attached to it. The observer goes
// before the model it refers to.
struct ObservedModel {
  ObservedModel() : holder(std::make_unique<ModelRootHolder>(nullptr)) {
    EXPECT_EQ(holder->InitModelRootHolder(), 0);
    observer.reset(new Observer);
    EXPECT_EQ(observer->InitObserver(holder.get()), 0);
  }
  ModelObject& Root() const { return *holder->Root(); }
  std::uint16_t Serial() const { return holder->SerialNumber(); }

  std::unique_ptr<ModelRootHolder> holder;
  ObserverPtr observer;
};

}  // namespace qc::test
