// The SMD arc taper commands on signal traces through the command thread: a
// SINGLE taper from a picked segment onto a line pad, with the signal mark
// and the string left as it was, and a BOX run onto plane pads with its
// progress text and result box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/taper_arc_panels.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/editor/artwork/smd_taper_fixture.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// Notes every text the message popup of long commands shows while it lives.
class PopupTexts : public QObject {
 public:
  // Installed on the application object, so a popup created later than this watcher is seen too,
  // without knowing its address.
  PopupTexts() { qApp->installEventFilter(this); }
  ~PopupTexts() override { qApp->removeEventFilter(this); }
  const std::vector<std::string>& Seen() const { return seen_; }

 protected:
  // Returns false on each path, so the events still reach their widgets. The label is read
  // whenever an event passes for the popup, not when its text changes.
  bool eventFilter(QObject* o, QEvent*) override {
    if (o->objectName() != "ProgressMsg") return false;
    if (auto* l = o->findChild<QLabel*>("ProgressMsgText")) {
      const std::string t = l->text().toStdString();
      // Blank texts are skipped and a text equal to the last noted one is dropped, so many events
      // under one text give one entry, while A, B, A would give three.
      if (t != " " && !t.empty() && (seen_.empty() || seen_.back() != t)) seen_.push_back(t);
    }
    return false;
  }

 private:
  std::vector<std::string> seen_;
};

constexpr int kMenuSigLine = 215, kMenuSigPlane = 217;
constexpr int kPromptTrace = 52, kPromptBox = 55, kPromptConfirm = 8, kPromptLinePad = 176;
constexpr int32_t kPadRow = 3, kPadAperture = 202;

// Line row 1 (the traces) is 1000 wide; the pads are 1200 across.
struct SmdSigCmd : tolva::test::RouteCmdFixture {
  DataPH* part = nullptr;
  void SetUp() override {
    // The base fixture comes first because the calls below work on its ctx.
    RouteCmdFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    static_cast<PdpClass*>(DAM_GetPageData(PDP_Get_PdpClass()))->nextPartKey = 1;
    SetAperture(kPadAperture, 1200, 1200, 0, 0);
    // Ties the pad's line row to the 1200 wide aperture; the pad line made below in this row gets
    // its width from here.
    tolva::test::SetLineAperture(ctx, kPadRow, kPadAperture);
    // One part at the origin: a line pad of pin 1 at (0, 0), a plane pad of
    // pin 2 (a 1200 square) at (10000, 0).
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    // The shape's key links the pieces: the line pad, the plane pad and the placed symbol are all
    // made with it.
    const int32_t key = dam_Get_key_of_DataPH(shape, 4);
    DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, key, 1);
    // The pad line runs from x = -200 to 200. Its right end is the P from which the single taper
    // test measures the apex.
    PDL_MakeNewQNLine(kFigKindLine, &static_cast<QNFigRec*>(DAM_GetPageData(lines))[lines->cnt++], kPadRow, -1, -1, 1,
                      -200, 0, 200, 0);
    DataPH* plane = PDP_AllocNewDataArea_ShpPln2(1, 0, key, 6);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(plane));
    // The outline head takes record 0 and announces the five points that follow it in records 1 to
    // 5.
    r[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
    r[0].head.pinNo = 2;
    // Four corners plus the first one again, so the outline is closed by its own data.
    const FmtXY c[5] = {{9400, -600}, {10600, -600}, {10600, 600}, {9400, 600}, {9400, -600}};
    for (int i = 0; i < 5; ++i) {
      r[1 + i].pt = PzbPoint{};
      r[1 + i].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
      r[1 + i].pt.lineNo = 1;
      r[1 + i].pt.x = c[i].x, r[1 + i].pt.y = c[i].y;
    }
    // One head and five points; the count is set by hand because the records were written
    // directly.
    plane->cnt = 6;
    part = PDP_AllocNewDataArea_Sym();
    part->cnt = 1;
    auto* s = static_cast<SymbolRec*>(DAM_GetPageData(part));
    *s = SymbolRec{};
    s->shapeKey = key;
    // The part needs a pin record for each pad. Number 2 here is the one stored in the outline
    // head above.
    DataPH* pins = PDP_AllocNewDataArea_Pin(dam_Get_key_of_DataPH(part, 4), 2);
    for (int16_t k = 1; k <= 2; ++k) {
      QNFigRec& p = static_cast<QNFigRec*>(DAM_GetPageData(pins))[pins->cnt++];
      p = QNFigRec{};
      p.kind = kFigKindVia;
      p.pinNo = k;
    }
  }
  void TearDown() override {
    MsgBoxScript::Clear();
    RouteCmdFixture::TearDown();
  }
  // The length is in millimetres but the width in drawing units: 0.1 mm shows up as 10000 units in
  // the apex check, while 1500 is taken as it is.
  void Set(int32_t mode, double lengthMm, int32_t width) { smd_test::SetSmdPanel(main.get(), mode, lengthMm, width); }
  // Gathers copies of the taper lines that are not deleted, so the results stay valid whatever
  // happens to the stored records afterwards.
  static std::vector<QNFigRec> Strokes() {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
      if (!FigIsDeleted(r) && (r.status & kFigAcTaper)) out.push_back(r);
      return true;
    });
    return out;
  }
};

