// Expanding a shape into figure data: placement, swapped levels, text angles,
// and keeping or taking back the last expansion.
#include "core/editops/shape_expand.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/files/db_init.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/work_file_internal.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/tables/via_board_fixture.h"
#include "tests/support/recording_sink.h"
#include "tests/support/test_env.h"

namespace {

// Loads a small shape "S" into an in-memory design: one pad, a straight line, an arc and one text.
// The tests place it with ChildShapeExpand and read the resulting figure records through Live, so
// an expansion left standing counts as one via, two lines and one text.
struct Expand : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  DataPH* shape = nullptr;
  void SetUp() override {
    store = WPS_OpenInMemory(16u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    chi_test::ChiImage img;
    chi_test::Pad pad;
    pad.x = 100, pad.y = 0, pad.viaNo = 3, pad.defVia = 2;
    img.pads = {pad};
    chi_test::Line arc;
    arc.flags = 0x88, arc.x1 = 1000, arc.y1 = 0, arc.x2 = 0, arc.y2 = 1000, arc.len = 1000;
    img.lines = {chi_test::Side(0, 0, 500, 0), arc};
    chi_test::Text t;
    // The shape data counts angles in tenths of a degree, while placed records hold thousandths:
    // 30 degrees is 300 here and would be 30000 there.
    t.angle = 300;  // 30 degrees
    t.x = 10;
    img.texts = {t};
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, "S", 1, nullptr, "t"), 1);
    shape = PDP_SameShapeUseCheck("S", nullptr);
    ASSERT_NE(shape, nullptr);
  }
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // Walks the pages of one kind with dam_PrevPage, from a null start until it returns null, and
  // leaves out records whose top status bit is set. The pointers lead into the pages themselves,
  // so they show later changes to a record. Tests that index the result rely on the records coming
  // in the order in which they were added.
  template <typename Rec>
  std::vector<Rec*> Live(int kind) {
    std::vector<Rec*> out;
    for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0)) {
      auto* recs = reinterpret_cast<Rec*>(reinterpret_cast<char*>(p) + kDataPHBytes);
      for (int32_t i = 0; i < p->cnt; ++i)
        if (!(recs[i].status & 0x80000000u)) out.push_back(&recs[i]);
    }
    return out;
  }
};

TEST_F(Expand, PlainPlacementMovesEveryElementWithNewNumbers) {
  // The placement shifts the shape's own coordinates: the pad at x 100 lands at 1000100, the line
  // end at 500 lands at 1000500 and the text at 10 lands at 1000010.
  ChildShapeExpand(ctx, EditSink_Members(), shape, 1000000, 500000, 0, 0);
  auto lines = Live<QNFigRec>(kKindFigLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->u.ends.x1, 1000000);
  EXPECT_EQ(lines[0]->u.ends.x2, 1000500);
  EXPECT_EQ(lines[0]->work, kExpandNew);
  auto vias = Live<QNFigRec>(kKindFigVias);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0]->p.pos.x, 1000100);
  EXPECT_EQ(vias[0]->tableNo & 0xFFFF, 3);
  EXPECT_NE(vias[0]->elementNo, lines[0]->elementNo);
  auto texts = Live<TextRec>(kKindTexts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->x, 1000010);
}

TEST_F(Expand, MirroringTurnsArcsAndReflectsTextAngles) {
  // The turn sits above the low eight flag bits in thousandths of a degree, so 90000 is a quarter
  // turn. The text's 30 degrees mirror to 330, and 330 + 90 = 420 comes back into the circle as
  // 60, read below as 60000.
  const PlaceFlags mirrorTurned = kPlaceMirrorX | (90000u << 8);
  ChildShapeExpand(ctx, EditSink_Members(), shape, 0, 0, mirrorTurned, 0);
  auto lines = Live<QNFigRec>(kKindFigLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]->kind, kFigKindArcCw) << "a counter-clockwise arc turns clockwise";
  auto texts = Live<TextRec>(kKindTexts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(PlaceRotation(texts[0]->flags), 60000) << "360 - 30 + 90";
  EXPECT_EQ(texts[0]->flags & 1u, 1u);
  // Mirrored and flipped together: no swap of arc direction.
  ChildShapeExpand(ctx, EditSink_Members(), shape, 0, 0, kPlaceMirrorX | kPlaceMirrorY, 0);
  // The first expansion's two lines are still there at 0 and 1, so the second one's arc is at
  // index 3.
  EXPECT_EQ(Live<QNFigRec>(kKindFigLines)[3]->kind, kFigKindArcCcw);
}

