// The shipped sample taken through a whole job in the running program: the
// design rule check run from its dialog (clean), the ground plane voided
// automatically, and the copper written as RS-274X Gerber from its menu;
// gerbv renders each copper file and the picture matches the core's own
// drawing of that level, place by place: the traces, the pads, the vias and
// the plane lit in both, the island and the bare board dark in both. The
// top copper then goes out as DXF from its dialog and ezdxf reads it back.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "dialogs/options/dxfout_dialog.h"
#include "dialogs/tables/column_list_widget.h"
#include "tests/editor/exchange/dxf_out_fixture.h"
#include "tests/program/whole_job_steps.h"

namespace {

using namespace whole_job;

struct Place {
  const char* what;
  FmtXY at;
  bool copper;         // lit on the level
  int drawnReach = 1;  // pixels: the view hatches a plane rather than fill it
};

FmtXY Mid(FmtXY a, FmtXY b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Places of the level where copper is and is not: the pins' pads and the
// vias on both sides, the traces of the level halfway along each segment,
// on the bottom the plane's body, its island and the spot between.
std::vector<Place> PlacesOn(int16_t level) {
  std::vector<Place> out;
  for (const sb::Part& p : sb::kParts)
    for (int k = 0; k < p.pins; ++k) out.push_back({p.name, sb::PinPosition(p, k), true});
  for (const sb::Via& v : sb::kVias) out.push_back({"via", {v.x, v.y}, true});
  for (const sb::Trace& t : sb::kTraces)
    for (int i = 1; i < t.count; ++i)
      if (t.level == level) out.push_back({"trace", Mid(t.points[i - 1], t.points[i]), true});
  const bool plane = level == sb::kPlaneLevel;
  const sb::PlaneBox& o = sb::kPlaneOutline;
  const sb::PlaneBox& i = sb::kPlaneIsland;
  out.push_back({"plane body", {(o.x0 + i.x0) / 2, (o.y0 + o.y1) / 2}, plane, 6});
  out.push_back({"plane's right part", {(i.x1 + o.x1) / 2, o.y1 - 2 * kMm}, plane, 6});
  out.push_back({"island", {(i.x0 + i.x1) / 2, (i.y0 + i.y1) / 2}, false});
  out.push_back({"bare board", {25 * kMm, 28 * kMm}, false});
  out.push_back({"bare corner", {57 * kMm, 37 * kMm}, false});
  return out;
}

// The voided plane passes the check's own hatch verification too: a hatch
// line whose stroke only overlaps the island's rounded edge (y 9.025 mm,
// ending at x 39.888 mm) once stopped the run as leaving the fill.
TEST_F(WholeJob, TheVoidedSampleChecksClean) {
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  CheckClean();
}

TEST_F(WholeJob, TheSampleChecksCleanAndItsVoidedCopperGerberShowsWhatTheEditorDraws) {
  ASSERT_NO_FATAL_FAILURE(CheckClean());
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  ASSERT_NO_FATAL_FAILURE(WriteCopperGerber());
  const struct {
    const char* file;
    int16_t level;
  } copper[] = {{"sample.G01", sb::kTopLevel}, {"sample.G02", sb::kBottomLevel}};
  for (const auto& c : copper) {
    SCOPED_TRACE(c.file);
    std::string said;
    const QImage picture = GerbvPicture(Here() + c.file, &said);
    if (picture.isNull() && said.empty()) GTEST_SKIP() << "gerbv is not installed (tools/setup.sh installs it)";
    ASSERT_FALSE(picture.isNull()) << said;
    EXPECT_EQ(said, "");
    // gerbv rounds the window to whole pixels.
    EXPECT_LE(std::abs(picture.width() - sb::kBoardW / kMm * kPxPerMm), 1);
    EXPECT_LE(std::abs(picture.height() - sb::kBoardH / kMm * kPxPerMm), 1);
    const QImage drawn = DrawnLevel(*editor, c.level);
    for (const Place& p : PlacesOn(c.level)) {
      const QPoint g = GerbvPixel(p.at), v = editor->Pixel(p.at.x, p.at.y);
      if (p.copper) {
        EXPECT_TRUE(AllLit(picture, g, 0)) << p.what << " in the Gerber at " << p.at.x << "," << p.at.y;
        EXPECT_TRUE(Lit(drawn, v, p.drawnReach)) << p.what << " drawn at " << p.at.x << "," << p.at.y;
      } else {
        EXPECT_FALSE(Lit(picture, g, 2)) << p.what << " in the Gerber at " << p.at.x << "," << p.at.y;
        EXPECT_FALSE(Lit(drawn, v, 2)) << p.what << " drawn at " << p.at.x << "," << p.at.y;
      }
    }
  }
}

// DXF of the top copper from its dialog (the first level double-clicked into
// row A): ezdxf audits it clean, the entities lie within its extent, and it
// reads the top traces, the pads and the via lands where the sample has them.
TEST_F(WholeJob, TheTopCopperGoesOutAsDxfThatEzdxfAuditsClean) {
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" DXF OUT Finished! ");
  bool played = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::DxfOutDialog>();
    if (!dlg || played) return;
    player.stop();
    played = true;
    zev::ZevColumnList* levels = dlg->LevelList();
    if (levels->count() > 0) {
      QWidget* vp = levels->viewport();
      const QPoint at = levels->visualItemRect(levels->item(0)).center();
      QTest::mouseClick(vp, Qt::LeftButton, {}, at);
      QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    }
    tolva::test::Click(dlg, zev::kDxfOutOk);
    if (dlg->isVisible()) tolva::test::Click(dlg, zev::kDxfOutClose);
  });
  player.start();
  ASSERT_TRUE(editor->MenuId(40425));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !MsgBoxScript::Shown().empty(); }, 20000));
  ASSERT_TRUE(editor->WaitIdle());
  const std::string dxf = Here() + "sample-A.dxf";
  ASSERT_TRUE(fs::exists(dxf));
  const auto read = dxf_out_test::EzdxfEntities({dxf});
  if (!read) GTEST_SKIP() << "ezdxf is not installed";
  ASSERT_EQ(read->size(), 1u);
  // The top traces segment by segment at their width, each pin's pad and
  // each via's land at their centres.
  auto mm = [](int32_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%f", v / double(kMm));
    return std::string(b);
  };
  std::multiset<std::string> expected;
  for (const sb::Trace& t : sb::kTraces)
    for (int i = 1; i < t.count && t.level == sb::kTopLevel; ++i)
      expected.insert("POLY " + mm(sb::kTraceWidth) + " " + mm(t.points[i - 1].x) + "," + mm(t.points[i - 1].y) + " " +
                      mm(t.points[i].x) + "," + mm(t.points[i].y));
  for (const sb::Part& p : sb::kParts)
    for (int k = 0; k < p.pins; ++k)
      expected.insert("CIRCLE " + mm(sb::PinPosition(p, k).x) + " " + mm(sb::PinPosition(p, k).y) + " 0.800000");
  for (const sb::Via& v : sb::kVias) expected.insert("CIRCLE " + mm(v.x) + " " + mm(v.y) + " 0.450000");
  // The audit's and the extent's complaints would be lines of their own.
  const std::multiset<std::string> got(read->front().begin(), read->front().end());
  EXPECT_EQ(got, expected);
}

