// The single-part commands in the running program on the sample board: the
// move takes the part whose pad is clicked to a clicked point with its trace
// ends and rats, the delete refuses a part on nets and takes a free one away
// when answered yes, the copy puts copies at the clicked distance; the view
// then shows the design as it is.
#include <gtest/gtest.h>

#include <QPushButton>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_lengths.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/tables/system_table.h"
#include "editor/exchange/group_length.h"
#include "editor/exchange/group_length_list_model.h"
#include "editor/exchange/group_length_list_window.h"
#include "editor/parts/part_marked.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;
const sample_board::Part& kR1 = sample_board::kParts[1];
const sample_board::Part& kJ1 = sample_board::kParts[2];
const sample_board::Part& kC1 = sample_board::kParts[3];  // on no net

std::vector<SymbolRec*> Parts() {
  std::vector<SymbolRec*> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
    if (SymbolRec* r = PdpSymRecord(p)) out.push_back(r);
  return out;
}

std::vector<SymbolRec*> LiveParts() {
  std::vector<SymbolRec*> out;
  for (SymbolRec* r : Parts())
    if (!(r->head & kPdpDeleted)) out.push_back(r);
  return out;
}

SymbolRec* LivePartAt(int32_t x, int32_t y) {
  for (SymbolRec* r : LiveParts())
    if (std::abs(r->x - x) <= kMm / 2 && std::abs(r->y - y) <= kMm / 2) return r;
  return nullptr;
}

// A live trace has a point there.
bool StringEndsAt(DDMContext* ctx, int32_t x, int32_t y) {
  bool found = false;
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
    if (code == kPageCodeSigString)
      ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
        for (int k = 0; !(s->status & kSigStsDeleted) && k < s->used; ++k)
          found = found || (SigStringPoint(s, k)->x == x && SigStringPoint(s, k)->y == y);
        return found;
      });
    return found;
  });
  return found;
}

// A live rats ends there.
bool RatsEndsAt(DDMContext* ctx, int32_t x, int32_t y) {
  bool found = false;
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
    for (int32_t i = 0; code == kPageCodeRats && i < SigPageCount(ctx, page); ++i) {
      const auto* r = static_cast<const ::Rats*>(SigFixedSlot(page, kRatsBytes, i));
      found = found || (!(r->status & kSigStsDeleted) && ((r->x1 == x && r->y1 == y) || (r->x2 == x && r->y2 == y)));
    }
    return found;
  });
  return found;
}

struct ProgramPartEdit : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
    ASSERT_EQ(Parts().size(), std::size(sample_board::kParts));
    // Closer in, where a part's lines and pads reach pixels past its outline.
    ASSERT_TRUE(editor->Button(117));
    ASSERT_TRUE(editor->WaitIdle());
  }
  void TearDown() override {
    quillet::ClearScript();
    editor.reset();
  }
  // The prompts of the commands' steps, as the status bar shows them.
  static constexpr const char* kPickToMove = "移動する部品を指定して下さい";
  static constexpr const char* kPickToDelete = "削除する部品を指定して下さい";
  static constexpr const char* kSure = "よろしいですか？[Y|N]";
  static constexpr const char* kPickToCopy = "複写する部品を指定して下さい";
  static constexpr const char* kFromTo = "複写元と複写先を指定して下さい";
  QPoint Pad(const sample_board::Part& part, int k) const {
    const FmtXY pad = sample_board::PinPosition(part, k);
    return editor->Pixel(pad.x, pad.y);
  }
  // The point a click at the pixel gives where the command takes the point
  // on the input grid.
  FmtXY OnGrid(QPoint pixel) const {
    int32_t x = 0, y = 0;
    editor->Design(pixel, &x, &y);
    return GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), x, y);
  }
  void ExpectViewShowsTheDesign() {
    editor->MouseMove(QPoint(-5, -5));
    editor->Settle();
    EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
  }
  std::unique_ptr<Editor> editor;
};

