// Silk and part expansion through the command thread: the start question and
// its caption, the level question, what each kind copies (pad lines, netted
// fills, texts and fills only when asked), placement on the board for plain
// and mirrored parts (arcs keep their sense, text angles), the single pick
// and the box with their confirmation, and the reports of the new data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/shape_expand_cmds.h"
#include "editor/shell/din_request.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace {

using parts_test::kMm;
using tolva::test::MsgBoxScript;

// Expands the lines, texts and fills of placed parts onto the active level and checks what arrives
// there. A part file is written and loaded as the shape, so the data takes the loader's way into
// the design. A full run answers the message boxes first, then a confirmation click, after a pick
// or a box where the command wants one. The box answers must be queued before the menu code is
// sent, as the command shows the boxes at its start. Lines, Texts and Fills then gather what
// stands on the target level.
constexpr int kConfirm = 8, kPick = 146, kBox = 76;
constexpr int16_t kTarget = 3;  // the active level

struct ShapeExpandCmds : parts_test::PlacedParts {
  DataPH* shape = nullptr;

  void SetUp() override {
    PlacedParts::SetUp();
    // The name has a blank, which the start question leaves out: it shows SILKTOP.
    SetLevelName(kTarget, "SILK TOP");
    ASSERT_EQ(TLV_SetActiveLevel(levelTable, kTarget), 1);
    SilkSettings& s = SILK_Settings();
    s.lines = 1, s.texts = 0, s.planes = 0;
    // On level 1: a line, a quarter arc counter-clockwise from (1, 0) to
    // (0, 1) mm about the origin, and a line of pad drawing; a text at 30
    // degrees; a fill without net and one of net 5.
    chi_test::ChiImage img;
    chi_test::Line arc;
    arc.flags = 0x88, arc.x1 = kMm, arc.y1 = 0, arc.x2 = 0, arc.y2 = kMm, arc.len = kMm;
    // The third line carries an extra 1 that marks it as pad drawing, and silk expansion has to
    // leave it out.
    img.lines = {chi_test::Side(0, 0, kMm, 0), arc, chi_test::Side(0, 0, 0, -kMm, 1)};
    chi_test::Text t;
    // Text angles in the file are tenths of a degree, so 300 is 30 degrees, while the design's
    // records count thousandths.
    t.x = kMm / 2, t.angle = 300;
    img.texts = {t};
    for (int16_t net : {int16_t(-1), int16_t(5)}) {
      chi_test::Plane pl;
      pl.level = 1, pl.net = net, pl.pinNo = net > 0 ? 1 : -1;
      // The netted fill is moved 3 mm to the right, so the two 1 mm squares do not touch.
      const int32_t o = net > 0 ? 3 * kMm : 0;
      pl.points = {chi_test::Side(o, 0, o, kMm), chi_test::Side(o, kMm, o + kMm, kMm),
                   chi_test::Side(o + kMm, kMm, o + kMm, 0), chi_test::Side(o + kMm, 0, o, 0, 8 | 0x200)};
      img.planes.push_back(pl);
    }
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "SLK.chi", img.Build()));
    shape = ChiShapeLoad(ctx, plat::WindowsPath(tolva::test::TempDir()).c_str(), "SLK", 1, nullptr);
    ASSERT_NE(shape, nullptr);
    // Drops any reports from loading the shape so that they are not counted as the expansion's.
    TZMC_TestTakeReports();
  }

  // The live figure lines and arcs, texts and fills of the target level.
  std::vector<QNFigRec> Lines() {
    std::vector<QNFigRec> out;
    // The first key of a page is its level; pages of other levels are passed over by letting the
    // inner loop end at once.
    for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
      for (int32_t i = 0; p->key[0].value == kTarget && i < p->cnt; ++i)
        if (const QNFigRec& r = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)[i];
            !FigIsDeleted(r))
          out.push_back(r);
    return out;
  }
  std::vector<TextRec> Texts() {
    std::vector<TextRec> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0))
      for (int32_t i = 0; p->key[0].value == kTarget && i < p->cnt; ++i)
        out.push_back(reinterpret_cast<TextRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)[i]);
    return out;
  }
  std::vector<DataPH*> Fills() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (p->key[0].value == kTarget) out.push_back(p);
    return out;
  }
  static const PzbRec* Records(DataPH* p) {
    return reinterpret_cast<const PzbRec*>(reinterpret_cast<char*>(p) + kDataPHBytes);
  }
  // Runs the all-parts command to its end with the start question answered.
  void ExpandAll(int menu, const char* caption = "シルク展開", bool linesThere = false) {
    // Clearing first makes entry 0 of the shown boxes the start question of this run, whatever ran
    // before.
    MsgBoxScript::Clear();
    MsgBoxScript::Expect("   SILKTOP  へ展開します", plat::IDOK);
    // Queued just for runs that meet figure lines on the target level, as the command asks this
    // question only then.
    if (linesThere) MsgBoxScript::Expect("既に図形データが存在します。展開しても宜しいですか？", plat::IDYES);
    ui->MenuRaw(menu);
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(true);
    Wait(DIN_REQ_NONE, 1);
    ASSERT_FALSE(MsgBoxScript::Shown().empty());
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, caption);
  }
};

