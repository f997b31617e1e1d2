// The request layer on its own: creation, the stack, answers, items, value
// records and the busy flag's notices in concurrent design.
#include "editor/shell/din_request.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/base/heap/heap.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"
#include "tests/editor/shell/ui_standin.h"

namespace {

using tolva::test::PortCall;
using tolva::test::UiStandIn;

// Gives a test a freshly initialised request layer and ends it afterwards. The stack belongs to
// the layer and not to the fixture, so requests that a test leaves pushed are still there when
// TearDown runs.
class DinRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(DINinitialize(nullptr), 1); }
  void TearDown() override { DINending(); }
  // Runs DIN_WaitAnswer on a helper thread until it is armed.
  void ArmWait() {
    waiter_ = std::thread([] { DIN_WaitAnswer(); });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A test must not answer before the wait is armed: an answer that comes earlier is kept for
    // the next wait, which is a different path from waking a blocked thread. The five-second limit
    // turns a wait that does not arm into a failure.
    while (!DIN_IsWaitArmed()) {
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "the wait never armed";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // A std::thread that is destroyed while joinable ends the program, so a test that armed a wait
  // has to answer it and then join here.
  void JoinWait() {
    if (waiter_.joinable()) waiter_.join();
  }
  std::thread waiter_;
};

// One request type with the properties the layer derives from the type alone.
struct TypeCase {
  int type;
  int itemBytes;    // the buffer made when no record is given
  int maxItems;
  int message;      // posted to the view while it waits
  int cursorKind;
};

// Point requests take 36 bytes for a point, so three points need 108. The value types have a
// buffer too, but their maxItems is 0 because they hold a record and no points.
const TypeCase kTypes[] = {
    {DIN_REQ_NONE, 0, 0, 0, 0},
    {DIN_REQ_POINT, 36, 1, 1031, 0},
    {DIN_REQ_POINT_BASE, 36, 1, 1031, 0},
    {DIN_REQ_POINT_LOCK, 36, 1, 1031, 0},
    {DIN_REQ_TWO_POINTS, 72, 2, 1031, 0},
    {DIN_REQ_FROM_TO, 72, 2, 1031, 0},
    {DIN_REQ_BOX, 72, 2, 1031, 0},
    {DIN_REQ_TWO_POINTS_B, 72, 2, 1031, 0},
    {DIN_REQ_THREE_POINTS, 108, 3, 1031, 0},
    {DIN_REQ_CLICK, 0, 0, 0, 3},
    {DIN_REQ_CLICK_ALT, 0, 0, 0, 0},
    {DIN_REQ_STRING, 76, 0, 1024, 0},
    {DIN_REQ_REAL, 28, 0, 1025, 0},
    {DIN_REQ_INTEGER, 16, 0, 1026, 0},
    {DIN_REQ_ZAHYOU, 20, 0, 1027, 0},
    {DIN_REQ_PART_TABLE, 0, 0, 1030, 0},
    {DIN_REQ_PART_FILE, 0, 0, 1036, 0},
};

TEST_F(DinRequestTest, EveryTypeGetsItsBufferCursorAndMessage) {
  for (const TypeCase& c : kTypes) {
    SCOPED_TRACE(c.type);
    // The null record makes the layer allocate its own default buffer, whose size is compared
    // below. The last argument is 3 so that a bit above the lowest one is set and has to be masked
    // off.
    DinRequest* req = CreateRequest(77, c.type, 5, 13, 6, nullptr, 3);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->funcNo, 77);
    EXPECT_EQ(req->value, 5);
    EXPECT_EQ(req->promptNo, 13);
    EXPECT_EQ(req->value2, 6);
    EXPECT_EQ(req->workCatch, 1) << "only the lowest bit of the flag is kept";
    EXPECT_EQ(req->cursorKind, c.cursorKind);
    EXPECT_EQ(req->items != nullptr, c.itemBytes > 0);
    if (req->items) {
      EXPECT_EQ(MemSize(req->items), static_cast<size_t>(c.itemBytes));
    }
    EXPECT_EQ(DIN_MaxItems(c.type), c.maxItems);
    EXPECT_EQ(DIN_MessageOf(c.type), c.message);
    // The request is pushed only to be closed, which frees it and leaves the stack empty for the
    // next type.
    ASSERT_EQ(DIN_PushRequest(req), 1);
    CloseRequest(req);
  }
}

