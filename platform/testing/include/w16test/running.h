// Running modes: driving components directly (Pump, PumpUntil) or driving
// the whole program (RunProgram), and the message log of chosen windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "w16/types.h"

namespace w16::testing {

// Runs GetMessage / TranslateMessage / DispatchMessage until nothing is
// queued, no input is pending, nothing needs painting and the script is
// exhausted. A WM_QUIT it takes is posted again and ends the pump.
void Pump();
// Pumps until `done` answers true (checked before each message and each
// script step); false when the limit of messages was reached first or the
// queue ran dry.
bool PumpUntil(const std::function<bool()>& done, int limit = 100000);

// Calls the program's WinMain with the arguments. When the program waits
// with the script exhausted, or runs beyond the message budget without an
// idle moment, the test fails with a report of the windows and the queue and
// the run is abandoned. Returns WinMain's answer (-1 when abandoned, 1 when
// the program ended itself with TerminateApp).
int RunProgram(const std::vector<std::string>& arguments = {});
void SetMessageBudget(std::uint64_t messages);

// The messages of chosen windows, sent, posted and dispatched, in order.
class MessageLog {
 public:
  enum class Kind { Sent, Posted, Dispatched };
  struct Entry {
    Kind kind;
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int depth;  // procedure-call nesting at the time
  };

  MessageLog();
  ~MessageLog();
  MessageLog(const MessageLog&) = delete;
  MessageLog& operator=(const MessageLog&) = delete;

  // Logs this window's messages under a name used by Lines().
  void Watch(HWND window, const std::string& name);
  // Keeps only these messages (empty: all).
  void Only(std::vector<UINT> messages);
  void Clear();
  const std::vector<Entry>& Entries() const { return entries_; }
  // "name MESSAGE" per entry, posted ones as "name MESSAGE (posted)".
  std::vector<std::string> Lines() const;

 private:
  struct Watched {
    HWND hwnd;
    std::string name;
  };
  std::vector<Watched> watched_;
  std::vector<UINT> only_;
  std::vector<Entry> entries_;
};

// A readable name for a message number ("WM_LBUTTONDOWN", or hex).
std::string MessageName(UINT message);

}  // namespace w16::testing