TEST_F(ShapeExpandCmds, SilkOfAPlainPartCopiesItsLinesOnlyByDefaultLeavingPadDrawing) {
  Place(shape, "P", 10 * kMm, 10 * kMm);
  ExpandAll(40212);
  const std::vector<QNFigRec> lines = Lines();
  ASSERT_EQ(lines.size(), 2u) << "the line and the arc; the pad drawing stays out";
  // The order on the page is not relied on, so the line and the arc are told apart by their kind.
  const QNFigRec& line = lines[0].kind == kFigKindLine ? lines[0] : lines[1];
  const QNFigRec& arc = lines[0].kind == kFigKindLine ? lines[1] : lines[0];
  // The part stands at (10, 10) mm, so the line from 0 to 1 mm lands on 10 to 11 mm in x.
  EXPECT_EQ(line.u.ends.x1, 10 * kMm);
  EXPECT_EQ(line.u.ends.x2, 11 * kMm);
  EXPECT_EQ(arc.kind, kFigKindArcCcw);
  EXPECT_EQ(arc.p.centre.x, 10 * kMm);
  EXPECT_EQ(arc.u.ends.x1, 11 * kMm);
  EXPECT_NE(line.elementNo, arc.elementNo);
  EXPECT_TRUE(Texts().empty()) << "texts only when asked";
  EXPECT_TRUE(Fills().empty()) << "fills only when asked";
}

TEST_F(ShapeExpandCmds, SilkLeavesNettedFillsOutAndPartCopiesThemWithoutNet) {
  Place(shape, "P", 0, 0);
  SILK_Settings().texts = 1, SILK_Settings().planes = 1;
  // The second run adds to the first: silk leaves 1 fill and part expansion adds both, which makes
  // 3. It also finds the lines of the first run, hence the level question.
  for (auto [menu, fills] : {std::pair{40212, 1u}, std::pair{40463, 3u}}) {
    TZMC_TestTakeReports();
    ExpandAll(menu, menu == 40463 ? "部品展開" : "シルク展開", menu == 40463);
    ASSERT_EQ(Fills().size(), fills) << menu;
    for (DataPH* f : Fills()) {
      EXPECT_EQ(Records(f)[0].head.phNet, -1);
      EXPECT_GT(Records(f)[0].head.elementNo, 0);
    }
    int texts = 0, planes = 0;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.operation != kTzmcRegister) continue;
      if (r.dataCode == kPageCodeTextPage) {
        ++texts;
        EXPECT_EQ(r.payload.size(), 200u);
      } else if (r.dataCode == kPageCodePlanePage) {
        ++planes;
        EXPECT_EQ(r.payload.size(), size_t(kPzbReportBytes));
      }
    }
    EXPECT_EQ(texts, 1) << menu;
    EXPECT_EQ(planes, menu == 40463 ? 2 : 1);
  }
}

