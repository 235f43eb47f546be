// A harness session with the drawing layer started, on a chosen screen, with
// a resource table of a few cursors.
#pragma once

#include "framework/drawing.h"
#include "w16/resource_table.h"
#include "w16test/session.h"

namespace qc::testing {

inline constexpr w16::HINSTANCE kProgram{0xF800};

// A CUR file's header and one entry, 32 x 32 with the hot spot at (0, 0).
inline constexpr w16::BYTE kCursorFile[22] = {0, 0, 2, 0, 1, 0, 32, 32};

// Tool cursor 10000 and the seven wait frames; the other tool cursors are
// missing.
inline const w16::ResourceEntry kCursorEntries[] = {
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(10000), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(128), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(129), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(130), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(131), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(132), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(133), kCursorFile, sizeof kCursorFile},
    {w16::RT_CURSOR, w16::MAKEINTRESOURCE(134), kCursorFile, sizeof kCursorFile},
};
inline const w16::ResourceTable kCursorTable{kCursorEntries, sizeof kCursorEntries / sizeof kCursorEntries[0]};

class LayerSession {
 public:
  explicit LayerSession(w16::testing::ScreenFormat format = w16::testing::ScreenFormat::Rgb32,
                        bool reportBitBlt = true, const w16::ResourceTable* resources = &kCursorTable)
      : session_(Options(format, reportBitBlt, resources)) {
    InitDrawingLayer(kProgram);
  }
  explicit LayerSession(const w16::testing::SessionOptions& options) : session_(options) { InitDrawingLayer(kProgram); }
  ~LayerSession() { ShutdownDrawingLayer(); }
  LayerSession(const LayerSession&) = delete;
  LayerSession& operator=(const LayerSession&) = delete;

 private:
  static w16::testing::SessionOptions Options(w16::testing::ScreenFormat format, bool reportBitBlt,
                                              const w16::ResourceTable* resources) {
    w16::testing::SessionOptions o;
    o.format = format;
    o.reportBitBlt = reportBitBlt;
    o.resources = resources;
    return o;
  }
  w16::testing::Session session_;
};

}  // namespace qc::testing
