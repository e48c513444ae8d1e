// The main of every GoogleTest executable: the cases of one process each start from the state
// the process had before its first case (support/fresh_state.h), so a case that relies on what
// another left behind fails whichever order the cases run in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/fresh_state.h"

namespace {

class FreshStateListener : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshStateListener(bool report) : report_(report) {}
  // Once the filter has chosen the cases, before any runs. A process that runs one case once
  // starts from the fresh state as it is: nothing to keep, unless the report compares with it.
  void OnTestIterationStart(const ::testing::UnitTest& unit, int) override {
    if (unit.test_to_run_count() > 1 || GTEST_FLAG_GET(repeat) != 1 || report_) CaptureFreshState();
  }
  // Before the fixture is made: its SetUp starts from the fresh state.
  void OnTestStart(const ::testing::TestInfo&) override { RestoreFreshState(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    if (!report_) return;
    std::string changed;
    for (const std::string& n : FreshStateChanges()) changed += " " + n;
    if (!changed.empty())
      std::fprintf(stderr, "[ FRESH    ] %s.%s left changed:%s\n", info.test_suite_name(), info.name(),
                   changed.c_str());
  }

 private:
  bool report_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const char* report = std::getenv("VKR_FRESH_STATE_REPORT");
  ::testing::UnitTest::GetInstance()->listeners().Append(
      new FreshStateListener(report != nullptr && std::string(report) == "1"));
  return RUN_ALL_TESTS();
}
