// The preference form on arbitrary bytes, as a model file or the defaults
// file holds it: a set read as far as its bytes are sound can be written
// again, and nothing leaks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/drawing.h"
#include "framework/screen_devices.h"
#include "framework/stream.h"
#include "model/records/preference_set.h"
#include "w16test/session.h"

namespace {

// The window layout and the snapshot frame read the screen: one headless
// screen with its device serves every run, put away at the exit.
struct Screen {
  Screen() {
    qc::InitDrawingLayer(w16::HINSTANCE{});
    qc::BuildScreenDevices();
  }
  ~Screen() {
    qc::DestroyScreenDevices();
    qc::ShutdownDrawingLayer();
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  w16::testing::Session session;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1 << 16)) return 0;
  static Screen screen;
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != qc::kStreamOk ||
      in.StreamSetMode(qc::kStreamRead) != qc::kStreamOk || in.StreamSeek(0) != qc::kStreamOk)
    return 0;
  qc::PreferenceSet set;
  if (qc::MakePreferenceSet(set) != 0) return 0;
  static_cast<void>(qc::TransferPreferenceForm(set, in));
  qc::Stream out(qc::kStreamWrite);
  if (qc::TransferPreferenceForm(set, out) != qc::kStreamOk) std::abort();
  return 0;
}
