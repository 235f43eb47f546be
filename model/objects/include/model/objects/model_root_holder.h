// The record through which a document owns its model, and the render serial
// number against which the walk view's per-frame caches are checked.
#pragma once

#include <cstdint>

#include "framework/streamable.h"

namespace qc {

class ModelDocument;
class ModelObject;

class ModelRootHolder : public Streamable {
 public:
  explicit ModelRootHolder(ModelDocument* document) : document_(document) {}
  // Destroys the root and with it the whole model.
  ~ModelRootHolder() override;
  ModelRootHolder(const ModelRootHolder&) = delete;
  ModelRootHolder& operator=(const ModelRootHolder&) = delete;

  // Makes the root through NewRootObject, initialised with this holder and
  // marked as the model root. Two-phase so that a document's holder can make
  // objects of its own class. 0, or -108 when the root cannot be allocated.
  [[nodiscard]] std::int16_t InitModelRootHolder();

  // A fresh, zero-filled object of the document's object class; null when
  // the pool refuses.
  virtual ModelObject* NewRootObject();

  ModelDocument* Document() const { return document_; }
  ModelObject* Root() const { return root_; }
  std::uint16_t SerialNumber() const { return serialNumber_; }

  // Advances the serial number; it never becomes 0 (after 0xFFFF comes 1), so
  // a cache stamped 0 is never current.
  void NextSerialNumber();

 private:
  ModelDocument* document_;
  ModelObject* root_ = nullptr;
  std::uint16_t serialNumber_ = 1;
};

}  // namespace qc