TEST_F(DinRequestTest, GivenRecordIsKeptAndDefaultStringBufferHasARoomyLimit) {
  IntegerIORec* rec = IntegerIO(7, 1, 9, 1);
  DinRequest* req = CreateRequestNoLock(1, DIN_REQ_INTEGER, 0, 0, 0, rec);
  EXPECT_EQ(req->items, rec);
  EXPECT_EQ(req->workCatch, 0);
  DIN_PushRequest(req);
  // No input has been given, so the answer read is the initial value 7 of the record itself.
  EXPECT_EQ(DIN_GetIntegerAnswer(req), 7);

  DinRequest* str = CreateRequestNoLock(1, DIN_REQ_STRING, 0, 0, 0, nullptr);
  auto* srec = static_cast<StringIORec*>(str->items);
  // 63 bytes of text and the NUL take 64 of the 76 bytes, which leaves 12 for the fields in front
  // of the text.
  EXPECT_EQ(srec->maxLength, 63) << "the text fits the 76-byte buffer with its NUL";
  DIN_PushRequest(str);
}

TEST_F(DinRequestTest, SixtyFifthPushIsRefusedAndTheRequestStaysWithTheCaller) {
  // The function numbers run from 0 to 63, so finding 63 on top afterwards shows that the refused
  // request 99 replaced nothing.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(DIN_PushRequest(CreateRequestNoLock(i, DIN_REQ_CLICK, 0, 0, 0, nullptr)), 1);
  DinRequest* extra = CreateRequestNoLock(99, DIN_REQ_POINT, 0, 0, 0, nullptr);
  EXPECT_EQ(DIN_PushRequest(extra), 0);
  EXPECT_EQ(DIN_StackCount(), 64);
  EXPECT_EQ(DIN_GetFuncNo(DIN_TopRequest()), 63);
  EXPECT_EQ(DIN_PushRequest(nullptr), 0);
  // A refused push leaves ownership with the caller. The items go first because their pointer is
  // read from the request.
  MemFree(nullptr, extra->items, nullptr);
  MemFree(nullptr, extra, nullptr);
  // Here the layer creates the request itself, so the caller has no pointer to free when the full
  // stack refuses it.
  EXPECT_EQ(DIN_PushStepRequest(5, DIN_REQ_POINT, 0, 0, 0, nullptr, 2), nullptr) << "freed, not leaked";
}

TEST_F(DinRequestTest, PushShowsThePromptAndCloseReturnsTheRequestBelow) {
  UiStandIn ui;
  DinRequest* below = DIN_PushStepRequest(2, DIN_REQ_NONE, 0, 1, 0, nullptr, 0);
  DinRequest* top = DIN_PushStepRequest(40, DIN_REQ_POINT, 0, 9, 0, nullptr, 3);
  EXPECT_EQ(top->step, 3);
  EXPECT_EQ(ui.LastStatus(), std::string(DIN_GetMessage(9)));
  // The calls made by the two pushes are dropped, so that a status call found after the close
  // could only come from the close.
  ui.ClearCalls();
  EXPECT_EQ(CloseRequest(top), below);
  EXPECT_TRUE(ui.Calls(PortCall::kStatus).empty()) << "a plain close leaves the status bar alone";
  DIN_PushStepRequest(40, DIN_REQ_POINT, 0, 9, 0, nullptr, 0);
  // With a null request the call still closes the one on top, then shows the prompt of the request
  // that is uncovered, here number 1.
  EXPECT_EQ(DIN_CloseRequestsPrompt(1, nullptr), below);
  EXPECT_EQ(ui.LastStatus(), std::string(DIN_GetMessage(1)));
  EXPECT_EQ(CloseRequest(below), nullptr);
  EXPECT_EQ(CloseRequest(nullptr), nullptr) << "closing on an empty stack";
  DIN_PushStepRequest(40, DIN_REQ_POINT, 0, 9, 0, nullptr, 0);
  DIN_PushStepRequest(40, DIN_REQ_POINT, 0, 9, 0, nullptr, 0);
  // Five closes are asked for with only two requests stacked, so the loop has to end on the empty
  // stack and not on its count.
  EXPECT_EQ(CloseRequestN(DIN_TopRequest(), 5), nullptr) << "stops at the empty stack";
}

