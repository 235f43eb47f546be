// Helper programs started for real: arguments pass verbatim with no shell,
// a missing program is reported, and the time limit holds.
#include <chrono>

#include "print/process.h"
#include "print_test_util.h"

namespace w16::testing {
namespace {

using detail::ProcessOutcome;
using detail::ProcessRequest;

// The default limit of 20 seconds is only there to keep a hung helper from blocking the run.
ProcessOutcome Start(std::vector<std::string> argv, std::chrono::milliseconds limit = std::chrono::seconds(20),
                   bool cMessages = false) {
  return detail::SystemProcessRunner().Run(ProcessRequest{std::move(argv), limit, cMessages});
}

TEST(PrintProcessTest, ArgumentsArriveVerbatimWithoutAShell) {
  // printf repeats its format for each remaining argument, so every argument shows up in its own
  // brackets and an empty one as []. The doubled backslash leaves the \n for printf to interpret.
  ProcessOutcome out = Start({"printf", "[%s]\\n", "a b", "$(id)", "; echo x", "'\"`", "", "*"});
  ASSERT_TRUE(out.finished);
  EXPECT_EQ(out.exitStatus, 0);
  EXPECT_EQ(out.output, "[a b]\n[$(id)]\n[; echo x]\n['\"`]\n[]\n[*]\n");
}

TEST(PrintProcessTest, ExitStatusMissingProgramsAndTheLocale) {
  ProcessOutcome failing = Start({"false"});
  EXPECT_TRUE(failing.started);
  EXPECT_TRUE(failing.finished);
  EXPECT_EQ(failing.exitStatus, 1);
  ProcessOutcome missing = Start({"w16-no-such-program-here"});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.finished);
  EXPECT_FALSE(Start({}).started);
  // The last argument, cMessages, makes the child run with LC_ALL=C, so its messages can be parsed
  // whatever the user's locale.
  EXPECT_EQ(Start({"printenv", "LC_ALL"}, std::chrono::seconds(20), true).output, "C\n");
}

TEST(PrintProcessTest, AProgramPastItsLimitIsStopped) {
  auto start = std::chrono::steady_clock::now();
  // The 10 second bound leaves room for a slow machine, yet is well short of the 30 seconds an
  // unstopped sleep would take.
  ProcessOutcome out = Start({"sleep", "30"}, std::chrono::milliseconds(200));
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(out.started);
  EXPECT_FALSE(out.finished);
  EXPECT_LT(took, std::chrono::seconds(10));
}

}  // namespace
}  // namespace w16::testing