TEST_F(ProgramPartEdit, TheMoveTakesThePartOfTheClickedPadToTheClickedPoint) {
  ASSERT_TRUE(editor->Menu("部品移動(シングル)"));
  ASSERT_TRUE(editor->WaitPrompt(kPickToMove));
  // Beside every part nothing is taken: the pick is asked again.
  editor->Click(editor->Pixel(kJ1.x, kJ1.y + 8 * kMm));
  ASSERT_TRUE(editor->WaitPrompt(kPickToMove));
  // The pick and the destination are taken on the grid: the pad's grid
  // point lies within J1's body.
  const QPoint from = Pad(kJ1, 1);
  SymbolRec* j1 = LivePartAt(kJ1.x, kJ1.y);
  ASSERT_NE(j1, nullptr);
  // The status bar names the part taken while it asks for the destination.
  const std::string moving = "移動部品は[部品名：" +
                             plat::FromSjis(std::string(j1->partName, strnlen(j1->partName, 20))) + " ｱｻｲﾝ：J1]";
  editor->Click(from);
  ASSERT_TRUE(editor->WaitPrompt(moving.c_str())) << editor->Prompt();
  const QPoint to = editor->Pixel(kJ1.x + 7 * kMm, kJ1.y + 5 * kMm);
  editor->MouseMove(to);  // the band follows
  editor->Click(to);
  ASSERT_TRUE(editor->WaitPrompt(kPickToMove));
  const FmtXY a = OnGrid(from), b = OnGrid(to);
  EXPECT_EQ(LivePartAt(kJ1.x, kJ1.y), nullptr) << "nothing stays where J1 was";
  SymbolRec* moved = LivePartAt(kJ1.x + (b.x - a.x), kJ1.y + (b.y - a.y));
  ASSERT_NE(moved, nullptr) << "J1 where the clicks took it";
  EXPECT_STREQ(moved->assignName, "J1");
  EXPECT_EQ(moved->x, kJ1.x + (b.x - a.x));
  EXPECT_EQ(moved->y, kJ1.y + (b.y - a.y));
  EXPECT_EQ(LiveParts().size(), std::size(sample_board::kParts));
  // Its trace end and its rats went along: each of its netted pins is still
  // reached where it now stands.
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  const sample_board::Trace& toJ1 = sample_board::kTraces[2];
  const FmtXY end = toJ1.points[toJ1.count - 1];
  EXPECT_TRUE(StringEndsAt(ctx, end.x + (b.x - a.x), end.y + (b.y - a.y)));
  EXPECT_FALSE(StringEndsAt(ctx, end.x, end.y));
  for (int k = 0; k < kJ1.pins - 1; ++k) {  // the last pin is the trace's
    const FmtXY pin = sample_board::PinPosition(kJ1, k);
    EXPECT_TRUE(RatsEndsAt(ctx, pin.x + (b.x - a.x), pin.y + (b.y - a.y))) << "J1." << k + 1;
    EXPECT_FALSE(RatsEndsAt(ctx, pin.x, pin.y)) << "J1." << k + 1;
  }
  DDM_Close(ctx);
  ExpectViewShowsTheDesign();
}

// The equal-length group list, open beside the view, shows the trace's net
// at its new length once the part at its end has moved.
TEST_F(ProgramPartEdit, TheEqualLengthListFollowsAPartMove) {
  const int32_t net = sample_board::kTraces[2].net;
  int32_t before = 0;
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    ASSERT_NE(ctx, nullptr);
    NetGrpData* g = DDM_GetNetGrpData(ctx, net);
    ASSERT_NE(g, nullptr);
    GroupCellSet(g, {1, 1, 1});
    GroupSettings(ctx)->currentGroup = 1;
    before = DDM_GetNetLength(ctx, net);
    DDM_Close(ctx);
  }
  ASSERT_GT(before, 0);
  QPushButton* listButton = nullptr;
  for (QPushButton* b : editor->MainWindow()->findChildren<QPushButton*>("199"))
    if (b->text() == QStringLiteral("線長")) listButton = b;
  ASSERT_NE(listButton, nullptr);
  listButton->click();
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return GroupLengthList_Model() != nullptr; }));
  GroupLengthListModel* model = GroupLengthList_Model();
  ASSERT_EQ(model->Work().shownRows, 1);
  EXPECT_EQ(model->Work().shown[0].total, before);

  ASSERT_TRUE(editor->Menu("部品移動(シングル)"));
  ASSERT_TRUE(editor->WaitPrompt(kPickToMove));
  SymbolRec* j1 = LivePartAt(kJ1.x, kJ1.y);
  ASSERT_NE(j1, nullptr);
  const std::string moving = "移動部品は[部品名：" +
                             plat::FromSjis(std::string(j1->partName, strnlen(j1->partName, 20))) + " ｱｻｲﾝ：J1]";
  editor->Click(Pad(kJ1, 1));
  ASSERT_TRUE(editor->WaitPrompt(moving.c_str())) << editor->Prompt();
  editor->Click(editor->Pixel(kJ1.x + 7 * kMm, kJ1.y + 5 * kMm));
  ASSERT_TRUE(editor->WaitPrompt(kPickToMove));
  int32_t after = 0;
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    after = DDM_GetNetLength(ctx, net);
    DDM_Close(ctx);
  }
  ASSERT_NE(after, before) << "the trace to J1 was stretched";
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return model->Work().shown[0].total == after; }))
      << "the list shows " << model->Work().shown[0].total << ", the design " << after;
  listButton->click();  // closed again
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return GroupLengthList_Model() == nullptr; }));
}