// Closing several with a prompt: the caller names the top, and every close
// is of the request then on top; the count is taken in 8 bits.
TEST_F(DinRequestTest, CloseRequestsPromptClosesSeveralFromTheNamedTop) {
  UiStandIn ui;
  // 258 is 0x102, and its low 8 bits are 2, so both rounds close two of the three requests. An
  // untruncated count would take the bottom one as well.
  for (int n : {2, 258}) {
    SCOPED_TRACE(n);
    DinRequest* bottom = DIN_PushStepRequest(1, DIN_REQ_NONE, 0, 1, 0, nullptr, 0);
    DIN_PushStepRequest(2, DIN_REQ_POINT, 0, 9, 0, nullptr, 0);
    DinRequest* top = DIN_PushStepRequest(3, DIN_REQ_POINT, 0, 9, 0, nullptr, 0);
    EXPECT_EQ(DIN_CloseRequestsPrompt(n, top), bottom);
    EXPECT_EQ(DIN_StackCount(), 1);
    EXPECT_EQ(ui.LastStatus(), std::string(DIN_GetMessage(1)));
    // Empties the stack so that the second round starts from the same state as the first.
    EXPECT_EQ(CloseRequest(bottom), nullptr);
  }
}

TEST_F(DinRequestTest, CloseFreesRubberBandItemsAndRequest) {
  DIN_GetMessage(0);  // the prompt cache is filled once and kept
  // The baseline is taken before the record is made, since closing has to free that record along
  // with the request.
  long before = MemTestLiveBlocks();
  StringIORec* record = StringIO("", 4000, 0, 0);
  DinRequest* req = CreateRequestNoLock(40, DIN_REQ_STRING, 0, 0, 0, record);
  // The list is sized for its 200 steps and handed to the request, which owns it from then on.
  auto* list = static_cast<RubberList*>(MemAlloc(nullptr, RubberListBytes(200), "test"));
  list->stepCount = 200;
  req->rubber = list;
  ASSERT_EQ(DIN_PushRequest(req), 1);
  // The request, its string record and the rubber list account for at least three new blocks.
  EXPECT_GE(MemTestLiveBlocks() - before, 3);
  EXPECT_EQ(CloseRequest(req), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), before);
}

// Follows one answer from its delivery to the wake-up: it fills the kind, value and data of the
// top request, clears the waiting flag and disarms the wait.
TEST_F(DinRequestTest, AnswerWritesKindValueDataAndWakesTheWaiter) {
  int data = 0;
  EXPECT_EQ(DIN_Answer(DIN_ANS_MENU, 1, &data), 0) << "dropped on an empty stack";
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_CLICK, 0, 8, 0, nullptr, 0);
  DIN_SetWaiting(req, 1);
  ArmWait();
  EXPECT_EQ(DIN_Answer(DIN_ANS_PANEL, 1730, &data), 1);
  JoinWait();  // woken
  EXPECT_FALSE(DIN_IsWaitArmed());
  EXPECT_EQ(DIN_GetAnswerKind(req), DIN_ANS_PANEL);
  EXPECT_EQ(DIN_GetAnswerValue(req), 1730);
  // Only the address is compared, so the answer has to carry the caller's pointer and not a copy
  // of what it points to.
  EXPECT_EQ(DIN_GetAnswerData(req), &data);
  EXPECT_EQ(DIN_IsWaiting(req), 0);
}

