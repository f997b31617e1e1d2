// The steps of the whole job on the shipped sample, as a user takes them in
// the running program: the remaining rats routed from the routing menu, the
// ground plane voided automatically, the design rule check run from its
// dialog, the copper written as Gerber from its menu; and the readers of
// what comes out (gerbv's picture of a Gerber file, the core's drawing of
// one level in the view).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/net_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "dialogs/options/drc_options_model.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_plane_verify.h"
#include "editor/drc/drc_setting.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/engine_env.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/check_dialog_plays.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/gerber_aperture_list.h"
#include "tests/support/gerber_read.h"

namespace whole_job {

namespace fs = std::filesystem;
namespace sb = sample_board;
using tolva::test::MsgBoxScript;
inline constexpr int32_t kMm = sb::kUnitsPerMm;

inline std::string Read(const std::string& native) {
  std::string s;
  return plat::os::ReadWholeFile(native, &s) ? s : std::string();
}

inline std::string Log(const char* name) { return plat::FromSjis(Read(plat::NativePath(DrcPlane_LogPath(name)))); }

// The live planes of the copper levels (the board-area fill lies on a level
// of its own).
inline std::vector<DataPH*> LivePlanes() {
  std::vector<DataPH*> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted) && dam_Get_key_of_DataPH(p, 1) != sb::kBoardAreaLevel) out.push_back(p);
  return out;
}

// Live rats lines of every net of the sample.
inline int LiveRats() {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return -1;
  for (const sb::Net& net : sb::kNets)
    if (NetGrpData* grp = NetGrpFind(ctx, net.number)) ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n; });
  DDM_Close(ctx);
  return n;
}

// Every live trace segment of the sample's nets, with its level and line row.
struct Segment {
  int16_t level;
  int32_t lineNo;
  FmtXY a, b;
};
inline std::vector<Segment> LiveSegments() {
  std::vector<Segment> out;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return out;
  for (const sb::Net& net : sb::kNets)
    if (NetGrpData* grp = NetGrpFind(ctx, net.number))
      for (int32_t i = 0; i < grp->count; ++i)
        if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
          for (int32_t k = 0; auto* st = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, k)); ++k) {
            if (st->kind != kSigKindString || (st->status & kSigStsDeleted)) continue;
            for (int32_t j = 1; j < st->used; ++j) {
              const SigPoint* p0 = SigStringPoint(st, j - 1);
              const SigPoint* p1 = SigStringPoint(st, j);
              out.push_back({st->level, st->lineNo, {p0->x, p0->y}, {p1->x, p1->y}});
            }
          }
  DDM_Close(ctx);
  return out;
}

using check_dialog::RunAsShown;

// The format of the copper files TwoCopperFiles asks for: 1 RS-274X, 0 RS-274D.
inline int16_t g_copperFormat = 1;

// Files of the top and the bottom copper, each with its vias.
inline GbOutDialogAnswer TwoCopperFiles(GbOutParam* param) {
  GbOutSetBlock* sets = param->sets;
  sets->count = 2;
  sets->sets[0].recordLen = 0;
  sets->sets[0].fileFormat = g_copperFormat;
  sets->sets[1] = sets->sets[0];
  const int16_t levels[2] = {sb::kTopLevel, sb::kBottomLevel};
  for (int i = 0; i < 2; ++i) param->files[i].levels[0] = param->files[i].viaLevel = levels[i];
  return {1, 0};
}

// An object as what it puts on the board: kind, aperture shape (an obround
// as wide as high is a circle) and size, its points to the design unit (a
// flash only where it stands).
using GerberKey = std::tuple<int, char, long, long, long, long, long, long>;
inline std::multiset<GerberKey> Keys(const gerber_read::File& f) {
  std::multiset<GerberKey> out;
  for (const gerber_read::Object& o : f.objects) {
    const gerber_read::Aperture& a = f.apertures.at(o.dcode);
    const char shape = a.shape == 'O' && std::lround(a.w) == std::lround(a.h) ? 'C' : a.shape;
    out.insert({o.flash ? 0 : o.arc ? 2 : 1, shape, std::lround(a.w), std::lround(a.h), o.flash ? 0 : std::lround(o.x1),
                o.flash ? 0 : std::lround(o.y1), std::lround(o.x2), std::lround(o.y2)});
  }
  return out;
}

