/*
 * Owns the root object of a model, replacing it by destroying the old one first, and keeps a
 * serial number counter.
 */
#include "model/objects/model_root_holder.h"

#include <new>

#include "model/objects/model_object.h"

namespace qc {

ModelRootHolder::~ModelRootHolder() {
  if (root_ != nullptr) root_->Destroy();
}

std::int16_t ModelRootHolder::InitModelRootHolder() {
  serialNumber_ = 1;
  if (root_ != nullptr) {
    root_->Destroy();
    root_ = nullptr;
  }
  ModelObject* root = NewRootObject();
  if (root == nullptr) return kOutOfMemory;
  root->Init(this);
  MakeModelRoot(*root);
  root_ = root;
  return 0;
}

ModelObject* ModelRootHolder::NewRootObject() { return new (std::nothrow) ModelObject(); }

void ModelRootHolder::NextSerialNumber() {
  // A counter that wraps around to zero goes on at 1, so zero is never left in it.
  ++serialNumber_;
  if (serialNumber_ == 0) serialNumber_ = 1;
}

}  // namespace qc