TEST_F(ProgramPartEdit, TheDeleteRefusesAPartOnNetsAnsweredNoKeepsThePartAndYesTakesItAway) {
  ASSERT_TRUE(editor->Menu("部品削除"));
  ASSERT_TRUE(editor->WaitPrompt(kPickToDelete));
  // R1's pins are on nets: asked and answered yes, the part stays.
  editor->Click(Pad(kR1, 0));
  ASSERT_TRUE(editor->WaitPrompt(kSure));
  tolva::test::MsgBoxScript::Expect("信号線属性");
  editor->Click(Pad(kR1, 0));
  ASSERT_TRUE(editor->WaitPrompt(kPickToDelete));
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(LivePartAt(kR1.x, kR1.y), nullptr);
  editor->Click(Pad(kC1, 1));
  ASSERT_TRUE(editor->WaitPrompt(kSure));
  editor->Click(Pad(kC1, 1), true);  // no
  ASSERT_TRUE(editor->WaitPrompt(kPickToDelete));
  EXPECT_NE(LivePartAt(kC1.x, kC1.y), nullptr);
  editor->Click(Pad(kC1, 1));
  ASSERT_TRUE(editor->WaitPrompt(kSure));
  editor->Click(Pad(kC1, 1));  // yes
  ASSERT_TRUE(editor->WaitPrompt(kPickToDelete));
  EXPECT_EQ(LivePartAt(kC1.x, kC1.y), nullptr);
  EXPECT_EQ(LiveParts().size(), std::size(sample_board::kParts) - 1);
  ExpectViewShowsTheDesign();
}

TEST_F(ProgramPartEdit, TheCopyPutsTheCountedCopiesAtTheClickedDistance) {
  ASSERT_TRUE(editor->Menu("部品複写"));
  ASSERT_TRUE(editor->WaitPrompt(kPickToCopy));
  editor->Click(Pad(kR1, 1));
  ASSERT_TRUE(editor->WaitPrompt(kFromTo));
  const QPoint from = editor->Pixel(kR1.x, kR1.y), to = editor->Pixel(kR1.x, kR1.y - 6 * kMm);
  quillet::ScriptAnswer({{"2"}});
  editor->Click(from);
  editor->MouseMove(to);
  editor->Click(to);
  ASSERT_TRUE(editor->WaitPrompt(kPickToCopy));
  const FmtXY a = OnGrid(from), b = OnGrid(to);
  EXPECT_EQ(LiveParts().size(), std::size(sample_board::kParts) + 2);
  ASSERT_NE(LivePartAt(kR1.x, kR1.y), nullptr) << "the copied part stays where it was";
  for (int k = 1; k <= 2; ++k) {
    SymbolRec* copy = LivePartAt(kR1.x + k * (b.x - a.x), kR1.y + k * (b.y - a.y));
    ASSERT_NE(copy, nullptr) << k;
    EXPECT_STREQ(copy->partName, LivePartAt(kR1.x, kR1.y)->partName);
  }
  ExpectViewShowsTheDesign();
}

}  // namespace
