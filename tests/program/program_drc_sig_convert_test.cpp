// The "DRC設定" command from the menu on a board wired with figure lines: a
// clean run with net comparison on turns the wiring into signal lines (a
// rounded corner into a fillet corner), the figure VIA into a signal VIA and
// the figure taper into a signal taper, and deletes the routed rats; a corner
// that cannot be converted is named in the report and converts nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "editor/drc/drc_result_model.h"
#include "editor/drc/drc_setting.h"
#include "editor/drc/drc_sig_convert.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/editops/rt_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Coordinates per millimetre: 20 * kMm is 2000000, which the report prints as 20.000.
constexpr int32_t kMm = 100000;
constexpr int32_t kNet = 1;

std::string Read(const std::string& name) {
  std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A part of one pin "1" of net 1 at (x, y).
void AddPart(DDMContext* ctx, int32_t x, int32_t y, const char* assign) {
  // The shape and its one pad are filled in completely before the part is placed, because the part
  // and its pins are both made from this shape. The body reaches 1 mm from the origin on each
  // side.
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  ShapeRec* s = PdpRecords<ShapeRec>(shape);
  const int32_t body[4] = {-100000, -100000, 100000, 100000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(shape->key[3].value, 1);
  // The post-increment takes slot 0 and raises the page's count to 1 in one step; a record beyond
  // the count would be missed by loops that run to cnt.
  QNFigRec& pad = PdpRecords<QNFigRec>(vias)[vias->cnt++];
  pad = QNFigRec{};
  pad.status = kPdpPinPad;
  pad.kind = kFigKindVia;
  pad.tableNo = 1;
  std::strncpy(pad.u.via.name, "1", 13);
  pad.phNet = -1;
  pad.lgNet = kNet;
  pad.pinNo = 1;
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, part, shape, "PART", assign, x, y, 0, kPdpSideFront);
  DataPH* pins = PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
  // The placed pins are records of their own, so the net is set on them as well as on the shape's
  // pad. If no pin page was made, the loop does nothing.
  for (int32_t i = 0; pins && i < pins->cnt; ++i) PdpRecords<QNFigRec>(pins)[i].lgNet = kNet;
}

// Adds one figure line of the net and returns the inserted record, so that callers can finish it
// in place: the arcs get their kind, centre and radius that way, and the last line its taper page.
QNFigRec* Figure(int16_t level, FmtXY a, FmtXY b, uint32_t status = 0) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, kNet, -1, a.x, a.y, b.x, b.y);
  // Added with OR, so the status bits set when the line was made are kept.
  r.status |= status;
  DataPH* page = nullptr;
  return PDL_InsertNewData(level, &r, &page);
}

