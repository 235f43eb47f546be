// Builders shared by the model benchmarks.
#pragma once

#include <new>

#include "framework/fixed.h"
#include "model/model_object.h"

namespace qc::bench {

constexpr Fixed F(double v) { return static_cast<Fixed>(v * 65536.0); }

// A fresh object of no holder, unset until a Make operation.
inline ModelObject* NewObject() {
  auto* object = new ModelObject();
  object->Init(nullptr);
  return object;
}

}  // namespace qc::bench
