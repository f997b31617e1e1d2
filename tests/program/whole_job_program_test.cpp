// The shipped sample taken through a whole job in the running program: the
// design rule check run from its dialog (clean), the ground plane voided
// automatically, and the copper written as RS-274X Gerber from its menu;
// gerbv renders each copper file and the picture matches the core's own
// drawing of that level, place by place: the traces, the pads, the vias and
// the plane lit in both, the island and the bare board dark in both. The
// top copper then goes out as DXF from its dialog and ezdxf reads it back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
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

namespace fs = std::filesystem;
namespace sb = sample_board;
using tolva::program::SampleBoardEditor;
using tolva::test::MsgBoxScript;
constexpr int32_t kMm = sb::kUnitsPerMm;

std::string Read(const std::string& native) {
  std::string s;
  return plat::os::ReadWholeFile(native, &s) ? s : std::string();
}

std::string Log(const char* name) { return plat::FromSjis(Read(plat::NativePath(DrcPlane_LogPath(name)))); }

// The live planes of the copper levels (the board-area fill lies on a level
// of its own).
std::vector<DataPH*> LivePlanes() {
  std::vector<DataPH*> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted) && dam_Get_key_of_DataPH(p, 1) != sb::kBoardAreaLevel) out.push_back(p);
  return out;
}

// The check's dialog as its run button: the settings it shows must pass.
int RunAsShown(DDMContext* ctx) {
  zev::DrcOptionsModel model(ctx, 0);
  if (!model.Ready()) return 0;
  model.Init();
  return model.Run(nullptr);
}
int NoConfirm(plat::Hwnd, const DRCParam*) { return 0; }
int NoList(plat::Hwnd) { return 1; }
constexpr DrcSettingUi kScriptedCheck{&NoConfirm, &NoList};

// RS-274X files of the top and the bottom copper, each with its vias.
GbOutDialogAnswer TwoCopperFiles(GbOutParam* param) {
  GbOutSetBlock* sets = param->sets;
  sets->count = 2;
  sets->sets[0].recordLen = 0;
  sets->sets[0].fileFormat = 1;
  sets->sets[1] = sets->sets[0];
  const int16_t levels[2] = {sb::kTopLevel, sb::kBottomLevel};
  for (int i = 0; i < 2; ++i) param->files[i].levels[0] = param->files[i].viaLevel = levels[i];
  return {1, 0};
}

// gerbv's picture of a Gerber file: the board's extent from its lower left
// corner at 10 pixels a millimetre, copper white on black. Empty when
// gerbv is not installed; its complaints in *said.
constexpr int kPxPerMm = 10;
QImage GerbvPicture(const std::string& gerber, std::string* said) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) return {};
  const std::string png = gerber + ".png", err = gerber + ".gerbv.txt";
  char window[64];
  std::snprintf(window, sizeof window, "%.6fx%.6f", sb::kBoardW / (25.4 * kMm), sb::kBoardH / (25.4 * kMm));
  fs::remove(png);
  const std::string cmd = "gerbv -x png -D " + std::to_string(int(25.4 * kPxPerMm)) + " -O 0x0 -W " + window +
                          " -B 0 -b '#000000' -f '#FFFFFFFF' -o '" + png + "' '" + gerber + "' 2>'" + err +
                          "' >/dev/null";
  std::system(cmd.c_str());
  *said = Read(err);
  QImage image(QString::fromStdString(png));
  if (image.isNull()) *said += "no picture written";
  return image;
}

// Whether anything is lit within r pixels of the point.
bool Lit(const QImage& image, QPoint at, int r) {
  for (int y = at.y() - r; y <= at.y() + r; ++y)
    for (int x = at.x() - r; x <= at.x() + r; ++x)
      if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0) return true;
  return false;
}
// The same, all of the pixels.
bool AllLit(const QImage& image, QPoint at, int r) {
  for (int y = at.y() - r; y <= at.y() + r; ++y)
    for (int x = at.x() - r; x <= at.x() + r; ++x)
      if (!image.rect().contains(x, y) || (image.pixel(x, y) & 0xFFFFFF) == 0) return false;
  return true;
}

QPoint GerbvPixel(FmtXY p) {
  return {int(p.x * int64_t(kPxPerMm) / kMm), int((sb::kBoardH - p.y) * int64_t(kPxPerMm) / kMm)};
}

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

// The core's drawing of one level alone in the view, the other levels
// hidden for the while.
QImage DrawnLevel(tolva::program::Editor& editor, int16_t level) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  int32_t n = 0;
  LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
  std::vector<uint16_t> kept;
  for (int32_t k = 0; k < n; ++k) {
    kept.push_back(rows[k].dispSts);
    if (rows[k].number != level)
      rows[k].dispSts |= kLevDispHidden;
    else
      rows[k].dispSts &= uint16_t(~kLevDispHidden);
  }
  DDM_Close(ctx);
  const QImage image = editor.DrawnDesign();
  ctx = DDM_Open(ENGENV_WorkStore());
  rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
  for (int32_t k = 0; k < n && k < int32_t(kept.size()); ++k) rows[k].dispSts = kept[k];
  DDM_Close(ctx);
  return image;
}

struct WholeJob : SampleBoardEditor {
  static std::string Here() { return plat::ProgramFolder(); }

  // The automatic void from the menu on the plane's left side, the void
  // panel run as it comes.
  void VoidThePlane() {
    ASSERT_TRUE(editor->MenuId(40238));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
      QWidget* d = QApplication::activeModalWidget();
      if (!d || d->objectName() != "307") return;
      poll->stop();
      poll->deleteLater();
      d->findChild<QPushButton*>("1")->click();
    });
    poll->start(20);
    const sb::PlaneBox& o = sb::kPlaneOutline;
    editor->Click(editor->Pixel(o.x0, (o.y0 + o.y1) / 2));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] {
      const auto live = LivePlanes();
      return !live.empty() && !(live[0]->status & 0x6000u) && live[0]->cnt > 20;
    }));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(0, 0), true, true);  // finish
    ASSERT_TRUE(editor->WaitIdle());
  }

  void CheckClean() { RunCheck(true); }
  void RunCheck(bool clean) {
    const std::string report = Here() + "sample.drc";
    fs::remove(report);
    DLG_DrcSetTestHook(&RunAsShown);
    DrcSetting_SetUi(&kScriptedCheck);
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(plat::IDNO);  // no result list after the run
    const bool started = editor->MenuId(40246);
    const bool done = started && editor->WaitIdle(60000);
    DLG_DrcSetTestHook(nullptr);
    DrcSetting_SetUi(nullptr);
    ASSERT_TRUE(done);
    const std::string text = plat::FromSjis(Read(report));
    std::string boxes;
    for (const auto& box : MsgBoxScript::Shown()) boxes += box.text + "\n";
    ASSERT_NE(text.find("[ＤＲＣ開始]"), std::string::npos)
        << text << boxes << Log(kDrcHatchLogName) << Log(kDrcFillLogName);
    EXPECT_EQ(text.find("合計     0(") != std::string::npos, clean) << text;
  }

  void WriteCopperGerber() {
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    DLG_GBOutSetTestHook(TwoCopperFiles);
    ASSERT_TRUE(editor->MenuId(40233));
    const bool ran = tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; });
    const bool idle = editor->WaitIdle();
    const int result = DLG_GBOutLastRunResult();
    DLG_GBOutSetTestHook(nullptr);
    ASSERT_TRUE(ran && idle);
    ASSERT_EQ(result, 1) << plat::FromSjis(Read(Here() + "sample.gbs"));
  }
};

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
