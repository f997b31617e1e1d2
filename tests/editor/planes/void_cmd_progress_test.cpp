#include "editor/planes/void_cmd_progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/tools/doing_model.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

nanoseconds g_now{0};
nanoseconds Now() { return g_now; }

// A box that writes down what reaches it.
struct Box : ProgressPort {
  std::vector<std::string> said;
  int cancel = 0;
  void Text(const char* utf8) override { said.push_back(std::string("text ") + utf8); }
  void Pos(int32_t done, int32_t total) override {
    said.push_back("pos " + std::to_string(done) + "/" + std::to_string(total));
  }
  int IsCancel() override {
    said.push_back("cancel?");
    return cancel;
  }
};

TEST(VoidCmdProgress, PassesTheLatestReportsOnAtMostOnceAFrame) {
  g_now = nanoseconds{1000};
  Box box;
  VoidCmdProgress port(&box, Now);
  ProgressPort* p = port.Port();
  ASSERT_EQ(p, &port);
  p->Text("nets 1/3");  // the first at once
  p->Pos(1, 9);         // within the frame: kept
  p->Text("nets 2/3");
  p->Pos(2, 9);
  EXPECT_EQ(box.said, (std::vector<std::string>{"text nets 1/3"}));
  g_now += zev::kDoingFrame;
  p->Pos(3, 9);  // a frame on: the latest text and position
  EXPECT_EQ(box.said, (std::vector<std::string>{"text nets 1/3", "text nets 2/3", "pos 3/9"}));
  // A text kept within the frame is passed on by a later cancel question,
  // which always reaches the box.
  p->Text("parts");
  box.cancel = 1;
  EXPECT_EQ(p->IsCancel(), 1);
  g_now += zev::kDoingFrame + milliseconds(1);
  EXPECT_EQ(PROGRESS_Send(p, WM_DOING_ISCANCEL, 0, 0), 1);
  EXPECT_EQ(box.said, (std::vector<std::string>{"text nets 1/3", "text nets 2/3", "pos 3/9", "cancel?",
                                                "text parts", "cancel?"}));
}

// The engine asks before it makes a text: one is wanted when none waits to
// be passed on and a frame has gone since the last one was; a position
// passed on in between does not hold the next text back.
TEST(VoidCmdProgress, WantsATextOnlyWhenItWouldBePassedOnWithinAFrame) {
  g_now = nanoseconds{1000};
  Box box;
  VoidCmdProgress port(&box, Now);
  ProgressPort* p = port.Port();
  EXPECT_TRUE(PROGRESS_TextShown(p));
  p->Text("nets 1/3");  // passed on at once
  EXPECT_FALSE(PROGRESS_TextShown(p)) << "within the frame of the last text";
  g_now += zev::kDoingFrame;
  p->Pos(1, 9);  // passes on the position, not a text
  EXPECT_TRUE(PROGRESS_TextShown(p)) << "a frame after the last text";
  p->Text("nets 2/3");  // kept: a position was passed on within this frame
  EXPECT_FALSE(PROGRESS_TextShown(p)) << "a text is kept";
  g_now += zev::kDoingFrame;
  p->Pos(2, 9);
  EXPECT_EQ(box.said, (std::vector<std::string>{"text nets 1/3", "pos 1/9", "text nets 2/3", "pos 2/9"}));
  EXPECT_FALSE(PROGRESS_TextShown(p));
  EXPECT_FALSE(PROGRESS_TextShown(nullptr)) << "no port shows nothing";
}

TEST(VoidCmdProgress, NoBoxGivesNoPort) {
  VoidCmdProgress port(nullptr, Now);
  EXPECT_EQ(port.Port(), nullptr);
}

}  // namespace
