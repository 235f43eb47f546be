/*
 * Advances a serial number, moving on to 1 when it reaches 0.
 */
#include "model/model_root_holder.h"

namespace qc {

void ModelRootHolder::NextSerialNumber() {
  ++serialNumber_;
  if (serialNumber_ == 0) serialNumber_ = 1;
}

}  // namespace qc
