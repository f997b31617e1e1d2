// The shipped sample taken through a whole job in the running program: the
// design rule check run from its dialog (clean), the ground plane voided
// automatically, and the copper written as RS-274X Gerber from its menu;
// gerbv renders each copper file and the picture matches the core's own
// drawing of that level, place by place: the traces, the pads, the vias and
// the plane lit in both, the island and the bare board dark in both. The
// top copper then goes out as DXF from its dialog and ezdxf reads it back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "editor/drc/drc_result_dialog.h"
#include "editor/drc/drc_result_model.h"
#include "tests/program/whole_job_outputs.h"
#include "tests/program/whole_job_steps.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/display_mode.h"
#include "dialogs/options/drc_options_model.h"
#include "dialogs/options/dxfout_dialog.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/column_list_widget.h"
#include "editor/drc/drc_plane_verify.h"
#include "editor/drc/drc_setting.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/editor/exchange/dxf_out_fixture.h"
#include "tests/program/sample_board_editor.h"

namespace {

using namespace whole_job;

// The voided plane passes the check's own hatch verification too: a hatch
// line whose stroke only overlaps the island's rounded edge (y 9.025 mm,
// ending at x 39.888 mm) once stopped the run as leaving the fill.
TEST_F(WholeJob, TheVoidedSampleChecksClean) {
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  CheckClean();
}

// With an arc and a text drawn on the top copper: gerbv shows both where the
// editor draws them, the arc bulging upwards as drawn, every stroke of the
// text lit in both pictures at 0.1 mm steps.
TEST_F(WholeJob, TheSampleChecksCleanAndItsVoidedCopperGerberShowsWhatTheEditorDraws) {
  ASSERT_NO_FATAL_FAILURE(CheckClean());
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  const TextRec text = ArcAndTextOnTheTop();
  ASSERT_EQ(text.count, 4);
  ASSERT_NO_FATAL_FAILURE(WriteCopperGerber());
  ExpectGerbvShowsWhatIsDrawn(*editor, Here() + "sample");

  std::string said;
  const QImage picture = GerbvPicture(base + ".G01", &said);
  if (picture.isNull()) GTEST_SKIP() << said;
  const QImage drawn = DrawnLevel(*editor, sb::kTopLevel);
  const struct {
    const char* what;
    FmtXY at;
    bool copper;
  } arc[] = {{"arc's start", Mm(50, 12), true}, {"arc's top", Mm(53, 15), true},   {"arc's end", Mm(56, 12), true},
             {"arc's centre", Mm(53, 12), false}, {"below the arc", Mm(53, 9), false}};
  for (const auto& p : arc) {
    EXPECT_EQ(Lit(picture, GerbvPixel(p.at), 1), p.copper) << p.what << " in the Gerber";
    EXPECT_EQ(Lit(drawn, editor->Pixel(p.at.x, p.at.y), 1), p.copper) << p.what << " drawn";
  }
  // The text's box, a millimetre round: where gerbv's picture is lit at a
  // point, the editor draws copper within 2 of its pixels, and the reverse.
  int strokes = 0;
  std::vector<std::string> disagree;
  const int32_t step = kMm / kPxPerMm;
  for (int32_t y = text.y - kMm; y <= text.y + text.height + kMm; y += step)
    for (int32_t x = text.x - kMm; x <= text.x + text.width + kMm; x += step) {
      const QPoint g = GerbvPixel({x, y}), v = editor->Pixel(x, y);
      const bool inGerber = AllLit(picture, g, 0), isDrawn = AllLit(drawn, v, 0);
      strokes += inGerber;
      if ((inGerber && !Lit(drawn, v, 2)) || (isDrawn && !Lit(picture, g, 2)))
        disagree.push_back((inGerber ? "gerber " : "drawn ") + std::to_string(x) + "," + std::to_string(y));
    }
  EXPECT_GT(strokes, 20) << "the text's strokes in the Gerber";
  EXPECT_EQ(disagree, std::vector<std::string>{});
}

// The voided plane as the view fills it solid (the stored outline) and as
// the Gerber draws it (the plane line along the outline's inward offset),
// pixel for pixel over the plane's box at gerbv's 10 pixels a millimetre:
// where gerbv's picture is lit, or dark, a pixel round, the view's picture
// at that place is the same a pixel round. Pixels at the edge of copper in
// either picture are left out: the two round the edge each their own way.
TEST_F(WholeJob, TheViewsSolidFillAndTheGerberShowTheVoidedPlaneAlike) {
  ASSERT_NO_FATAL_FAILURE(VoidThePlane());
  ASSERT_NO_FATAL_FAILURE(WriteCopperGerber());
  std::string said;
  const QImage picture = GerbvPicture(Here() + "sample.G02", &said);
  if (picture.isNull() && said.empty()) GTEST_SKIP() << "gerbv is not installed (tools/setup.sh installs it)";
  ASSERT_FALSE(picture.isNull()) << said;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  const int mode = WIN_GetPlaneDispMode(ctx);
  WIN_SetPlaneDispMode(ctx, 1);
  DDM_Close(ctx);
  const QImage drawn = DrawnLevel(*editor, sb::kPlaneLevel);
  ctx = DDM_Open(ENGENV_WorkStore());
  WIN_SetPlaneDispMode(ctx, mode);
  DDM_Close(ctx);
  // The view shows a millimetre over at least as many pixels as gerbv.
  ASSERT_GE(editor->Pixel(10 * kMm, 0).x() - editor->Pixel(0, 0).x(), 10 * kPxPerMm);
  const sb::PlaneBox& o = sb::kPlaneOutline;
  const QPoint a = GerbvPixel({o.x0, o.y1}), b = GerbvPixel({o.x1, o.y0});
  int compared = 0, lit = 0;
  std::vector<std::string> differ;
  for (int gy = a.y(); gy <= b.y(); ++gy)
    for (int gx = a.x(); gx <= b.x(); ++gx) {
      const QPoint g{gx, gy};
      const bool copper = AllLit(picture, g, 1);
      if (!copper && Lit(picture, g, 1)) continue;
      // The pixel's centre in the design.
      const FmtXY at{int32_t((gx + 0.5) * kMm / kPxPerMm), int32_t(sb::kBoardH - (gy + 0.5) * kMm / kPxPerMm)};
      const QPoint v = editor->Pixel(at.x, at.y);
      const bool shown = AllLit(drawn, v, 1);
      if (!shown && Lit(drawn, v, 1)) continue;
      ++compared;
      lit += copper ? 1 : 0;
      if (shown != copper && differ.size() < 10)
        differ.push_back(std::string(copper ? "copper" : "bare") + " in the Gerber at " + std::to_string(at.x) + "," +
                         std::to_string(at.y));
    }
  for (const std::string& d : differ) ADD_FAILURE() << d << " is not so in the view";
  EXPECT_GT(lit, compared / 2);
  EXPECT_GT(compared - lit, 100);
}

// DXF of the top copper from its dialog (the first level double-clicked into
// row A): ezdxf audits it clean, the entities lie within its extent, and it
// reads the top traces, the pads and the via lands where the sample has them.
TEST_F(WholeJob, TheTopCopperGoesOutAsDxfThatEzdxfAuditsClean) {
  const auto read = whole_job_outputs::WriteTopDxf(*editor, Here() + "sample");
  if (!read) GTEST_SKIP() << "ezdxf is not installed";
  EXPECT_EQ(std::multiset<std::string>(read->begin(), read->end()), TopCopperAsDxf());
}

// Live marks on the error level.
std::vector<QNFigRec> MarkRecords() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  std::vector<QNFigRec> marks;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, board_tables::kErrorLevel); page;
       page = dam_NextPage(page, kKindFigLines, 1, board_tables::kErrorLevel)) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0; i < FigPageRecordCount(page, sizeof(QNFigRec)); ++i)
      if (!FigIsDeleted(recs[i]) && (recs[i].status & 0x80000u)) marks.push_back(recs[i]);
  }
  DDM_Close(ctx);
  return marks;
}
int Marks() { return static_cast<int>(MarkRecords().size()); }