// Pins of net 1 at (10, 10) and (20, 20) mm, wired on level 1 from the first
// along y = 10 into a 1 mm fillet and up to a VIA at (20, 15), then on level
// 2 up to the second pin, with a taper at that pin; a rats between the pins.
// With 'strayArc' a second fillet starts at the VIA on level 2 and ends
// nowhere.
bool BuildBoard(DDMContext* ctx, bool strayArc) {
  rt_board::Board b{ctx};
  b.Build();
  b.Rule(1).kind = 1;
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, kNet, "N1", "", 0));
  AddPart(ctx, 10 * kMm, 10 * kMm, "U1");
  AddPart(ctx, 20 * kMm, 20 * kMm, "U2");
  Figure(1, {10 * kMm, 10 * kMm}, {19 * kMm, 10 * kMm});
  // Inserted as a straight line, then turned into a counter-clockwise quarter circle. From the
  // centre (19, 11) the start (19, 10) lies 1 mm below and the end (20, 11) 1 mm to the right, so
  // length holds the radius. The two neighbouring lines, if extended, would meet at (20, 10), the
  // corner the clean run must produce.
  QNFigRec* arc = Figure(1, {19 * kMm, 10 * kMm}, {20 * kMm, 11 * kMm}, kDrcSigCornerArc);
  arc->kind = kFigKindArcCcw;
  arc->p.centre = {19 * kMm, 11 * kMm};
  arc->length = 1 * kMm;
  Figure(1, {20 * kMm, 11 * kMm}, {20 * kMm, 15 * kMm});
  if (strayArc) {
    // Its start shares (20, 15) with the VIA and the level 2 line, but no other figure touches its
    // end at (21, 16).
    QNFigRec* stray = Figure(2, {20 * kMm, 15 * kMm}, {21 * kMm, 16 * kMm}, kDrcSigCornerArc);
    stray->kind = kFigKindArcCcw;
    stray->p.centre = {21 * kMm, 15 * kMm};
    stray->length = 1 * kMm;
  }
  b.AddFigureVia(20 * kMm, 15 * kMm, kNet);
  // The status bit marks the line as having a taper, and registering the taper below stores its
  // page in this same record. The taper sits at the line's second end, on the pin at (20, 20).
  QNFigRec* last = Figure(2, {20 * kMm, 15 * kMm}, {20 * kMm, 20 * kMm}, kFigTaperEnd);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 2, 1, 0, 0, kFigTaperStraight, 20 * kMm, 15 * kMm, 20 * kMm, 20 * kMm, 0, 0, 0,
                      rt_board::kLineWidth / 2, 20 * kMm, 20 * kMm, rt_board::kPadWidth / 2, kFigTaperAtSecond, &t);
  if (!DDM_RegistorFigTaper(ctx, &t, 2, &last->taperPage)) return false;
  Rats r{};
  DDM_MakeFmtRats(ctx, 3, 1, 10 * kMm, 10 * kMm, 20 * kMm, 20 * kMm, 0, 0, &r);
  // Zero or less means that the rats was not stored; the board is then given up.
  if (DDM_RegistorRats(ctx, &r, kNet, "N1", "") <= 0) return false;

  DRCParam* p = b.Param();
  p->flags = kDrcRoutingParts | kDrcNetCompare | kDrcCommonLevel;
  // Errors go to level 3, which holds no wiring, and Look() counts figure lines on levels 1 and 2
  // only, so an error marker could not be mistaken for wiring.
  p->commonErrorLevel = p->netCompareErrorLevel = 3;
  p->errorLine = 1;
  p->errorMax = 1000;
  ENV_SetDrcParamDisp(ctx, 0);
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // The command needs a named design, and the name also decides where the report goes: "board"
  // here gives the board.drc that the tests read.
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(env, &design);
  return true;
}

int AnswerOptions(DDMContext*) { return 3; }
// 0 goes on with the run; any scripted 1 would lead back to the options.
int Confirm(plat::Hwnd, const DRCParam*) { return 0; }
int List(plat::Hwnd) { return 1; }
constexpr DrcSettingUi kScripted{&Confirm, &List};

// What the design holds after the run.
struct Held {
  // One entry for each signal string that is not deleted, with its points in order.
  std::vector<std::vector<SigPoint>> strings;
  int vias = 0, tapers = 0, rats = 0, figureLines = 0, figureVias = 0;
};

// Reads the working store through a context of its own and copies the points out, so the result
// stays valid after the context is closed. Deleted records can still lie in their pages with only
// a status bit set, so each count leaves them out.
Held Look() {
  Held h;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted)) {
        std::vector<SigPoint> pts;
        for (int32_t i = 0; i < s->used; ++i) pts.push_back(*SigStringPoint(s, i));
        h.strings.push_back(pts);
        for (const SigPoint& p : pts) h.tapers += p.taperPage != 0;
      }
      // False lets the walk go on to the next string; the clean run relies on both of its strings
      // being collected.
      return false;
    });
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t i = 0, n = DAM_GetCount(ctx->dam, page); i < n; ++i)
      if (auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, i)))
        h.vias += v->kind == kSigKindVia && !(v->status & kSigStsDeleted);
    return false;
  });
  ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t i = 0, n = DAM_GetCount(ctx->dam, page); i < n; ++i)
      if (auto* r = static_cast<Rats*>(SigFixedSlot(page, sizeof(Rats), i)))
        h.rats += r->kind == kSigKindRats && !(r->status & kSigStsDeleted);
    return false;
  });
  // Figure lines are kept in pages by level, so each wiring level is walked separately; a null
  // page starts the walk and a null result ends it.
  for (int16_t level : {1, 2})
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 1, level); p; p = dam_PrevPage(p, kKindFigLines, 1, level))
      for (int32_t i = 0; i < p->cnt; ++i) h.figureLines += !FigIsDeleted(PdpRecords<QNFigRec>(p)[i]);
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) h.figureVias += !FigIsDeleted(PdpRecords<QNFigRec>(p)[i]);
  DDM_Close(ctx);
  return h;
}