TEST_F(Expand, UndoTakesBackOnlyTheUnsettledExpansion) {
  ChildShapeExpand(ctx, EditSink_Members(), shape, 0, 0, 0, 0);
  // Settling with 0 keeps the expansion and drops its marks, so the later settling with 1 removes
  // just the one placed at x 5000.
  EXPECT_EQ(FigDataWorkFlagSettle(EditSink_Members(), 0), 0);
  ChildShapeExpand(ctx, EditSink_Members(), shape, 5000, 0, 0, 0);
  FigDataWorkFlagSettle(EditSink_Members(), 1);
  auto lines = Live<QNFigRec>(kKindFigLines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->u.ends.x1, 0);
  EXPECT_EQ(Live<QNFigRec>(kKindFigVias).size(), 1u);
  EXPECT_EQ(Live<TextRec>(kKindTexts).size(), 1u);
  ChildShapeExpand(ctx, EditSink_Members(), shape, 9000, 0, 0, 0);
  // With the marks cleared, settling with 1 finds nothing to take back: two lines kept from the
  // first expansion and two from this one make four.
  FigDataClearWorkFlag();
  FigDataWorkFlagSettle(EditSink_Members(), 1);
  EXPECT_EQ(Live<QNFigRec>(kKindFigLines).size(), 4u) << "cleared marks are never undone";
}

}  // namespace

namespace {

// The defined-VIA mode on the via-number board: defined via 2 has lands,
// defined via 3 none.
struct ExpandDefVia : via_board::ViaBoard {
  TzmcReportRecorder recorder;
  DataPH* shape = nullptr;
  void SetUp() override {
    ViaBoard::SetUp();
    SetDrills(2, {2, 1});
    // Zero apertures for each g from 1 to 16 leave defined via 3 with no land, so its pin has to
    // fall back on its own via code.
    for (int g = 1; g <= 16; ++g) SetDefViaApt(3, g, 0, 0), SetDefViaApt(3, g, 2, 0);
    Up();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    chi_test::ChiImage img;
    // Pins of defined via 2, 3 and none, each on via code 5.
    for (int16_t d : {int16_t(2), int16_t(3), int16_t(0)}) {
      chi_test::Pad pad;
      pad.x = 1000 * d, pad.viaNo = 5, pad.defVia = d, pad.pinNo = int16_t(d + 1);
      img.pads.push_back(pad);
    }
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    ASSERT_EQ(PartLoadChiShape(ctx, &f, nullptr, "D", 1, nullptr, "t"), 1);
    shape = PDP_SameShapeUseCheck("D", nullptr);
    ASSERT_NE(shape, nullptr);
    tolva::test::MsgBoxScript::Clear();
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    tolva::test::MsgBoxScript::Clear();
    ViaBoard::TearDown();
  }
  // The expanded VIAs by their x (the pin's defined via times 1000).
  std::map<int32_t, QNFigRec> Vias() {
    // Records are copied, so a map stays as it was when the pages change. Two live VIAs at one x
    // would leave a single entry, hence an expansion must be taken back before the shape is placed
    // at the same spot again.
    std::map<int32_t, QNFigRec> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigVias, 0, 0); p; p = dam_PrevPage(p, kKindFigVias, 0, 0))
      for (int32_t i = 0; i < p->cnt; ++i) {
        const QNFigRec& r = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)[i];
        if (!(r.status & 0x80000000u)) out[r.p.pos.x] = r;
      }
    return out;
  }
};

