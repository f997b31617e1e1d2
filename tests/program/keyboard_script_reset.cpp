// Every program test starts with no scripted keyboard-box answers: a test that
// scripted answers and ended before its boxes took them (or never cleared the
// record of the prompts answered) would otherwise hand them to whichever test
// runs next, and shuffled orders fail on it.
#include <gtest/gtest.h>

#include "keyin/quillet_test_hook.h"

namespace {

class KeyboardScriptReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { quillet::ClearScript(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new KeyboardScriptReset);
  return true;
}();

}  // namespace