struct ProgramDrcSigConvert : testing::Test {
  std::unique_ptr<Editor> editor;
  void SetUp() override {
    DLG_DrcSetTestHook(&AnswerOptions);
    DrcResultModel::ResetForTest();
  }
  void TearDown() override {
    // The program ends first, while the scripted answers are still in place; only then are they
    // taken away.
    editor.reset();
    DLG_DrcSetTestHook(nullptr);
    DrcSetting_SetUi(nullptr);
  }
  // The work file must exist before the program starts, and the command is sent only once startup
  // has settled. Answering No to the boxes keeps the result list closed. A failed ASSERT here
  // leaves only this helper, so the test body still continues with its own checks.
  void Run(bool strayArc) {
    ASSERT_TRUE(MakeWorkFile([strayArc](DDMContext* ctx) { return BuildBoard(ctx, strayArc); }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    editor->Settle();
    DrcSetting_SetUi(&kScripted);
    MsgBoxScript::AllowAll(plat::IDNO);
    ASSERT_TRUE(editor->MenuId(40246));
    ASSERT_TRUE(editor->WaitIdle(60000));
  }
};

TEST_F(ProgramDrcSigConvert, ACleanRunTurnsTheWiringIntoSignalData) {
  Run(false);
  const std::string report = plat::FromSjis(Read("board.drc"));
  EXPECT_NE(report.find("合計     0(    0) 件"), std::string::npos) << report;
  EXPECT_NE(report.find("[信号線化処理終了]"), std::string::npos) << report;

  const Held h = Look();
  // The VIA divides the wiring into two strings, one on each level.
  ASSERT_EQ(h.strings.size(), 2u);
  // The order of the strings is not assumed. The level 1 string is known by its three points:
  // line, arc and line become the start, one corner and the end, so the arc's own ends (19, 10)
  // and (20, 11) disappear. If neither string has three points, the next check fails.
  std::vector<SigPoint> corner = h.strings[0].size() == 3 ? h.strings[0] : h.strings[1];
  ASSERT_EQ(corner.size(), 3u);
  EXPECT_EQ(corner[1].kind, kDrcSigFilletKind);
  EXPECT_EQ(corner[1].value, 1 * kMm);
  EXPECT_EQ(corner[1].x, 20 * kMm);
  EXPECT_EQ(corner[1].y, 10 * kMm);
  EXPECT_EQ(h.vias, 1);
  EXPECT_EQ(h.tapers, 1);
  EXPECT_EQ(h.figureLines, 0);
  EXPECT_EQ(h.figureVias, 0);
  EXPECT_EQ(h.rats, 0) << "the routed rats are gone";
}

TEST_F(ProgramDrcSigConvert, AFilletWithALineAtOneEndOnlyIsReportedAndConvertsNothing) {
  Run(true);
  const std::string report = plat::FromSjis(Read("board.drc"));
  // The total is still zero, so a bad corner is not counted as a check error, yet it alone stops
  // the conversion.
  EXPECT_NE(report.find("合計     0(    0) 件"), std::string::npos) << report;
  EXPECT_NE(report.find("R付けｴﾗｰ( 20.000 15.000, 21.000 16.000 )\r\n"), std::string::npos) << report;
  // The closing bracket matters: this is the heading of the conversion's start, and it does not
  // match the end line that the clean run looks for.
  EXPECT_EQ(report.find("[信号線化処理]"), std::string::npos) << report;
  bool box = false;
  for (const plat::MessageBoxCall& b : MsgBoxScript::Shown())
    box |= b.text == EDT_LoadString(EDS_DRC_SIG_CORNERS);
  EXPECT_TRUE(box);
  const Held h = Look();
  EXPECT_TRUE(h.strings.empty());
  EXPECT_EQ(h.vias, 0);
  // The four figures of the normal wiring, three on level 1 and one on level 2, plus the stray
  // arc: all are left as they were.
  EXPECT_EQ(h.figureLines, 5);
  EXPECT_EQ(h.figureVias, 1);
}

}  // namespace