// The RS-274D file read with the aperture list and format the run's
// summary gives draws what the RS-274X file draws.
inline void ExpectTheSameImage(const std::string& x, const std::string& d, const std::string& summary) {
  SCOPED_TRACE(d);
  try {
    const gerber_read::RunFile run = gerber_read::FromSummary(summary, d);
    const gerber_read::File fx = gerber_read::Parse(Read(x));
    const gerber_read::File fd = gerber_read::ParseWith(Read(d), run.apertures, run.format);
    EXPECT_GE(fx.objects.size(), 10u);
    EXPECT_EQ(Keys(fd), Keys(fx));
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
}

// gerbv's picture of a Gerber file: the board's extent from its lower left
// corner at 10 pixels a millimetre, copper white on black. Empty when
// gerbv is not installed; its complaints in *said.
inline constexpr int kPxPerMm = 10;
inline QImage GerbvPicture(const std::string& gerber, std::string* said) {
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
inline bool Lit(const QImage& image, QPoint at, int r) {
  for (int y = at.y() - r; y <= at.y() + r; ++y)
    for (int x = at.x() - r; x <= at.x() + r; ++x)
      if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) != 0) return true;
  return false;
}
// The same, all of the pixels.
inline bool AllLit(const QImage& image, QPoint at, int r) {
  for (int y = at.y() - r; y <= at.y() + r; ++y)
    for (int x = at.x() - r; x <= at.x() + r; ++x)
      if (!image.rect().contains(x, y) || (image.pixel(x, y) & 0xFFFFFF) == 0) return false;
  return true;
}

inline QPoint GerbvPixel(FmtXY p) {
  return {int(p.x * int64_t(kPxPerMm) / kMm), int((sb::kBoardH - p.y) * int64_t(kPxPerMm) / kMm)};
}