TEST_F(ExpandDefVia, PinsTakeTheirDefinedViasCodeKeepingTheirOwnAsSource) {
  tolva::test::MsgBoxScript::Expect("定義ＶＩＡ化できませんでした");
  ChildShapeExpand(ctx, EditSink_Members(), shape, 0, 0, 0, 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u) << "once for the page";
  std::map<int32_t, QNFigRec> vias = Vias();
  ASSERT_EQ(vias.size(), 3u);
  // This reference points into the map, which is filled anew further down, so it must not be used
  // after that.
  const QNFigRec& two = vias[2000];
  EXPECT_NE(two.tableNo, 5) << "the code defined via 2 gives";
  EXPECT_GE(two.tableNo, 1);
  EXPECT_EQ(two.phNet, 2) << "its defined-VIA number";
  EXPECT_EQ(two.lgNet, 5) << "the pin's code as the source";
  EXPECT_EQ(vias[3000].tableNo, 5) << "no land: the pin's own code";
  EXPECT_EQ(vias[0].tableNo, 5);
  EXPECT_EQ(vias[0].phNet, -1) << "defined-VIA number 0 becomes -1";
  // Each VIA is registered, then registered again as a defined-VIA VIA.
  // The second one is the nine-value report.
  std::vector<std::pair<uint32_t, bool>> regs;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcRegister) regs.push_back({r.dataCode, r.second});
  ASSERT_EQ(regs.size(), 6u);
  for (size_t i = 0; i < regs.size(); i += 2) {
    EXPECT_EQ(regs[i], std::make_pair(uint32_t(kPageCodeFigViaPage), false));
    EXPECT_EQ(regs[i + 1], std::make_pair(0x2060u, true));
  }
  // Without the mode: the pin's code, no lookup, no box.
  tolva::test::MsgBoxScript::Clear();
  FigDataWorkFlagSettle(EditSink_Members(), 1);
  ChildShapeExpand(ctx, EditSink_Members(), shape, 0, 0, 0, 0);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty());
  vias = Vias();
  EXPECT_EQ(vias[2000].tableNo, 5);
  // The defined-VIA number is carried over even without the mode; the source code in lgNet is what
  // is missing, shown as -1.
  EXPECT_EQ(vias[2000].phNet, 2);
  EXPECT_EQ(vias[2000].lgNet, -1);
}

// A caller holding a batch hands it the expansion and its settling: the
// member client hears nothing from the mutators, the sink each VIA added
// (then added again as a defined-VIA VIA) and each settled one changed.
TEST_F(ExpandDefVia, TheExpansionAndItsSettlingTellTheirSinkAlone) {
  tolva::test::MsgBoxScript::Expect("定義ＶＩＡ化できませんでした");
  tolva::test::RecordingSink sink;
  ChildShapeExpand(ctx, sink, shape, 0, 0, 0, 1);
  FigDataWorkFlagSettle(sink, 0);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  std::vector<std::string> heads;
  // Only the text before the first slash is compared; the rest of an entry is free to change.
  for (const std::string& t : sink.told) heads.push_back(t.substr(0, t.find('/')));
  const std::string defined = "a:2060:7";
  char viaCode[16];
  std::snprintf(viaCode, sizeof viaCode, "%x", unsigned(kPageCodeFigViaPage));
  const std::string added = std::string("a:") + viaCode + ":1", changed = std::string("u:") + viaCode + ":0";
  // The order matters: the three VIAs come as pairs of additions while expanding, and the three
  // changes follow when settling with 0 clears their marks.
  EXPECT_EQ(heads, (std::vector<std::string>{added, defined, added, defined, added, defined, changed, changed,
                                             changed}));
  EXPECT_TRUE(sink.shown.empty());
}

}  // namespace
