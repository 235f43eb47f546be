// A stand-in walk window for the document tests: two plain panes of its
// own and one palette pane kept by its document, placed the way the real
// walk window places its panes, and a picture of a few bytes.
#pragma once

#include <array>
#include <cstdio>

#include "editing/editor_document.h"
#include "documents/window_content.h"
#include "framework/pane.h"
#include "framework/stream.h"
#include "framework/window.h"

namespace qc {

inline constexpr std::int16_t kPalettePaneKind = 7;

// A walk window of two plain panes: they go into its window when it is
// made, as the real one's navigation pane does; the palette pane it asks the
// document for goes into the Tools window when it is activated.
class PanedWalkWindow : public WindowContent {
 public:
  void Init(Document* frame) override {
    WindowContent::Init(frame);
    for (Pane*& pane : panes) {
      pane = new Pane;
      pane->Init(0);
    }
    std::snprintf(title, sizeof title, "%s", "Walk View");
  }
  void ChangeState(std::int16_t code) override {
    WindowContent::ChangeState(code);
    if (code == kStateActivatedOtherKind && supervisor != nullptr) {
      auto* palettePane = dynamic_cast<Pane*>(supervisor->CreatePane(this, kPalettePaneKind));
      Window* palette = WindowForKind(kKindFloatingPalette);
      if (palettePane != nullptr && palette != nullptr) AddPane(*palette, palettePane);
    }
    if (code != kStateJustMade) return;
    if (Window* window = WindowForKind(kind))
      for (Pane* pane : panes) AddPane(*window, pane);
  }
  Streamable* CreatePane(WindowContent*, std::int16_t paneKind) override {
    if (paneKind != kPalettePaneKind) return nullptr;
    auto* pane = new Pane;
    pane->Init(0);
    return pane;
  }
  // "WALK" and the format; when told to fail, the first half of it and the
  // failure of a writer that stopped there.
  std::int16_t Snapshot(Stream& target, std::int16_t format) override {
    char picture[] = {'W', 'A', 'L', 'K', static_cast<char>(format)};
    if (failPicture) {
      static_cast<void>(target.StreamTransferBytes(picture, sizeof picture / 2));  // failing anyway
      return -1;
    }
    return target.StreamTransferBytes(picture, sizeof picture);
  }
  Window* WindowForKind(std::int16_t windowKind) override {
    if (windowKind == kind && panes[0]->window != nullptr) return panes[0]->window;
    return supervisor != nullptr ? supervisor->WindowForKind(windowKind) : nullptr;
  }

  std::array<Pane*, 2> panes{};  // owned by the window they are in
  static inline bool failPicture = false;
};

inline WindowContent* MakePanedWalkWindow() { return new PanedWalkWindow; }

}  // namespace qc
