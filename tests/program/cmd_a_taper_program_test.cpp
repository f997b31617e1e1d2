// Signal tapers and number updates at a via and at a pin in the running
// program: tapers made and taken off again, by a pick and by a box, and the
// via numbers of the via and of the pin changed, and a pin's defined via in a
// design using them; each from its menu item, answered at the prompts the
// status bar shows. The design holds the change
// and the view shows the design.
#include <gtest/gtest.h>

#include <QImage>

#include "core/base/records/sig_point.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_data.h"
#include "core/nets/sig_via.h"
#include "core/tables/aperture_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/concurrent/member_client_internal.h"
#include "editor/routing/no_update_panels.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_state.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/program/defined_via_board.h"
#include "tests/program/design_run_steps.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/program_harness.h"
#include "tests/program/route_program_board.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using route_program::kNetNo;

constexpr int32_t kMm = 100000;

bool String(DDMContext* ctx, FmtXY a, FmtXY b, int32_t element) {
  tolva::test::StringBuf s(2);
  s.head()->level = 1;
  s.head()->lineNo = 2;  // narrower than the pads
  s.head()->elementNo = element;
  s.Add(kSigPointFirst, a.x, a.y).Add(kSigPointLine, b.x, b.y);
  s.pt(0)->elementNo = element * 10;  // the segment's number, as a routed string carries it
  return DDM_RegistorSigLine(ctx, s.data(), kNetNo, "N", "") > 0;
}

// Net 5 on level 1: a line from (10, 10) to a pin at (20, 10), and a line
// from (40, 10) to a via at (50, 10) (mm).
bool Board(DDMContext* ctx) {
  if (!route_program::RouteTwoLevels(ctx)) return false;
  // Line row 2 a 0.3 mm line.
  TszTblRec* narrow = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  if (!narrow) return false;
  narrow->number = 3, narrow->shape = 0, narrow->outX = narrow->outY = 30000;
  tolva::test::SetLineAperture(ctx, 2, 3);
  NetGrpData* g = DDM_NetGrpCreate(ctx, kNetNo, "N", "", 0);
  if (!g || DDM_PCBInf_AddNetPage(ctx, g) <= 0) return false;
  if (!route_program::Pin(ctx, {20 * kMm, 10 * kMm})) return false;
  if (!String(ctx, {10 * kMm, 10 * kMm}, {20 * kMm, 10 * kMm}, 101)) return false;
  if (!String(ctx, {40 * kMm, 10 * kMm}, {50 * kMm, 10 * kMm}, 102)) return false;
  SigVia v{};
  DDM_MakeFmtSigVia(ctx, redraw_board::kViaRow, -1, 0, 50 * kMm, 10 * kMm, &v);
  v.elementNo = 900;
  if (!DDM_RegistorSigVia(ctx, &v, kNetNo, "N", "", nullptr)) return false;
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{30 * kMm, 10 * kMm});
  return true;
}

// The tapers of the net's live strings.
int Tapers() {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return -1;
  if (NetGrpData* grp = NetGrpFind(ctx, kNetNo))
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
          if (s->kind != kSigKindString || (s->status & kSigStsDeleted)) continue;
          for (int32_t p = 0; p < s->used; ++p) {
            unsigned char two[2 * kSigTaperBytes] = {};
            const int32_t t = DDM_SigTaper_GetTaperData2(ctx, SigStringPoint(s, p), two);
            n += t > 0 ? t : 0;
          }
        }
  DDM_Close(ctx);
  return n;
}

constexpr const char* kBase = "ベースとなるラインを指定して下さい";

// The same board using defined vias.
bool DefinedViaBoard(DDMContext* ctx) { return Board(ctx) && UseDefinedVias(ctx, 2) != 0; }

struct ProgramTaper : ::testing::Test {
  void SetUp() override { Start(Board); }
  void Start(bool (*board)(DDMContext*)) {
    ASSERT_TRUE(MakeWorkFile(board));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->SetInputGrid(kMm));
  }
  void ClickAt(const char* prompt, int32_t x, int32_t y) {
    ASSERT_TRUE(editor->WaitPrompt(prompt)) << prompt << " / " << editor->Prompt();
    last = editor->Pixel(x, y);
    editor->MouseMove(last);
    editor->Click(last);
  }
  void Finish(const char* prompt) {
    ASSERT_TRUE(editor->WaitPrompt(prompt)) << prompt << " / " << editor->Prompt();
    editor->Click(last, true, true);
    ASSERT_TRUE(editor->WaitIdle());
  }
  void ExpectTheCoresDrawing() {
    editor->MouseMove(QPoint(-5, -5));
    editor->Settle();
    EXPECT_EQ(DifferentPixelsBesides(editor->ViewImage(), editor->DrawnDesign(), last), 0);
  }
  std::unique_ptr<Editor> editor;
  QPoint last;
};