TEST_F(DinRequestTest, AnswerToAWorkingThreadIsKeptForItsNextWait) {
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_CLICK, 0, 8, 0, nullptr, 0);
  DIN_SetBusy(req, 1);
  EXPECT_EQ(DIN_Answer(DIN_ANS_CLICK, 0, nullptr), 1);
  EXPECT_EQ(DIN_GetAnswerKind(req), 0) << "a busy request is not written";
  DIN_SetBusy(req, 0);
  EXPECT_EQ(DIN_GetAnswerKind(req), 0) << "nor when it stops being busy: the wait delivers";
  // This wait runs on the test's own thread. If the click had been lost, nothing would be left to
  // wake it.
  DIN_WaitAnswer();  // returns at once with the kept answer
  EXPECT_EQ(DIN_GetAnswerKind(req), DIN_ANS_CLICK);
}

TEST_F(DinRequestTest, KeptCompletionIsDroppedWhenItsPointsAreGone) {
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_POINT, 0, 10, 0, nullptr, 0);
  // The point exists when the completion arrives, so the completion is accepted; whether it still
  // fits is decided again when the wait begins.
  DIN_AddItem(req, 5, 6, 5, 6, 0, 0, 5, 6, 4);
  EXPECT_EQ(DIN_Answer(DIN_ANS_INPUT, 0, nullptr), 1) << "kept: the thread is not waiting";
  DIN_DropLastItem(req);  // the command reuses its request for the next point
  ArmWait();
  EXPECT_TRUE(DIN_IsWaitArmed()) << "no completion without a point";
  EXPECT_EQ(DIN_Answer(DIN_ANS_INPUT, 0, nullptr), 0) << "a completion without points is refused";
  // Going back needs no points, so this answer is accepted on the same empty request and releases
  // the waiter.
  EXPECT_EQ(DIN_Answer(DIN_ANS_BACK, 0, nullptr), 1);
  JoinWait();
  EXPECT_EQ(DIN_GetAnswerKind(req), DIN_ANS_BACK);
}

TEST_F(DinRequestTest, KeptAnswerForAClosedRequestIsNotGivenToTheNextOne) {
  DIN_PushStepRequest(2, DIN_REQ_NONE, 0, 1, 0, nullptr, 0);
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_CLICK, 0, 8, 0, nullptr, 0);
  // No thread waits yet, so the click is kept on behalf of the request that is on top at this
  // moment.
  DIN_Answer(DIN_ANS_CLICK, 0, nullptr);
  DinRequest* root = CloseRequest(req);
  ArmWait();
  // Still being armed means the kept click was discarded with its request; otherwise the wait
  // would have returned for the root.
  EXPECT_TRUE(DIN_IsWaitArmed());
  DIN_Answer(DIN_ANS_MENU, 520, nullptr);
  JoinWait();
  EXPECT_EQ(DIN_GetAnswerKind(root), DIN_ANS_MENU);
}

TEST_F(DinRequestTest, ItemsFillUpToTheTypesCountAndDropBack) {
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_FROM_TO, 0, 19, 0, nullptr, 0);
  EXPECT_EQ(DIN_DropLastItem(req), 0) << "nothing to drop";
  // The numbers are four coordinate pairs and a kind: the point (1, 2), the snap point (3, 4), the
  // raw point (5, 6), the lock point (7, 8) and snap kind 2. They all differ, so a getter that
  // reads the wrong pair is noticed.
  EXPECT_EQ(DIN_AddItem(req, 1, 2, 3, 4, 5, 6, 7, 8, 2), 1);
  EXPECT_EQ(DIN_AddItem(req, 11, 12, 13, 14, 15, 16, 17, 18, 3), 2);
  // A from-to request holds two points, so the third is refused with 0 and the count stays at 2.
  EXPECT_EQ(DIN_AddItem(req, 21, 22, 23, 24, 25, 26, 27, 28, 1), 0);
  EXPECT_EQ(DIN_GetItemCount(req), 2);
  int x, y;
  // Items are numbered from 1, so number 2 is the one added last.
  DIN_GetItemPoint(req, 2, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(11, 12));
  DIN_GetItemSnapPoint(req, 1, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 4));
  DIN_GetItemRawPoint(req, 1, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(5, 6));
  DIN_GetItemLockPoint(req, 2, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(17, 18));
  EXPECT_EQ(DIN_GetItemSnapKind(req, 2), 3);
  EXPECT_EQ(DIN_DropLastItem(req), 1);
  DIN_GetItemPoint(req, 2, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0)) << "a dropped item is gone";

  DinRequest* click = DIN_PushStepRequest(40, DIN_REQ_CLICK, 0, 8, 0, nullptr, 0);
  EXPECT_EQ(DIN_AddItem(click, 1, 1, 1, 1, 1, 1, 1, 1, 1), 0) << "a click request holds no points";
}

