// Documents begin undo groups as they open and close; the program ends the
// undo list with its application objects, the tests at their end.
#include <gtest/gtest.h>

#include "model/undo/undo_group.h"

namespace qc {
namespace {

class UndoListEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { ReleaseUndoList(); }
};

const ::testing::Environment* const kUndoListEnvironment =
    ::testing::AddGlobalTestEnvironment(new UndoListEnvironment);

}  // namespace
}  // namespace qc