TEST_F(ProgramTaper, TapersAtAViaAndAPinThenOneTakenOff) {
  ASSERT_EQ(Tapers(), 0);
  ASSERT_TRUE(editor->MenuId(40376));  // テーパー作成（ＶＩＡ）
  ClickAt(kBase, 45 * kMm, 10 * kMm);
  ClickAt("テーピングの相手となるＶＩＡを指定して下さい", 50 * kMm, 10 * kMm);
  Finish(kBase);
  EXPECT_EQ(Tapers(), 1);
  ExpectTheCoresDrawing();

  ASSERT_TRUE(editor->MenuId(40377));  // テーパー作成（ＰＩＮ）
  ClickAt(kBase, 15 * kMm, 10 * kMm);
  ClickAt("テーピングの相手となるＰＩＮを指定して下さい", 20 * kMm, 10 * kMm);
  Finish(kBase);
  EXPECT_EQ(Tapers(), 2);
  ExpectTheCoresDrawing();

  ASSERT_TRUE(editor->MenuId(40379));  // テーパー削除
  ClickAt("削除するテーパーを指定して下さい", 50 * kMm - kMm / 5, 10 * kMm);
  ClickAt("よろしいですか？[Y|N]", 50 * kMm - kMm / 5, 10 * kMm);
  Finish("削除するテーパーを指定して下さい");
  EXPECT_EQ(Tapers(), 1);
  ExpectTheCoresDrawing();
}

// Arc tapers from the boxes of the via and of the pin, then both taken off
// again by the delete box of the signal menu and of the artwork menu: the
// view shows the design each time and is back to its first image at the end.
TEST_F(ProgramTaper, ArcTapersFromBoxesAreDrawnAndTheDeleteBoxTakesThemOff) {
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);  // the runs' result boxes
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  const QImage first = editor->ViewImage();
  struct BoxRow {
    int menu;
    const char* prompt;
    int32_t x;  // the box's centre on y = 10 mm
  };
  const BoxRow boxes[] = {
      {.menu = 40308, .prompt = "テーパーを発生させるエリアをＢＯＸで指定して下さい", .x = 50},  // ｱｰｸﾃｰﾊﾟｰVIABOX
      {.menu = 40311, .prompt = "テーパーを発生させるエリアをＢＯＸで指定して下さい", .x = 20},  // the pins' box
      {.menu = 40339, .prompt = "ACまたはSMDﾃｰﾊﾟｰを削除するエリアをＢＯＸで指定して下さい", .x = 50},  // ｱｰｸﾃｰﾊﾟｰ削除
      {.menu = 40469, .prompt = "ACまたはSMDﾃｰﾊﾟｰを削除するエリアをＢＯＸで指定して下さい", .x = 20},  // ｱｰｸﾃｰﾊﾟｰ削除
  };
  QImage tapered;
  for (const BoxRow& b : boxes) {
    SCOPED_TRACE(b.menu);
    ASSERT_TRUE(editor->MenuId(b.menu));
    ClickAt(b.prompt, (b.x - 3) * kMm, 7 * kMm);
    ClickAt(b.prompt, (b.x + 3) * kMm, 13 * kMm);
    ClickAt("よろしいですか？[Y|N]", (b.x + 3) * kMm, 13 * kMm);
    Finish(b.prompt);
    ExpectTheCoresDrawing();
    if (b.menu == 40311) tapered = editor->ViewImage();
  }
  EXPECT_GT(DifferentPixelsBesides(tapered, first, last), 0) << "the tapers drawn";
  EXPECT_EQ(DifferentPixelsBesides(editor->ViewImage(), first, last), 0) << "and gone again";
}

