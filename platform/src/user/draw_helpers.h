// Small drawing helpers for the layer's own non-client parts, menus and
// scroll bars: fills and lines in system colours, and non-client DCs.
#pragma once

#include <string>

#include "user/user_state.h"
#include "w16/gdi.h"

namespace w16::detail {

void FillSys(HDC dc, const RECT& r, int colourIndex);
// A one-pixel outline just inside r.
void FrameSys(HDC dc, const RECT& r, int colourIndex);
// A raised 3D edge: highlight at the top and left, shadow at the bottom and
// right, `depth` pixels wide.
void RaisedEdge(HDC dc, const RECT& r, int depth);
// A DC whose origin is the window's top-left, clipped to what is visible of
// the whole window; delete it with DeleteScreenDC.
HDC NonClientDC(const Window& w);
// Text without its "&" marks ("&&" stays one "&").
std::string WithoutPrefixes(const std::string& text);
// The width of a text in the system font, "&" marks not counted.
int TextWidth(const std::string& text);
// A filled triangle pointing right, up, left or down inside r.
enum class Arrow { Right, Up, Left, Down };
void DrawArrow(HDC dc, const RECT& r, Arrow direction, int colourIndex);
// A check mark inside r.
void DrawCheck(HDC dc, const RECT& r, int colourIndex);

}  // namespace w16::detail
