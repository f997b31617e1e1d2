// Shared pieces of the value-input tests: a zeroed parameter block, a
// character check that records what it was asked, and request builders.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "keyin/key_ids.h"
#include "keyin/keyboard_box.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace quillet::test {

// Like the core library's check: mode 0 all, 1 codes below 128, 2 refuses
// every double-byte code but "Ω" (0x83B6) and the full-width letters.
inline std::vector<std::pair<int, int>>& CheckCalls() {
  static std::vector<std::pair<int, int>> calls;
  return calls;
}
inline int RecordingCheck(int code, int mode) {
  CheckCalls().push_back({code, mode});
  switch (mode) {
    case 0: return 1;
    case 1: return code < 128;
    case 2: return code < 128 || code == 0x83B6 || (code >= 0x8260 && code <= 0x829A);
    default: return 0;
  }
}

class KeyinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    param_ = std::make_unique<QuilletParam>();
    CheckCalls().clear();
    QuilletInitialize(nullptr, param_.get(), RecordingCheck);
  }
  void TearDown() override {
    ClearScript();
    SetBoxHook(nullptr);
  }

  static BoxRequest Str(char* buf, int max_len, bool show_initial = false, int check_mode = 0) {
    return StringRequest(buf, max_len, show_initial, check_mode);
  }
  static BoxRequest Int(int32_t* v, int32_t lo, int32_t hi, int count = 1) {
    return IntegerRequest(v, lo, hi, count, false);
  }
  static BoxRequest Coord(QuilletPoint* p, int32_t xlo, int32_t xhi, int32_t ylo, int32_t yhi, int count = 1) {
    return CoordRequest(EntryMode::kCoord2, p, xlo, xhi, ylo, yhi, count, false);
  }

  KeyboardBox Box(const BoxRequest& r) { return KeyboardBox(param_.get(), RecordingCheck, r); }

  // Types a UTF-8 line and presses Enter.
  static void Line(KeyboardBox& box, const std::string& utf8) {
    box.TypeText(utf8);
    box.PressKey(kIdEnter);
  }

  std::unique_ptr<QuilletParam> param_;
};

}  // namespace quillet::test
