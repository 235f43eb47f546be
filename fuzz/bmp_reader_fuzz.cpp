// The BMP reader on arbitrary bytes in a memory stream, as a texture's
// picture file: it reads a picture or refuses the file with one alert,
// and leaks nothing either way. Headers may claim any size: the reader
// makes no picture that the bytes cannot make, so none costs much more
// than the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/drawing.h"
#include "framework/stream.h"
#include "settings/bmp_reader.h"
#include "w16/controls.h"
#include "w16test/dialogs.h"
#include "w16test/session.h"

namespace {

// A headless screen with the drawing layer, made afresh now and then so
// that the record of the alerts shown stays small. One answer for the next
// alert is always waiting.
class Screen {
 public:
  std::size_t AlertsShown() const { return w16::testing::ShownMessageBoxes().size(); }
  void Begin() {
    if (session_ == nullptr || ++runs_ % kRunsPerSession == 0) Renew();
    if (!answerWaiting_) w16::testing::AnswerMessageBox(w16::IDOK);
    answerWaiting_ = true;
    before_ = AlertsShown();
  }
  // The alerts of this run.
  std::size_t End() {
    const std::size_t shown = AlertsShown() - before_;
    if (shown > 0) answerWaiting_ = false;
    return shown;
  }

 private:
  static constexpr unsigned kRunsPerSession = 1000;
  void Renew() {
    if (session_ != nullptr) qc::ShutdownDrawingLayer();
    delete session_;
    session_ = new w16::testing::Session();
    qc::InitDrawingLayer(w16::HINSTANCE{});
    answerWaiting_ = false;
  }
  w16::testing::Session* session_ = nullptr;
  unsigned runs_ = 0;
  bool answerWaiting_ = false;
  std::size_t before_ = 0;
};

// Inputs stay small so that each run is quick: what a picture may cost
// grows with its bytes.
constexpr std::size_t kLargestInput = 1 << 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kLargestInput) return 0;
  static Screen screen;
  screen.Begin();
  qc::Stream in(qc::kStreamWrite);
  std::vector<std::uint8_t> bytes(data, data + size);
  if (!bytes.empty() && in.StreamTransferBytes(bytes.data(), static_cast<std::int32_t>(bytes.size())) != 0) return 0;
  if (in.StreamSetMode(qc::kStreamRead) != 0 || in.StreamSeek(0) != 0) return 0;
  qc::BmpReader reader;
  qc::InitBmpReader(reader, &in);
  const std::int16_t result = qc::BmpReaderRead(reader, 8);
  const std::size_t alerts = screen.End();
  // A read succeeds with a picture and no alert, or fails with one alert
  // and no picture.
  if ((result == 0) != (qc::GetReaderImage(reader) != nullptr) || alerts != (result == 0 ? 0 : 1)) std::abort();
  return 0;
}
