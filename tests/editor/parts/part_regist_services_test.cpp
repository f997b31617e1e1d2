// The part registration services on a small design: the area of the
// collected data, the summary text, hiding (tapers go both ways), holding
// and the part-file dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/fig_taper_count.h"
#include "editor/parts/part_regist_services.h"
#include "platform/file_dialog.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

// Feeds hand-made lists of vias, lines and fills to the part registration services and checks the
// area, the summary text and the file dialog. Collected owns the references and a list header that
// points into them; a PartRegistData takes the header's address, so the Collected must outlive it.
// The fixture supplies the figure records those references point to.
struct Collected {
  std::vector<PartRegistRef> refs;
  PartRegistList list{};
  const PartRegistList* Add(DataPH* page, void* rec) {
    refs.push_back({page, rec});
    // Set anew after each push, as growth can move the references; the returned address stays the
    // same, so a list handed out earlier sees later additions.
    list = {static_cast<int32_t>(refs.size()), refs.data()};
    return &list;
  }
};

struct PartRegistServices : tolva::test::FigCommandFixture {
  // Sized once and not grown, so the pointers from Via stay valid; i must be below 8.
  std::vector<QNFigRec> vias = std::vector<QNFigRec>(8);
  QNFigRec* Via(int i, int32_t viaNo, FmtXY at) {
    vias[i] = ViaRec(at.x, at.y, 0);
    vias[i].tableNo = viaNo;
    return &vias[i];
  }
  QNFigRec* LineWithTaper(FmtXY a, FmtXY b) {
    QNFigRec* line = Find(Line(1, a, b));
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperStraight, b.x, b.y, 0, 0, 0, 0, 0, 10000, 0, 0, 30000,
                        kFigTaperAtFirst, &t);
    EXPECT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &line->taperPage), nullptr);
    // The summary test adds this count to its expected number, so a taper that is not found must
    // fail here.
    EXPECT_GT(DDM_GetFigTaperNum(ctx, line, nullptr, 0), 0);
    return line;
  }
};

TEST_F(PartRegistServices, TheAreaOfOneViaIsItsLargestPadAboutTheOrigin) {
  SetAperture(9, 160000, 0);  // 1.6 mm
  FigCommandFixture::Via(5)->apt[1] = 9;
  Collected c;
  PartRegistData d{0, c.Add(nullptr, Via(0, 5, {1000000, 1000000})), nullptr, nullptr, nullptr, nullptr, 0};
  MinMaxRect r{};
  // The origin is the via's own position, so the area is half the 160000 pad to each side: 80000.
  PartRegist_CalcArea(ctx, &r, 1000000, 1000000, &d);
  EXPECT_EQ(r.minx, -80000);
  EXPECT_EQ(r.miny, -80000);
  EXPECT_EQ(r.maxx, 80000);
  EXPECT_EQ(r.maxy, 80000);
}

TEST_F(PartRegistServices, TheSummaryCountsPerNumberAndEndsWithTheHeight) {
  Collected c;
  for (int i = 0; i < 3; ++i) c.Add(nullptr, Via(i, 2, {i * 1000, 0}));
  c.Add(nullptr, Via(3, 5, {0, 5000}));
  c.Add(nullptr, Via(4, 0x7FFF0, {0, 9000}));  // past the via table: not counted
  // The height is printed in millimetres with four decimals: 150000 gives 1.5000.
  PartRegistData d{0, &c.list, nullptr, nullptr, nullptr, nullptr, 150000};
  EXPECT_EQ(PartRegist_SummaryText(ctx, &d),
            "ＶＩＡ　\tNo.  2\t  3個\n"
            "　　　　\tNo.  5\t  1個\n"
            "部品高さ　1.5000\n");
  d.viaMode = 2;  // only the low 16 bits: 0xFFF0 is still past the table
  // A search limited to position 0 tests that the text starts this way.
  EXPECT_EQ(PartRegist_SummaryText(ctx, &d).rfind("ＶＩＡ　\tNo.  2\t  3個\n　　　　\tNo.  5\t  1個\n部品高さ", 0), 0u);
}

TEST_F(PartRegistServices, ALinesTapersCountUnderTheirLineNumberAndFillsAreCountedTogether) {
  QNFigRec* line = LineWithTaper({0, 0}, {500000, 0});
  const int32_t tapers = DDM_GetFigTaperNum(ctx, line, nullptr, 0);
  Collected lines, fills;
  lines.Add(nullptr, line);
  DataPH fillA{}, fillB{};
  fills.Add(&fillA, nullptr);
  fills.Add(&fillB, nullptr);
  // Vias, lines and fills have separate places in the data; a null list, as for the vias here,
  // gives no lines in the text.
  PartRegistData d{0, nullptr, &lines.list, nullptr, nullptr, &fills.list, 0};
  char expect[128];
  std::snprintf(expect, sizeof expect, "No.  5\t%3d本\n", static_cast<int>(1 + tapers));
  EXPECT_EQ(PartRegist_SummaryText(ctx, &d),
            std::string("ライン　\t") + expect + "塗り込み\t      \t  2個\n部品高さ　0.0000\n");
}

TEST_F(PartRegistServices, TheFileDialogStartsWithTheSymbolNameAndAnswersPathAndTitle) {
  std::vector<plat::FileDialogCall> calls;
  std::string answer = "c:\\parts\\DIP8.chi";
  plat::SetFileDialogHook([&](const plat::FileDialogCall& c) {
    calls.push_back(c);
    return answer;
  });
  // The buffer has two halves of 260: the blank-padded name goes in at the start, the path comes
  // back there and the title at 260.
  char buffer[520] = "DIP8    ";
  EXPECT_EQ(PartRegist_ChiFileDialog(nullptr, buffer), 1);
  EXPECT_STREQ(buffer, "c:\\parts\\DIP8.chi");
  EXPECT_STREQ(buffer + 260, "DIP8.chi");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, plat::FileDialogKind::Save);
  EXPECT_EQ(calls[0].name, "DIP8");
  EXPECT_EQ(calls[0].title, "部品登録");
  EXPECT_EQ(calls[0].defaultExt, "chi");
  answer = "";
  // The buffer still holds the first call's path, so a caller must go by the returned 0.
  EXPECT_EQ(PartRegist_ChiFileDialog(nullptr, buffer), 0);
  EXPECT_STREQ(buffer, "c:\\parts\\DIP8.chi");
  // The hook refers to locals of this test and must be gone before they are.
  tolva::test::RestoreScriptedHooks();
}

}  // namespace