TEST_F(ShapeExpandCmds, AMirroredPartsDataComesFromTheSwapLevelAndArcsKeepTheirSense) {
  tables2_test::Put<int16_t>(Level(1), 32, 2);  // level 1 pairs with level 2
  Place(shape, "B", 0, 0, kPlaceMirrorX);
  Hide(2);
  ExpandAll(40212);
  EXPECT_TRUE(Lines().empty()) << "its data stands on level 2, which is hidden";
  // Shown again, level 2 gives its data. The first run left no lines on the target, so no level
  // question is due here.
  tables2_test::Put<uint16_t>(Level(2), 16, 0);
  ExpandAll(40212);
  const std::vector<QNFigRec> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  const QNFigRec& arc = lines[0].kind == kFigKindLine ? lines[1] : lines[0];
  // Mirrored, the quarter from (1, 0) to (0, 1) runs from (0, 1) to (-1, 0).
  EXPECT_EQ(arc.kind, kFigKindArcCcw);
  // Mirroring turns (1, 0) into (-1, 0) and keeps (0, 1). That would reverse the sense, so the
  // ends are exchanged and the arc stays counter-clockwise.
  EXPECT_EQ(arc.u.ends.x1, 0);
  EXPECT_EQ(arc.u.ends.y1, kMm);
  EXPECT_EQ(arc.u.ends.x2, -kMm);
  EXPECT_EQ(arc.u.ends.y2, 0);
}

TEST_F(ShapeExpandCmds, TextAnglesFollowThePartsMirrorAndRotation) {
  SILK_Settings().lines = 0, SILK_Settings().texts = 1;
  struct Case {
    PlaceFlags placement;
    int32_t angle;
    uint32_t mirror;
  };
  // The text stands at 30 degrees and the part at 90. Plain, they add up to 120; mirrored, the
  // text's angle counts the other way, 90 - 30 = 60.
  for (const Case& c : {Case{kPlaceMirrorX | (90000u << 8), 60000, 1}, Case{90000u << 8, 120000, 0}}) {
    DataPH* part = Place(shape, "T", 0, 0, c.placement);
    ExpandAll(40212);
    const std::vector<TextRec> texts = Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(PlaceRotation(texts[0].flags), c.angle);
    EXPECT_EQ(texts[0].flags & 1u, c.mirror);
    // Cleared for the next case.
    PdpSymRecord(part)->head |= kPdpDeleted;
    // Texts goes by the page counts alone, so the pages are emptied to keep this text out of the
    // next case.
    for (DataPH* p = dam_NextPage(nullptr, kKindTexts, 0, 0); p; p = dam_NextPage(p, kKindTexts, 0, 0)) p->cnt = 0;
  }
}

TEST_F(ShapeExpandCmds, TheLevelQuestionComesOnlyForFigureLinesAndItsNoEndsTheCommand) {
  Place(shape, "P", 0, 0);
  Text(kTarget, 0, 0, kMm, kMm);
  ExpandAll(40212);  // a text alone: no question
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  // The first run left lines on the target, which is why the same command now asks a second
  // question.
  const size_t made = Lines().size();
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("   SILKTOP  へ展開します", plat::IDOK);
  MsgBoxScript::Expect("既に図形データが存在します。展開しても宜しいですか？", plat::IDNO);
  ui->MenuRaw(40212);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "確　認");
  EXPECT_EQ(Lines().size(), made);
  // A part of the message is enough for a match. Cancel ends the command before any pick or box is
  // asked for.
  MsgBoxScript::Expect("へ展開します", plat::IDCANCEL);
  ui->MenuRaw(40464);
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "シルク展開") << "the box part expansion too";
}

TEST_F(ShapeExpandCmds, ASinglePickIsConfirmedAndAFinishAtABoxConfirmationReleasesTheParts) {
  DataPH* a = Place(shape, "A", 0, 0);
  // Placed 20 mm away, so the pick at the origin meets A alone.
  DataPH* b = Place(shape, "B", 20 * kMm, 0);
  MsgBoxScript::Expect("へ展開します", plat::IDOK);
  ui->MenuRaw(40435);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_NE(Rec(a).head & kPdpHeld, 0u);
  ui->Click(false);  // no
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Rec(a).head & kPdpHeld, 0u);
  // After a no the part is free and the pick is asked again, so the same part can be chosen once
  // more.
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Lines().size(), 2u);
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
  // The box: both parts held; finish at the confirmation lets them go and
  // ends without expanding.
  MsgBoxScript::Expect("へ展開します", plat::IDOK);
  MsgBoxScript::Expect("既に図形データが存在します", plat::IDYES);
  ui->MenuRaw(40213);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-2 * kMm, -2 * kMm}, {22 * kMm, 2 * kMm});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_NE(Rec(b).head & kPdpHeld, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Rec(a).head & kPdpHeld, 0u);
  EXPECT_EQ(Rec(b).head & kPdpHeld, 0u);
  EXPECT_EQ(Lines().size(), 2u);
}

}  // namespace