// Without a request the getters for types, numbers and answers give -1, while counts and flags
// give 0. Callers can therefore ask without checking the pointer first.
TEST_F(DinRequestTest, NullRequestAccessorsGiveTheirDefaults) {
  const DinRequest* n = nullptr;
  EXPECT_EQ(DIN_GetType(n), -1);
  EXPECT_EQ(DIN_GetValue(n), -1);
  EXPECT_EQ(DIN_GetAnswerKind(n), -1);
  EXPECT_EQ(DIN_GetAnswerValue(n), -1);
  EXPECT_EQ(DIN_GetFuncNo(n), -1);
  EXPECT_EQ(DIN_GetPromptNo(n), -1);
  EXPECT_EQ(DIN_GetItemCount(n), 0);
  EXPECT_EQ(DIN_IsBusy(n), 0);
  EXPECT_EQ(DIN_IsWaiting(n), 0);
  EXPECT_EQ(DIN_GetCloseReply(n), 0);
  EXPECT_EQ(DIN_SetWaiting(nullptr, 1), 0);
  EXPECT_EQ(DIN_SetCloseReply(nullptr, 1), 0);
  EXPECT_EQ(DIN_SetBasePoint(nullptr, 1, 2), 0);
  EXPECT_EQ(DIN_SetBusy(nullptr, 1), 1);
  EXPECT_EQ(DIN_AddItem(nullptr, 1, 1, 1, 1, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(DIN_GetItemSnapKind(n, 1), 4);
  // Both start at 9, so an accessor that left its outputs untouched would give a sum of 18.
  int x = 9, y = 9;
  DIN_GetBasePoint(n, &x, &y);
  EXPECT_EQ(x + y, 0);
  DinRequest* top = nullptr;
  EXPECT_EQ(DIN_GetTopRequest(&top), 0);
}

TEST_F(DinRequestTest, ValueRecordsHoldTheirValues) {
  FloatIORec* f = FloatIO(2.5, -1.0, 359.999, 1);
  EXPECT_EQ(f->minimum, -1.0);
  EXPECT_EQ(f->maximum, 359.999);
  EXPECT_EQ(f->showInitial, 1);
  DinRequest* real = CreateRequestNoLock(40, DIN_REQ_REAL, 0, 32, 0, f);
  // The value is read before the push, which shows that the accessor works on the request's record
  // and does not need the stack.
  EXPECT_EQ(DIN_GetFloatAnswer(real), 2.5);
  DIN_PushRequest(real);

  ZahyouIORec* z = ZahyouIO(-5, 6, -100, 100, 0);
  DinRequest* pair = CreateRequestNoLock(40, DIN_REQ_ZAHYOU, 0, 10, 0, z);
  int x, y;
  DIN_GetZahyouAnswer(pair, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(-5, 6));
  DIN_PushRequest(pair);
  // The accessor checks the request type first; the coordinate record is not read as if it were an
  // integer record.
  EXPECT_EQ(DIN_GetIntegerAnswer(pair), 0) << "not an integer request";
  EXPECT_STREQ(DIN_GetStringAnswer(nullptr), "");
}

TEST_F(DinRequestTest, StringRecordCutsAtTheLimitButNeverInsideACharacter) {
  std::string sjis = plat::ToSjis("AB表C");  // 'A' 'B' 0x95 0x5C 'C'
  // The source is 5 bytes long, with the two-byte character at bytes 3 and 4. A limit of 3 would
  // keep only its lead byte 0x95, so the cut moves back to "AB"; a limit of 4 keeps the character
  // whole.
  struct Case {
    int max;
    const char* expect;
  } cases[] = {{5, "AB表C"}, {4, "AB表"}, {3, "AB"}, {0, ""}};
  for (const Case& c : cases) {
    StringIORec* rec = StringIO(sjis.c_str(), c.max, 2, 1);
    EXPECT_EQ(rec->maxLength, c.max);
    EXPECT_EQ(rec->checkMode, 2);
    EXPECT_EQ(std::string(StringIOText(rec)), plat::ToSjis(c.expect)) << c.max;
    // The block is sized by the limit and not by the text: with a limit of 3 there is room for 3
    // bytes and the NUL, although only 2 bytes are stored.
    EXPECT_EQ(MemSize(rec), sizeof(StringIORec) + static_cast<size_t>(c.max) + 1);
    MemFree(nullptr, rec, nullptr);
  }
}

// The member client as the request layer sees it.
struct RecordingClient : DinMemberClient {
  struct Update {
    int code, subMode, mode, element, length;
    std::string text;
  };
  int locks = 0, unlocks = 0;
  std::vector<Update> updates;
  // Grants the lock at once, so SetBusy goes through in one try and the counters show one lock for
  // one change to busy.
  int ReqLock2(int ms, int, int) override {
    EXPECT_EQ(ms, 5000);
    ++locks;
    return 0;
  }
  int ReqUnlock2() override {
    ++unlocks;
    return 0;
  }
  int UpdateData(int op, int code, int sub, int mode, int element, int, int, int, int length,
                 const void* payload) override {
    EXPECT_EQ(op, 3);
    // The text is copied into a string, so the stored update does not depend on the sender's
    // buffer. A null payload becomes an empty text.
    updates.push_back({code, sub, mode, element, length, payload ? static_cast<const char*>(payload) : ""});
    return 0;
  }
};

TEST_F(DinRequestTest, BusyInConcurrentDesignLocksAndNotifiesTheOtherMembers) {
  // Whether a notice goes out depends on the answer kind together with the function number. The
  // element of the clear is 1 for the panel and menu answers here and 0 for the others.
  struct Case {
    int kind, funcNo;
    bool notice;  // the wait notice is sent when set
    int element;  // of the clear
  } cases[] = {{DIN_ANS_INPUT, 300, false, 0}, {DIN_ANS_PANEL, 300, true, 1}, {DIN_ANS_BACK, 555, true, 0},
               {DIN_ANS_MENU, 555, false, 1},  {DIN_ANS_INPUT, 727, false, 0}};
  RecordingClient client;
  ENGENV_SetMemberClient(&client);
  ENGENV_SetConcurrentMode(1);
  DinRequest* req = DIN_PushStepRequest(0, DIN_REQ_POINT, 0, 10, 0, nullptr, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.funcNo);
    client.updates.clear();
    // The fields are written directly, which gives SetBusy the wanted combination without a
    // command having to run.
    req->answerKind = c.kind;
    req->funcNo = c.funcNo;
    // The result reflects the flag before the call: 0 here because the request was idle, and 1
    // further down because it was busy.
    EXPECT_EQ(DIN_SetBusy(req, 1), 0);
    ASSERT_EQ(client.updates.size(), c.notice ? 2u : 0u);
    if (c.notice) {
      EXPECT_EQ(client.updates[0].code, 0xF00C0);
      EXPECT_EQ(client.updates[0].subMode, 0);
      EXPECT_EQ(client.updates[0].mode, 2);
      EXPECT_EQ(client.updates[0].length, 256);
      EXPECT_EQ(client.updates[0].text, plat::ToSjis("お待ちください"));
      EXPECT_EQ(client.updates[1].code, 0xF00E0);
      EXPECT_EQ(client.updates[1].subMode, 1);
    }
    client.updates.clear();
    EXPECT_EQ(DIN_SetBusy(req, 0), 1);
    // The clearing pair is sent even where no notice went out before. It uses the same two codes
    // in the same order with the sub-modes swapped, 1 and then 0.
    ASSERT_EQ(client.updates.size(), 2u);
    EXPECT_EQ(client.updates[0].code, 0xF00C0);
    EXPECT_EQ(client.updates[0].subMode, 1);
    EXPECT_EQ(client.updates[0].element, c.element);
    EXPECT_EQ(client.updates[1].code, 0xF00E0);
    EXPECT_EQ(client.updates[1].subMode, 0);
  }
  // Five cases give five lock and unlock pairs, so the lock is taken also for the cases that send
  // no notice.
  EXPECT_EQ(client.locks, 5);
  EXPECT_EQ(client.unlocks, 5);

  ENGENV_SetConcurrentMode(0);
  client.updates.clear();
  DIN_SetBusy(req, 1);
  DIN_SetBusy(req, 0);
  EXPECT_TRUE(client.updates.empty()) << "outside concurrent design nothing is sent";
  EXPECT_EQ(client.locks, 5);
  // The client is a local, so the global pointer to it is cleared before the test returns.
  ENGENV_SetMemberClient(nullptr);
}

// A data lock that another thread holds until the test lets it go; each
// wait is short, so the busy request keeps asking as it does for real.
struct HeldLockClient : DinMemberClient {
  std::mutex m;
  std::condition_variable cv;
  bool held = true;
  std::atomic<int> tries{0};
  int ReqLock2(int, int, int) override {
    ++tries;
    std::unique_lock<std::mutex> g(m);
    // The result is 0 once the lock is free and -2 after 20 ms without it. The predicate is
    // checked under the mutex, so a release between two tries is not missed.
    return cv.wait_for(g, std::chrono::milliseconds(20), [this] { return !held; }) ? 0 : -2;
  }
  int ReqUnlock2() override { return 0; }
  int UpdateData(int, int, int, int, int, int, int, int, int, const void*) override { return 0; }
  void LetGo() {
    {
      std::lock_guard<std::mutex> g(m);
      held = false;
    }
    cv.notify_all();
  }
};

// While the command thread waits for the data lock, the holder of that lock
// (an output run on the UI thread, say) can still read and answer the
// request stack: the wait never keeps the stack's section.
TEST_F(DinRequestTest, WaitingForTheDataLockLeavesTheStackFree) {
  HeldLockClient client;
  ENGENV_SetMemberClient(&client);
  ENGENV_SetConcurrentMode(1);
  // Undoes the global settings on every way out, a failed assertion included. It is declared after
  // the client and therefore runs before the client is destroyed.
  struct Reset {
    ~Reset() {
      ENGENV_SetConcurrentMode(0);
      ENGENV_SetMemberClient(nullptr);
    }
  } reset;
  DinRequest* req = DIN_PushStepRequest(0, DIN_REQ_POINT, 0, 10, 0, nullptr, 0);
  req->answerKind = DIN_ANS_INPUT;
  req->funcNo = 300;
  // SetBusy does not return until the lock is granted, so it needs a thread of its own.
  std::thread command([req] { DIN_SetBusy(req, 1); });
  // A second try proves that the command has already been refused once and is asking again. The
  // loop allows about ten seconds.
  for (int i = 0; i < 1000 && client.tries.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(client.tries.load(), 2) << "the command never asked for the lock";
  // The holder's work, bounded so that a regression fails instead of hanging.
  std::atomic<bool> done{false};
  std::thread holder([&] {
    EXPECT_EQ(DIN_TopRequest(), req);
    // The flag is already set while the lock is still being asked for, so an answer that arrives
    // in this time is kept and not written into the request.
    EXPECT_EQ(DIN_IsBusy(req), 1);
    EXPECT_EQ(DIN_Answer(DIN_ANS_CHAR, 'a', nullptr), 1) << "kept for the busy request";
    done = true;
  });
  for (int i = 0; i < 1000 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(done.load()) << "the stack was kept while the lock was waited for";
  // The lock is released before the joins, because the command thread cannot finish without it.
  client.LetGo();
  holder.join();
  command.join();
  EXPECT_EQ(DIN_SetBusy(req, 0), 1);
}

}  // namespace
