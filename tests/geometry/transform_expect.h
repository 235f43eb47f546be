// Checks shared by the placement tests.
#pragma once

#include <gtest/gtest.h>

#include "geometry/transform.h"

namespace qc {

// The four triples and the three caches alike.
inline void ExpectSameTransform(const Transform& a, const Transform& b) {
  EXPECT_EQ(a.translation, b.translation);
  EXPECT_EQ(a.rotation, b.rotation);
  EXPECT_EQ(a.shear, b.shear);
  EXPECT_EQ(a.scale, b.scale);
  EXPECT_EQ(a.rotationSines, b.rotationSines);
  EXPECT_EQ(a.rotationCosines, b.rotationCosines);
  EXPECT_EQ(a.reciprocalScale, b.reciprocalScale);
}

}  // namespace qc