// Live marks on the error level.
int Marks() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  int n = 0;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, board_tables::kErrorLevel); page;
       page = dam_NextPage(page, kKindFigLines, 1, board_tables::kErrorLevel)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < FigPageRecordCount(page, sizeof(QNFigRec)); ++i)
      if (!FigIsDeleted(recs[i]) && (recs[i].status & 0x80000u)) ++n;
  }
  DDM_Close(ctx);
  return n;
}

// Planted on the open sample: a trace of the net on a level from a to b, or
// (a == b) a via of the net at a.
struct Planted {
  const char* what;
  int32_t net;
  int16_t level;
  FmtXY a, b;
};

bool Plant(const Planted& f) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  bool added = false;
  if (f.a.x == f.b.x && f.a.y == f.b.y) {
    SigVia via{};
    via.length = kSigViaBytes;
    via.kind = kSigKindVia;
    via.viaNo = board_tables::kViaRow;
    via.physNet = -1;
    via.x = f.a.x, via.y = f.a.y;
    added = DDM_RegistorSigVia(ctx, &via, f.net, sb::NetName(f.net), "", nullptr) != nullptr;
  } else {
    std::vector<char> rec(SigStringBytes(2));
    auto* st = reinterpret_cast<SigStringData*>(rec.data());
    st->length = static_cast<uint16_t>(rec.size());
    st->kind = kSigKindString;
    st->level = f.level;
    st->lineNo = sb::kTraceRow;
    st->physNet = -1;
    st->capacity = st->used = 2;
    const FmtXY pts[2] = {f.a, f.b};
    for (int i = 0; i < 2; ++i) {
      SigPoint* pt = SigStringPoint(rec.data(), i);
      pt->kind = i == 0 ? kSigPointFirst : kSigPointLine;
      pt->x = pts[i].x, pt->y = pts[i].y;
    }
    added = DDM_RegistorSigLine(ctx, rec.data(), f.net, sb::NetName(f.net), "") > 0;
  }
  DDM_Close(ctx);
  return added;
}

// Trace edge 0.03 mm from R1.2's pad (0.8 mm radius); a via's land 0.05 mm
// outside the ground plane's left edge.
const int32_t kNearPad = 3302000 + 80000 + sb::kTraceWidth / 2 + 3000;
const Planted kFaults[] = {
    {"a VCC trace across SIG1's top trace", 2, sb::kTopLevel, {24 * kMm, 37 * kMm}, {24 * kMm, 35 * kMm}},
    {"a GND trace beside R1.2's pad", 1, sb::kTopLevel, {42 * kMm, kNearPad}, {45 * kMm, kNearPad}},
    {"a VCC via by the plane's edge",
     2,
     0,
     {sb::kPlaneOutline.x0 - 50000, 12 * kMm},
     {sb::kPlaneOutline.x0 - 50000, 12 * kMm}},
};

// Each fault planted alone: the check run from its dialog finds it, marks
// it on the error level, and the view draws the marks.
TEST_F(WholeJob, EachPlantedFaultIsFoundAndMarkedOnTheErrorLevel) {
  for (const Planted& f : kFaults) {
    SCOPED_TRACE(f.what);
    editor.reset();
    SetUp();  // the sample afresh
    ASSERT_TRUE(Plant(f));
    editor->Settle();
    ASSERT_EQ(Marks(), 0);
    const QImage before = editor->ViewImage();
    ASSERT_NO_FATAL_FAILURE(RunCheck(false));
    editor->Settle();
    EXPECT_GE(Marks(), 1);
    const QImage marked = editor->ViewImage();
    EXPECT_GT(tolva::program::DifferentPixels(before, marked), 20) << "the marks are drawn";
    EXPECT_EQ(tolva::program::DifferentPixels(marked, editor->DrawnDesign()), 0);
  }
}

}  // namespace