TEST_F(SmdSigCmd, ASingleTaperFromASignalSegmentCarriesTheSignalMark) {
  Set(0, 0.1, 1500);  // wider than the pad side: the side's 1200 is used
  Str({{0, 0}, {20000, 0}});
  // Taken before the command starts and compared after the taper, to show that the picked string
  // keeps its points.
  const route_commit_test::Points before = PointsOf(Live()[0]);
  ui->MenuRaw(kMenuSigLine);
  Wait(DIN_REQ_POINT, kPromptTrace);
  // The pick at x = 3000 is on the trace but well clear of the pad. The pad is asked for next, and
  // after the taper the command returns to the trace prompt for another round.
  ui->Points({{3000, 0}});
  Wait(DIN_REQ_POINT, kPromptLinePad);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPromptTrace);
  const std::vector<QNFigRec> s = Strokes();
  ASSERT_EQ(s.size(), 2u) << "d = 600: one stroke per half";
  for (const QNFigRec& r : s) {
    // Compares the whole status word, so any further bit on a stroke fails the test as well.
    EXPECT_EQ(r.status, kFigAcTaper | kFigAcTaperOnSignal);
    EXPECT_EQ(r.lgNet, route_commit_test::kNet);
  }
  EXPECT_EQ(s[0].u.ends.x1, 200 + 10000) << "half A's apex 0.1 mm beyond P";
  EXPECT_EQ(PointsOf(Live()[0]), before);
  ui->Back();
  Ended();
  EXPECT_EQ(static_cast<SymbolRec*>(DAM_GetPageData(part))->head & kSmdPartMark, 0u) << "taken off on leaving";
}

TEST_F(SmdSigCmd, ABoxRunOntoPlanePadsShowsItsProgressAndCounts) {
  Set(2, 0.1, 1500);
  Str({{10000, 0}, {30000, 0}});
  // The result box is let through unscripted; its text is checked below from the recorded port
  // calls.
  MsgBoxScript::AllowAll();
  ui->MenuRaw(kMenuSigPlane);
  Wait(DIN_REQ_BOX, kPromptBox);
  // Encloses the plane pad, which spans 9400 to 10600 by -600 to 600, and stays clear of the line
  // pad at the origin.
  ui->Box({9000, -1000}, {11000, 1000});
  Wait(DIN_REQ_CLICK, kPromptConfirm);
  // Empties the record just before the confirming click, so the last message box found below comes
  // from this run.
  ui->ClearCalls();
  // Must exist before the click, since the popup is gone again by the time the box prompt returns.
  PopupTexts popup;
  ui->Click(true);
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_EQ(popup.Seen(), std::vector<std::string>{" 　テーパー処理中です　.....（お待ちください ）"})
      << "the plane pads' text in the message popup";
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "ProgressMsg") << "closed";
  const auto boxes = ui->Calls(PortCall::kViewMessageBox);
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("テーパー発生数　　1\nエラー発生数　　　0"), std::string::npos) << boxes.back().text;
  const std::vector<QNFigRec> s = Strokes();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].status, kFigAcTaper | kFigAcTaperOnSignal);
  ui->Back();
  Ended();
}

}  // namespace
