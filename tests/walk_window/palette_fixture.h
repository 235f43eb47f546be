// A window content that palette panes serve in the tests: it records the
// messages and tool characters it receives and answers a rectangle per pane
// kind; and a shown window to put the panes in.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "../framework/window_fixture.h"
#include "documents/window_content.h"

namespace qc::testing {

struct ContentMessage {
  Streamable* sender;
  std::int16_t kind, code, extra;
};

struct ToolCall {
  std::int16_t character;
  std::int32_t mouseFlags;
  std::int16_t use;
};

class RecordingContent : public WindowContent {
 public:
  void Message(Streamable* sender, std::int16_t kind, std::int16_t code, std::int16_t extra) override {
    messages.push_back({sender, kind, code, extra});
  }
  void ToolCommand(std::int16_t character, std::int32_t mouseFlags, std::int16_t use) override {
    tools.push_back({character, mouseFlags, use});
  }
  void PaneRect(ScreenRect* rect, std::int16_t paneKind) override {
    askedKinds.push_back(paneKind);
    if (auto found = rects.find(paneKind); found != rects.end()) *rect = found->second;
  }

  std::vector<ContentMessage> messages;
  std::vector<ToolCall> tools;
  std::vector<std::int16_t> askedKinds;
  std::map<std::int16_t, ScreenRect> rects;
};

using RecordingContentPtr = std::unique_ptr<RecordingContent, ContentEnder>;

inline RecordingContentPtr NewRecordingContent() {
  auto* content = new RecordingContent;
  content->Init(nullptr);
  return RecordingContentPtr(content);
}

// Palette panes shown in a window of the stand-in frame.
class PalettePaneTest : public WindowTest {};

// A pixel as the screen holds it.
inline w16::COLORREF PixelOf(const RGBColor& c) {
  return w16::RGB(static_cast<w16::BYTE>(c.red >> 8), static_cast<w16::BYTE>(c.green >> 8),
                  static_cast<w16::BYTE>(c.blue >> 8));
}

}  // namespace qc::testing