// Whether the error level's magenta shows within a pixel of a point.
bool MagentaAt(const QImage& image, QPoint at) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QPoint p = at + QPoint(dx, dy);
      if (image.valid(p) && (image.pixel(p) & 0xFFFFFF) == 0xFF00FF) return true;
    }
  return false;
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

// チェック → 結果表示: every finding with a place double-clicked in the
// list (dialog 255) as a user does; after each, where the view shows the
// middle of the entry's place and whether the list lies over it. The list
// is then closed.
struct Jump {
  DrcResultEntry entry;
  QPoint shown;  // view pixel
  bool inView = false, underTheList = true;
};
std::vector<Jump> JumpToEachFinding(tolva::program::Editor& editor) {
  std::vector<Jump> jumps;
  DrcResultModel model;
  if (model.Open(DrcResult_ReportPath()) != DrcResultStatus::kOk) return jumps;
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (done || !d || d->objectName() != QString::number(kDrcResultTemplate)) return;
    done = true;
    auto* list = d->findChild<QListWidget*>(QString::number(kDrcResultList));
    for (int row = 0; list && row < list->count(); ++row) {
      const DrcResultEntry* e = model.EntryAtRow(row);
      if (!e || e->kind != 1 || e->lineNo == 0) continue;
      const QPoint at = list->visualItemRect(list->item(row)).center();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
      QCoreApplication::processEvents();
      const QWidget* view = editor.View();
      const int32_t* r = e->place;
      Jump j{*e, editor.Pixel(r[0] + (r[2] - r[0]) / 2, r[1] + (r[3] - r[1]) / 2)};
      j.inView = view->rect().contains(j.shown);
      j.underTheList = d->frameGeometry().contains(view->mapToGlobal(j.shown));
      jumps.push_back(j);
    }
    d->findChild<QAbstractButton*>(QString::number(kDrcResultClose))->click();
  });
  poll.start(10);
  EXPECT_TRUE(editor.MenuId(40247));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return done; }));
  EXPECT_TRUE(editor.WaitIdle());
  return jumps;
}

