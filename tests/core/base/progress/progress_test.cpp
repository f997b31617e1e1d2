// The message form of the progress port: each message reaches its call, a
// null port answers 0.
#include "core/base/progress/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes each call as a line of text, so one comparison checks the calls, their arguments and
// their order. It leaves Detail to the base class, whose answer of 0 the first test relies on.
struct RecordingPort : ProgressPort {
  std::vector<std::string> calls;
  int cancel = 0;
  // Building a std::string from a null pointer is undefined, so null is spelled out.
  void Text(const char* utf8) override { calls.push_back(std::string("text ") + (utf8 ? utf8 : "(null)")); }
  void Pos(int32_t done, int32_t total) override {
    calls.push_back("pos " + std::to_string(done) + "/" + std::to_string(total));
  }
  int IsCancel() override {
    calls.push_back("cancel?");
    return cancel;
  }
};

struct DetailPort : RecordingPort {
  intptr_t Detail(uint32_t message, intptr_t wParam, intptr_t lParam) override {
    calls.push_back("detail " + std::to_string(message));
    // The sum shows that both arguments arrived: 3 and 4 give 7.
    return wParam + lParam;
  }
};

TEST(ProgressSend, EachMessageReachesItsCall) {
  RecordingPort port;
  port.cancel = 1;
  EXPECT_EQ(PROGRESS_Send(&port, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>("表データ保存中")), 0);
  EXPECT_EQ(PROGRESS_Send(&port, WM_DOING_SETPOS, 2, 7), 0);
  EXPECT_EQ(PROGRESS_Send(&port, WM_DOING_ISCANCEL, 0, 0), 1);
  EXPECT_EQ(PROGRESS_Send(&port, 0x3FF, 1, 1), 0);
  EXPECT_EQ(PROGRESS_Send(&port, 0x403, 1, 1), 0) << "a port that knows no details answers 0";
  // The last two messages leave no entry here.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"text 表データ保存中", "pos 2/7", "cancel?"}));
}

TEST(ProgressSend, DetailsGoToThePortThatKnowsThem) {
  DetailPort port;
  EXPECT_EQ(PROGRESS_Send(&port, 0x403, 3, 4), 7);
  EXPECT_EQ(PROGRESS_Send(&port, 0x410, 1, 1), 2);
  EXPECT_EQ(PROGRESS_Send(&port, WM_DOING_SETPOS, -1, 0), 0);
  // Codes are logged in decimal, so 0x403 reads 1027. A position still goes to Pos, with its
  // negative value unchanged.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"detail 1027", "detail 1040", "pos -1/0"}));
}

TEST(ProgressSend, ANullPortSendsNothingAndAnswersZero) {
  // The value 2 is no valid text pointer, so the port must be tested before the message is
  // unpacked.
  for (uint32_t message : {WM_DOING_ISCANCEL, WM_DOING_SETTEXT, WM_DOING_SETPOS, 0x403u})
    EXPECT_EQ(PROGRESS_Send(nullptr, message, 1, 2), 0) << message;
}

}  // namespace
