// The record through which a document owns its model, and the render serial
// number against which the walk view's per-frame caches are checked.
#pragma once

#include <cstdint>

#include "framework/streamable.h"

namespace qc {

class ModelDocument;

class ModelRootHolder : public Streamable {
 public:
  explicit ModelRootHolder(ModelDocument* document) : document_(document) {}

  ModelDocument* Document() const { return document_; }
  std::uint16_t SerialNumber() const { return serialNumber_; }

  // Advances the serial number; it never becomes 0 (after 0xFFFF comes 1), so
  // a cache stamped 0 is never current.
  void NextSerialNumber();

 private:
  ModelDocument* document_;
  std::uint16_t serialNumber_ = 1;
};

}  // namespace qc