// The via box's arc tapers and the signal delete box, step by step: what
// each tells the other members, and how the view is repainted. The box
// locks the string of the segment it found and shows it as a candidate by
// drawing the whole view again; the run registers the two taper pieces and
// tells the string with its taper marks before letting it go; the delete
// box holds the pieces and the string, deletes the pieces on the answer and
// tells the string with its marks cleared. The delete's answer ends in one
// step: the pieces deleted, the string told and let go, one redraw request
// and one whole repaint.
TEST_F(ProgramTaper, ArcTaperBoxAndDeleteBoxReportStepByStep) {
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);  // the run's result box
  TzmcReportRecorder recorder;
  CountingPort port(VPT_DefaultWindow());
  ASSERT_TRUE(port.Ready());
  struct StepRow {
    int menu;
    const char* prompt;
    const char* marked;    // the reports once the box is drawn
    const char* answered;  // and once it is confirmed
    int markedWholes, answeredWholes;  // the whole view repainted
  };
  const StepRow steps[] = {
      {.menu = 40308, .prompt = "テーパーを発生させるエリアをＢＯＸで指定して下さい", .marked = "4:102 3:0/0",
       .answered = "1:0 1:0 3:102/0 5:102 3:0/0", .markedWholes = 1, .answeredWholes = 2},
      {.menu = 40339, .prompt = "ACまたはSMDﾃｰﾊﾟｰを削除するエリアをＢＯＸで指定して下さい", .marked = "4:p 4:p 4:102 3:0/0",
       .answered = "2:p 2:p 3:102/0 5:102 3:0/0", .markedWholes = 1, .answeredWholes = 1},
  };
  // The taper pieces' numbers depend on what the process numbered before:
  // each is written p, and the pieces deleted must be those held.
  std::vector<int32_t> held, deleted;
  auto joined = [&] {
    std::string out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      const bool piece = r.elementNo != 0 && r.elementNo != 102;
      if (piece) (r.operation == kTzmcDelete ? deleted : held).push_back(r.elementNo);
      out += (out.empty() ? "" : " ") + std::to_string(r.operation) + ":" +
             (piece ? std::string("p") : std::to_string(r.elementNo)) +
             (r.operation == kTzmcUpdate ? "/" + std::to_string(r.levelOrMode) : "");
    }
    return out;
  };
  for (const StepRow& st : steps) {
    SCOPED_TRACE(st.menu);
    ASSERT_TRUE(editor->MenuId(st.menu));
    TZMC_TestTakeReports();
    port.Reset();
    ClickAt(st.prompt, 47 * kMm, 7 * kMm);
    ClickAt(st.prompt, 53 * kMm, 13 * kMm);
    ASSERT_TRUE(editor->WaitPrompt("よろしいですか？[Y|N]"));
    editor->Settle();
    EXPECT_EQ(joined(), st.marked);
    EXPECT_EQ(port.wholes.load(), st.markedWholes);
    port.Reset();
    ClickAt("よろしいですか？[Y|N]", 53 * kMm, 13 * kMm);
    ASSERT_TRUE(editor->WaitPrompt(st.prompt));
    editor->Settle();
    EXPECT_EQ(joined(), st.answered);
    EXPECT_EQ(port.wholes.load(), st.answeredWholes);
    Finish(st.prompt);
    ExpectTheCoresDrawing();
  }
  EXPECT_EQ(Tapers(), 0);
  EXPECT_EQ(held.size(), 2u);
  EXPECT_EQ(deleted, held);
}

// The via numbers of the net's via and of the pin.
std::pair<int32_t, int32_t> ViaNumbers() {
  std::pair<int32_t, int32_t> out{-1, -1};
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ForEachLiveViaOfNet(ctx, kNetNo, [&](SigVia& v, NetGrpData&) { return out.first = v.viaNo, true; });
  ForEachPresentPin(ctx, [&](QNFigRec& pin, void*, int32_t) { return out.second = pin.tableNo, true; });
  DDM_Close(ctx);
  return out;
}

// The via number the part keeps for its pin (what the parts list and a
// saved design show).
int32_t PartPinViaNumber() {
  int32_t out = -1;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ForEachPresentPin(ctx, [&](QNFigRec&, void* page, int32_t index) {
    if (SymPin* pin = DDM_GetSymPinAdr_QnPin(ctx, page, index, DDM_GetSymPinPage_QnPinPage(ctx, page)))
      out = pin->viaNo;
    return true;
  });
  DDM_Close(ctx);
  return out;
}

