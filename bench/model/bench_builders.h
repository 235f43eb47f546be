// Builders shared by the model benchmarks.
#pragma once

#include <cstdlib>
#include <limits>
#include <new>

#include "framework/fixed.h"
#include "model/objects/model_object.h"

namespace qc::bench {

// A model length as a Fixed. A length outside the Fixed range has no Fixed
// value (the conversion would be undefined): a fixture that asks for one is
// wrong, and the benchmark stops rather than measure another model.
constexpr Fixed F(double v) {
  const double scaled = v * 65536.0;
  if (!(scaled >= std::numeric_limits<Fixed>::min() && scaled <= std::numeric_limits<Fixed>::max())) std::abort();
  return static_cast<Fixed>(scaled);
}

// A fresh object of no holder, unset until a Make operation.
inline ModelObject* NewObject() {
  auto* object = new ModelObject();
  object->Init(nullptr);
  return object;
}

}  // namespace qc::bench
