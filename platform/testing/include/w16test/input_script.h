// Scripted input for tests: every call appends one step to the headless
// script. A step runs when the program (or Pump) finds nothing queued, and
// delivers its event through the layer's real input path, stamped with the
// fake clock. While the program keeps the queue busy without waiting (a
// tracking loop, or one that only asks whether input has arrived), input and
// clock steps still arrive one at a time, every hundred messages or asks;
// WhenIdle and QuitRequest wait for an idle moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::testing {

enum class Button { Left = 0, Right = 1, Middle = 2 };

// Screen coordinates, or a window's client coordinates (converted when the
// step runs, so the window may move meanwhile).
void MoveTo(int x, int y);
void MoveTo(HWND window, int x, int y);
void Press(Button button = Button::Left);
void Release(Button button = Button::Left);
void Click(Button button = Button::Left);
void DoubleClick(Button button = Button::Left);
// Moves to the first point, presses, moves through the others and releases.
void Drag(const std::vector<POINT>& path, Button button = Button::Left);
void Drag(HWND window, const std::vector<POINT>& clientPath, Button button = Button::Left);

// A key press; `chars` are the characters that come with it (program code page).
void KeyDown(WORD vk, const std::string& chars = {});
void KeyUp(WORD vk);
// Each character as the US layout types it (Shift around capitals and
// shifted punctuation); bytes without a key arrive with virtual key 0.
void Type(const std::string& text);
// "Ctrl+Shift+S", "Alt+F4", "F1", "Ctrl+Enter": modifiers down, the key
// pressed and released, modifiers up.
void Chord(const std::string& chord);

// The program as a whole.
void Deactivate();
void Activate();
// The desktop's session end (WM_QUERYENDSESSION, WM_ENDSESSION, WM_QUIT).
void QuitRequest();
// The same request while the program keeps the queue busy, as it comes on a
// real display, with the host's input.
void QuitRequestWhileBusy();
// The session ending with no question, as when the process is told to end
// (SIGTERM, SIGINT, SIGHUP) or its display is gone: like an input step, it
// also reaches a program that keeps the queue busy.
void EndSession();
// The host window's close button: WM_SYSCOMMAND SC_CLOSE to the top-most
// visible document frame (an unowned window with caption and sizing border),
// a beep when that frame is disabled.
void CloseRequest();
// The screen resized: windows keep their places, everything is painted again.
void Resize(int width, int height);
// Files dropped on the host window with the pointer at (x, y) (screen):
// WM_DROPFILES to the window that accepts them there.
void DropFiles(const std::vector<std::string>& paths, int x, int y);
// WM_WININICHANGE with the section to every top-level window (the layer
// never sends it by itself).
void SendWinIniChange(const std::string& section);

// A clock step: moves the fake clock when its turn comes.
void Wait(DWORD ms);
// Every later event first advances the clock by `ms` (0: off).
void SetStepAdvance(DWORD ms);
// Moves the fake clock now.
void Advance(DWORD ms);

// A test callback run as a script step: it may inspect the state, script
// more input or end the run (QuitRequest).
void WhenIdle(std::function<void()> fn);

// A test callback run every time the program asks whether input has arrived
// (GetQueueStatus), for the whole run: it may read the screen of a loop that
// draws until a key stops it, and script the key. An empty function: off.
void WhenQueueAsked(std::function<void()> fn);

}  // namespace w16::testing