// Each fault planted alone: the check run from its dialog finds it, marks
// it on the error level, and the view draws the marks; the result list
// takes the view to each finding, one of them the planted fault.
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
    // Each mark shows over the copper it marks (a ring on a pad, a line along
    // a trace): the error level is drawn last.
    for (const QNFigRec& m : MarkRecords()) {
      const bool ring = m.kind != kFigKindLine;
      const QPoint at = ring ? editor->Pixel(m.u.ends.x1, m.u.ends.y1)
                             : editor->Pixel((m.u.ends.x1 + m.u.ends.x2) / 2, (m.u.ends.y1 + m.u.ends.y2) / 2);
      EXPECT_TRUE(MagentaAt(marked, at)) << (ring ? "ring" : "line") << " at " << m.u.ends.x1 << "," << m.u.ends.y1;
    }
    EXPECT_EQ(tolva::program::DifferentPixels(marked, editor->DrawnDesign()), 0);
    const std::vector<Jump> jumps = JumpToEachFinding(*editor);
    ASSERT_FALSE(jumps.empty());
    bool atTheFault = false;
    for (const Jump& j : jumps) {
      const int32_t* r = j.entry.place;
      EXPECT_TRUE(j.inView && !j.underTheList)
          << j.entry.text << " shown at (" << j.shown.x() << ", " << j.shown.y() << ")";
      const FmtXY fault = Mid(f.a, f.b);
      atTheFault |= std::min(r[0], r[2]) - kMm <= fault.x && fault.x <= std::max(r[0], r[2]) + kMm &&
                    std::min(r[1], r[3]) - kMm <= fault.y && fault.y <= std::max(r[1], r[3]) + kMm;
    }
    EXPECT_TRUE(atTheFault) << "a finding at the planted fault";
  }
}

}  // namespace