// The core's drawing of one level alone in the view, the other levels
// hidden for the while.
inline QImage DrawnLevel(tolva::program::Editor& editor, int16_t level) {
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

inline FmtXY Mid(FmtXY a, FmtXY b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// gerbv's picture of each copper file against the core's drawing of its
// level: the pads, the vias and the middle of every trace segment of the
// level lit in both; the plane's body lit, its island and bare board dark.
inline void ExpectGerbvShowsWhatIsDrawn(tolva::program::Editor& editor, const std::string& base) {
  const struct {
    const char* ext;
    int16_t level;
  } copper[] = {{".G01", sb::kTopLevel}, {".G02", sb::kBottomLevel}};
  const std::vector<Segment> segments = LiveSegments();
  for (const auto& c : copper) {
    SCOPED_TRACE(c.ext);
    std::string said;
    const QImage picture = GerbvPicture(base + c.ext, &said);
    if (picture.isNull() && said.empty()) GTEST_SKIP() << "gerbv is not installed (tools/setup.sh installs it)";
    ASSERT_FALSE(picture.isNull()) << said;
    EXPECT_EQ(said, "");
    // gerbv rounds the window to whole pixels.
    EXPECT_LE(std::abs(picture.width() - sb::kBoardW / kMm * kPxPerMm), 1);
    EXPECT_LE(std::abs(picture.height() - sb::kBoardH / kMm * kPxPerMm), 1);
    const QImage drawn = DrawnLevel(editor, c.level);
    struct At {
      std::string what;
      FmtXY at;
      bool copper;
      int reach;
    };
    std::vector<At> places;
    for (const sb::Part& p : sb::kParts)
      for (int k = 0; k < p.pins; ++k) places.push_back({p.name, sb::PinPosition(p, k), true, 1});
    for (const sb::Via& v : sb::kVias) places.push_back({"via", {v.x, v.y}, true, 1});
    for (const Segment& s : segments)
      if (s.level == c.level) places.push_back({"trace", Mid(s.a, s.b), true, 1});
    const sb::PlaneBox& o = sb::kPlaneOutline;
    const sb::PlaneBox& i = sb::kPlaneIsland;
    const bool plane = c.level == sb::kPlaneLevel;
    places.push_back({"plane body", {(o.x0 + i.x0) / 2, (o.y0 + o.y1) / 2 + 2 * kMm}, plane, 6});
    places.push_back({"plane's right part", {(i.x1 + o.x1) / 2, o.y1 - 2 * kMm}, plane, 6});
    places.push_back({"island", {(i.x0 + i.x1) / 2, (i.y0 + i.y1) / 2}, false, 2});
    places.push_back({"bare board", {25 * kMm, 24 * kMm}, false, 2});
    places.push_back({"bare corner", {57 * kMm, 37 * kMm}, false, 2});
    for (const At& p : places) {
      const QPoint g = GerbvPixel(p.at), v = editor.Pixel(p.at.x, p.at.y);
      if (p.copper) {
        EXPECT_TRUE(AllLit(picture, g, 0)) << p.what << " in the Gerber at " << p.at.x << "," << p.at.y;
        EXPECT_TRUE(Lit(drawn, v, p.reach)) << p.what << " drawn at " << p.at.x << "," << p.at.y;
      } else {
        EXPECT_FALSE(Lit(picture, g, p.reach)) << p.what << " in the Gerber at " << p.at.x << "," << p.at.y;
        EXPECT_FALSE(Lit(drawn, v, p.reach)) << p.what << " drawn at " << p.at.x << "," << p.at.y;
      }
    }
    // The whole board every 0.5 mm: where gerbv shows copper all round
    // (0.2 mm), the editor draws the level within 6 of its pixels (it
    // hatches planes); where gerbv shows bare board all round (0.3 mm), the
    // editor draws nothing there.
    std::vector<std::string> disagree;
    int deep = 0;
    for (int32_t y = kMm / 2; y < sb::kBoardH; y += kMm / 2)
      for (int32_t x = kMm / 2; x < sb::kBoardW; x += kMm / 2) {
        const QPoint g = GerbvPixel({x, y}), v = editor.Pixel(x, y);
        const bool copper = AllLit(picture, g, 2), bare = !Lit(picture, g, 3);
        deep += copper || bare;
        if ((copper && !Lit(drawn, v, 6)) || (bare && Lit(drawn, v, 0)))
          disagree.push_back((copper ? "copper " : "bare ") + std::to_string(x) + "," + std::to_string(y));
      }
    EXPECT_GT(deep, 8000);
    EXPECT_EQ(disagree, std::vector<std::string>{});
  }
}

// What ezdxf reads from the DXF of the top copper (dxf_out_test::EntitiesOf):
// each top trace segment at its width, each pin's pad and each via's land at
// their centres; the audit's and the extent's complaints would be lines of
// their own.
inline std::multiset<std::string> TopCopperAsDxf() {
  auto mm = [](int32_t v) {
    char b[32];
    std::snprintf(b, sizeof b, "%f", v / double(kMm));
    return std::string(b);
  };
  std::multiset<std::string> expected;
  for (const Segment& s : LiveSegments())
    if (s.level == sb::kTopLevel)
      expected.insert("POLY " + mm(board_tables::kLineWidths[s.lineNo - 1]) + " " + mm(s.a.x) + "," + mm(s.a.y) + " " +
                      mm(s.b.x) + "," + mm(s.b.y));
  for (const sb::Part& p : sb::kParts)
    for (int k = 0; k < p.pins; ++k)
      expected.insert("CIRCLE " + mm(sb::PinPosition(p, k).x) + " " + mm(sb::PinPosition(p, k).y) + " 0.800000");
  for (const sb::Via& v : sb::kVias) expected.insert("CIRCLE " + mm(v.x) + " " + mm(v.y) + " 0.450000");
  return expected;
}

// One route of the continuous routing: it starts on the first point's pin,
// turns at the points between and ends by itself on the last point's
// element of its net.
struct Route {
  const char* what;
  std::vector<FmtXY> points;
};
inline FmtXY Mm(double x, double y) { return {int32_t(x * kMm + 0.5), int32_t(y * kMm + 0.5)}; }

// The rats the sample leaves, routed so that no two nets come nearer than the
// clearance: SIG3 and VCC on the top, GND on the bottom into the plane's via
// (the top's VCC trace along y 29.21 mm leaves the ground pins no way down
// on the top).
inline const std::vector<Route>& TopRoutes() {
  static const std::vector<Route> r = {
      {"SIG3 U1.3 to J1.3", {Mm(12.7, 33.02), Mm(12.7, 7.62)}},
      {"VCC U1.4 to R1.2", {Mm(15.24, 33.02), Mm(15.24, 29.21), Mm(43.18, 29.21), Mm(43.18, 33.02)}},
      {"VCC J1.1 round to R1.2", {Mm(7.62, 7.62), Mm(7.62, 5.08), Mm(45.72, 5.08), Mm(45.72, 33.02), Mm(43.18, 33.02)}},
      {"GND U1.5 to U1.6", {Mm(17.78, 33.02), Mm(20.32, 33.02)}},
  };
  return r;
}
inline const std::vector<Route>& BottomRoutes() {
  static const std::vector<Route> r = {
      {"GND U1.6 to the plane's via", {Mm(20.32, 33.02), Mm(27, 26.34), Mm(27, 18), Mm(35, 10)}},
      {"GND J1.2 to the plane's via", {Mm(10.16, 7.62), Mm(10.16, 3), Mm(28, 3), Mm(35, 10)}},
  };
  return r;
}

struct WholeJob : tolva::program::SampleBoardEditor {
  static std::string Here() { return plat::ProgramFolder(); }
  // The open design's folder and name: where its files go.
  std::string base = Here() + "sample";

  // The level chosen in the button bar's level list, as a user makes it the
  // active level.
  void ChooseLevel(int16_t level) {
    const std::vector<std::string>& rows = BTNBAR_ListRows(BTNBAR_LEVEL_LIST);
    const std::string prefix = std::to_string(level) + " ";
    int index = -1;
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].rfind(prefix, 0) == 0) index = int(i);
    ASSERT_GE(index, 0) << "level " << level << " in the level list";
    BTNBAR_Choose(BTNBAR_LEVEL_LIST, index);
    ASSERT_TRUE(tolva::test::PumpEventsUntil([level] { return TLV_GetActiveLevel(TLV_Get_TlvClass()) == level; }));
  }

  // 配線 → 連続配線 on the level: each route clicked point by point, the
  // command finished after the last.
  void RouteOn(int16_t level, const std::vector<Route>& routes) {
    ASSERT_NO_FATAL_FAILURE(ChooseLevel(level));
    ASSERT_TRUE(editor->Menu("連続配線"));
    for (const Route& r : routes) {
      SCOPED_TRACE(r.what);
      for (size_t i = 0; i < r.points.size(); ++i) {
        ASSERT_TRUE(editor->WaitRequest(i == 0 ? DIN_REQ_POINT : DIN_REQ_POINT_LOCK));
        editor->Settle();
        editor->Click(editor->Pixel(r.points[i].x, r.points[i].y));
      }
      // Ended on its net's element: the start pick is on top again.
      ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    }
    editor->Settle();
    editor->Click(editor->Pixel(0, 0), true, true);  // finish: the last route is registered
    ASSERT_TRUE(editor->WaitIdle());
  }

  // 配線 → ﾗｯﾂ発生 on a pin of each routed net: the rats the routes joined go.
  void RegenerateRats() {
    for (const FmtXY pin : {Mm(12.7, 33.02), Mm(15.24, 33.02), Mm(17.78, 33.02)}) {
      ASSERT_TRUE(editor->MenuId(40372));
      ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
      editor->Click(editor->Pixel(pin.x, pin.y));
      ASSERT_TRUE(editor->WaitIdle());
    }
  }

  void RouteTheRats() {
    ASSERT_TRUE(editor->SetInputGrid(2000));  // 0.02 mm: the pins and the via lie on it
    ASSERT_NO_FATAL_FAILURE(RouteOn(sb::kTopLevel, TopRoutes()));
    ASSERT_NO_FATAL_FAILURE(RouteOn(sb::kBottomLevel, BottomRoutes()));
    ASSERT_NO_FATAL_FAILURE(RegenerateRats());
    editor->Settle();
  }

  // The automatic void from the menu on the plane (by default the sample's,
  // on its left side), the void panel run as it comes.
  void VoidThePlane(FmtXY at = {sb::kPlaneOutline.x0, (sb::kPlaneOutline.y0 + sb::kPlaneOutline.y1) / 2}) {
    ASSERT_TRUE(StartAutoVoid(*editor, at));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] {
      const auto live = LivePlanes();
      return !live.empty() && !(live[0]->status & 0x6000u) && live[0]->cnt > 20;
    }));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(0, 0), true, true);  // finish
    ASSERT_TRUE(editor->WaitIdle());
  }

  void CheckClean(int (*options)(DDMContext*) = &RunAsShown) { RunCheck(true, options); }
  // チェック → DRC実行 through the check's dialog (as shown, or as the hook
  // plays it); the report read.
  void RunCheck(bool clean, int (*options)(DDMContext*) = &RunAsShown) {
    const std::string report = base + ".drc";
    fs::remove(report);
    bool done = false;
    {
      check_dialog::Hooks hooks(options);
      MsgBoxScript::Clear();
      MsgBoxScript::AllowAll(plat::IDNO);  // no result list after the run
      done = editor->MenuId(40246) && editor->WaitIdle(60000);
    }
    ASSERT_TRUE(done);
    const std::string text = plat::FromSjis(Read(report));
    std::string boxes;
    for (const auto& box : MsgBoxScript::Shown()) boxes += box.text + "\n";
    ASSERT_NE(text.find("[ＤＲＣ開始]"), std::string::npos)
        << text << boxes << Log(kDrcHatchLogName) << Log(kDrcFillLogName);
    EXPECT_EQ(text.find("合計     0(") != std::string::npos, clean) << text;
  }

  // On the top copper, in the board's free right part: 図形線 → ３点円弧配置
  // from (50, 12) through (53, 15) to (56, 12) mm, and 文字配置 of "REV1"
  // at (49, 20) mm. The text's record, or a zero one when it was not placed.
  TextRec ArcAndTextOnTheTop() {
    TextRec placed{};
    ChooseLevel(sb::kTopLevel);
    EXPECT_TRUE(editor->SetInputGrid(kMm));
    EXPECT_TRUE(editor->Menu("３点円弧配置"));
    QPoint last;
    for (const FmtXY p : {Mm(50, 12), Mm(56, 12), Mm(53, 15)}) {
      EXPECT_TRUE(editor->WaitPrompt("始点、終点と中間点を指定して下さい")) << editor->Prompt();
      last = editor->Pixel(p.x, p.y);
      editor->MouseMove(last);
      editor->Click(last);
    }
    EXPECT_TRUE(editor->WaitPrompt("始点、終点と中間点を指定して下さい")) << editor->Prompt();
    editor->Click(last, true, true);  // the arc is written and the command ends
    EXPECT_TRUE(editor->WaitIdle());
    quillet::ScriptAnswer({{"REV1"}});
    quillet::ScriptAnswer({{}, quillet::kIdClose});  // the next string box closed: the finish
    EXPECT_TRUE(editor->MenuId(40090));
    EXPECT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(49 * kMm, 20 * kMm));
    EXPECT_TRUE(editor->WaitIdle());
    quillet::ClearScript();
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
      if (level == sb::kTopLevel && !(t.status & kTextDeleted) && t.count == 4 && t.codes[0] == 'R' && t.codes[3] == '1')
        placed = t;
      return true;
    });
    editor->Settle();
    return placed;
  }

  // ファイル出力 → ガーバー with the dialog answered by the hook.
  void WriteGerber(GbOutDialogAnswer (*answer)(GbOutParam*)) {
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    DLG_GBOutSetTestHook(answer);
    ASSERT_TRUE(editor->MenuId(40233));
    const bool ran = tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; });
    const bool idle = editor->WaitIdle();
    const int result = DLG_GBOutLastRunResult();
    DLG_GBOutSetTestHook(nullptr);
    ASSERT_TRUE(ran && idle);
    ASSERT_EQ(result, 1) << plat::FromSjis(Read(base + ".gbs"));
  }
  void WriteCopperGerber(int16_t format = 1) {
    g_copperFormat = format;
    WriteGerber(&TwoCopperFiles);
    g_copperFormat = 1;
  }
  // The RS-274X copper files written last kept aside as "-X", the same
  // copper written as RS-274D: both draw the same objects.
  void ExpectRs274dDrawsAsRs274x() {
    for (const char* g : {".G01", ".G02"}) fs::copy_file(base + g, base + "-X" + g, fs::copy_options::overwrite_existing);
    ASSERT_NO_FATAL_FAILURE(WriteCopperGerber(0));
    const std::string summary = plat::FromSjis(Read(base + ".gbs"));
    for (const char* g : {".G01", ".G02"}) ExpectTheSameImage(base + "-X" + g, base + g, summary);
  }
};

}  // namespace whole_job