// The via number of the picked via becomes the panel's number after; the
// defined-via commands refuse a design that does not use defined vias, and
// change nothing.
TEST_F(ProgramTaper, TheViaTakesThePanelsViaNumberAndTheDefinedViaItemsRefuse) {
  auto numbers = ViaNumbers;
  ASSERT_EQ(numbers(), std::make_pair(redraw_board::kViaRow, redraw_board::kViaRow));
  SigNoUpdate_Settings()->via.after = redraw_board::kPinRow;  // as the panel's field holds it
  ASSERT_TRUE(editor->MenuId(40354));  // ＶＩＡ
  ClickAt("ＶＩＡを指定してください", 50 * kMm, 10 * kMm);
  ClickAt("よろしいですか？[Y|N]", 50 * kMm, 10 * kMm);
  Finish("ＶＩＡを指定してください");
  EXPECT_EQ(numbers(), std::make_pair(redraw_board::kPinRow, redraw_board::kViaRow));
  // The via's partial repaint rounds a pixel or two of its hole's edge
  // otherwise than the whole drawing does.
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_LE(DifferentPixelsBesides(editor->ViewImage(), editor->DrawnDesign(), last), 3);

  struct DefViaRow {
    int menu;
  };
  const DefViaRow defVias[] = {{.menu = 40357}, {.menu = 40358}, {.menu = 40359}};  // ＶＩＡ, ＰＩＮ, 図形ＶＩＡ
  for (const DefViaRow& row : defVias) {
    SCOPED_TRACE(row.menu);
    tolva::test::MsgBoxScript::Expect("定義ＶＩＡ未使用モードであるため、実行ができません");
    ASSERT_TRUE(editor->MenuId(row.menu));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return !tolva::test::MsgBoxScript::Shown().empty(); }));
    ASSERT_TRUE(editor->WaitIdle());
    tolva::test::MsgBoxScript::Clear();
    EXPECT_EQ(numbers(), std::make_pair(redraw_board::kPinRow, redraw_board::kViaRow));
  }
}

// What the pin's pick, change and release tell the other members: the
// pin's one lock is released once.
TEST_F(ProgramTaper, APickedPinIsReleasedAsOftenAsItIsLocked) {
  SigNoUpdate_Settings()->via.after = redraw_board::kPinRow;  // as the panel's field holds it
  tolva::test::MsgBoxScript::Clear();
  TzmcReportRecorder recorder;
  ASSERT_TRUE(editor->MenuId(40355));  // ＰＩＮ
  ClickAt("ピンを指定してください", 20 * kMm, 10 * kMm);
  ClickAt("よろしいですか？[Y|N]", 20 * kMm, 10 * kMm);
  Finish("ピンを指定してください");
  // The pick locks the pin (then the members' redraw request), the change
  // sends the pin's update and the part's, the release unlocks it (then the
  // redraw request).
  EXPECT_EQ(ReportRuns(TZMC_TestTakeReports()),
            (std::vector<std::string>{"4@475296", "3@0", "3@475296", "3@675840", "5@475296", "3@0"}));
}

// The picked pin takes the panel's via number, and its part keeps the same
// number for it; no message, and the view shows the design.
TEST_F(ProgramTaper, ThePinTakesThePanelsViaNumberWithItsPart) {
  ASSERT_EQ(ViaNumbers(), std::make_pair(redraw_board::kViaRow, redraw_board::kViaRow));
  ASSERT_EQ(PartPinViaNumber(), redraw_board::kViaRow);
  SigNoUpdate_Settings()->via.after = redraw_board::kPinRow;  // as the panel's field holds it
  tolva::test::MsgBoxScript::Clear();
  ASSERT_TRUE(editor->MenuId(40355));  // ＰＩＮ
  ClickAt("ピンを指定してください", 20 * kMm, 10 * kMm);
  ClickAt("よろしいですか？[Y|N]", 20 * kMm, 10 * kMm);
  Finish("ピンを指定してください");
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(ViaNumbers(), std::make_pair(redraw_board::kViaRow, redraw_board::kPinRow));
  EXPECT_EQ(PartPinViaNumber(), redraw_board::kPinRow);
  ExpectTheCoresDrawing();
}

struct ProgramDefViaTaper : ProgramTaper {
  void SetUp() override { Start(DefinedViaBoard); }
};

// In a design using defined vias the picked pin takes a via of the panel's
// defined via, and its part keeps the same number for it.
TEST_F(ProgramDefViaTaper, ThePinTakesThePanelsDefinedViaWithItsPart) {
  ASSERT_EQ(ViaNumbers().second, redraw_board::kViaRow);
  SigNoUpdate_Settings()->defVia.after = 1;  // as the panel's field holds it
  tolva::test::MsgBoxScript::Clear();
  ASSERT_TRUE(editor->MenuId(40358));  // ＰＩＮ of the defined vias
  ClickAt("ピンを指定してください", 20 * kMm, 10 * kMm);
  ClickAt("よろしいですか？[Y|N]", 20 * kMm, 10 * kMm);
  Finish("ピンを指定してください");
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  const int32_t row = ViaNumbers().second;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const QNViaTblRec* via = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), row);
  EXPECT_TRUE(via && TVT_Get_DefViaNo(via) == 1) << row;
  DDM_Close(ctx);
  EXPECT_EQ(PartPinViaNumber(), row);
  ExpectTheCoresDrawing();
}

}  // namespace
