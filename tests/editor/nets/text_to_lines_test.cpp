// Texts turned into figure lines: the line number of the text line's base
// size, the strokes placed as the text is (mirrored, then rotated, about its
// origin), the command's questions and reports, the glyph walk's bounds.
#include "editor/nets/text_to_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/tables/line_table.h"
#include "core/tables/text_line_table.h"
#include "editor/figure/fig_kinds.h"
#include "tests/editor/nets/text_cmd_fixture.h"

namespace {

constexpr int kPick = 161;

struct Seg {
  int16_t level;
  int32_t lineNo;
  int32_t x1, y1, x2, y2;
  bool operator==(const Seg&) const = default;
};
void PrintTo(const Seg& s, std::ostream* os) {
  *os << "{L" << s.level << " #" << s.lineNo << " (" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")}";
}

struct TextToLines : tolva::test::TextCmdFixture {
  void SetUp() override {
    TextCmdFixture::SetUp();
    TTL_Get_TLtblRec(DDM_Open_TextLineTable(ctx), 1)->aptNo = 7;  // aperture 7: 300 wide
    for (int32_t k = 1; k <= Used(); ++k) LineRow(k)->aptNo = 0;
  }
  int32_t Used() { return TLL_Get_ZLinTbl_UseNum(DDM_Open_LineLineTable(ctx)); }
  std::vector<Seg> Lines() {
    std::vector<Seg> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (!(r.status & 0x80000000u) && r.kind == kFigKindLine)
        out.push_back({level, r.tableNo, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2});
      return true;
    });
    return out;
  }
  // Operation, data code and payload bytes of the reports taken.
  static std::vector<std::string> Ops() {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.dataCode) + ":" +
                    std::to_string(r.payload.size()));
    return out;
  }
  void Start() {
    ui->MenuRaw(205);
    Wait(DIN_REQ_POINT, kPick);
  }
};

TEST_F(TextToLines, TheLowestLineOfTheTextLinesBaseSizeIsFound) {
  ASSERT_GE(Used(), 6);
  struct Case {
    std::vector<int32_t> sharing;
    bool found;
    int32_t lineNo;
  };
  for (const Case& c : {Case{{3, 6}, true, 3}, Case{{Used()}, true, Used()}, Case{{}, false, 0}}) {
    for (int32_t k = 1; k <= Used(); ++k) LineRow(k)->aptNo = 0;
    for (int32_t k : c.sharing) LineRow(k)->aptNo = 7;
    int32_t lineNo = 0, width = 0;
    EXPECT_EQ(TextFigLineFind(ctx, 1, &lineNo, &width), c.found) << c.sharing.size();
    if (!c.found) continue;
    EXPECT_EQ(lineNo, c.lineNo);
    EXPECT_EQ(width, 300);
  }
}

TEST_F(TextToLines, YesTurnsTheStrokesIntoLinesPlacedAsTheTextAndDeletesIt) {
  LineRow(4)->aptNo = 7;
  LineRow(5)->aptNo = 7;
  // 'A' is one stroke (0,0) (10,32) (20,0): mirrored in x, then turned by 90 degrees.
  const int32_t a = Put(2, Make("A", 1000, 2000, 32, (90000u << 8) | 1u));
  Ops();
  Start();
  tolva::test::MsgBoxScript::Expect("ライン番号4　ライン幅 0.0030 で図形線化します。　よろしいですか？", plat::IDYES);
  ui->Points({{1000 - 16, 2000 - 5}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Lines(), (std::vector<Seg>{{2, 4, 1000, 2000, 1000 - 32, 2000 - 10},
                                       {2, 4, 1000 - 32, 2000 - 10, 1000, 2000 - 20}}));
  EXPECT_NE(Rec(a).status & kTextDeleted, 0u);
  EXPECT_EQ(Rec(a).status & kTextHeld, 0u);
  const std::string text = std::to_string(kPageCodeTextPage), line = std::to_string(kPageCodeFigLinePage);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"4:" + text + ":0", "1:" + line + ":60", "1:" + line + ":60",
                                              "2:" + text + ":0", "3:0:0"}));
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextToLines, NoOrAMissingLineNumberLeavesTheTextAsItWas) {
  struct Case {
    bool lineExists;
    const char* box;
    int answer;
  };
  const int32_t a = Put(1, "A", 0, 0);
  const TextRec before = Rec(a);
  Start();
  for (const Case& c : {Case{true, "よろしいですか？", plat::IDNO},
                        Case{false, "ライン番号がありません。処理を中止します。", plat::IDOK}}) {
    SCOPED_TRACE(c.box);
    LineRow(2)->aptNo = c.lineExists ? 7 : 0;
    Ops();
    tolva::test::MsgBoxScript::Expect(c.box, c.answer);
    ui->Points({{5, 5}});
    Wait(DIN_REQ_POINT, kPick);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(std::memcmp(&Rec(a), &before, sizeof before), 0);
    const std::string text = std::to_string(kPageCodeTextPage);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"4:" + text + ":0", "5:" + text + ":0", "3:0:0"}));
  }
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(TextToLines, TheGlyphWalkStaysInsideEachGlyph) {
  LineRow(1)->aptNo = 7;
  // A stroke ending in a pen lift, a glyph of only its advance, a code without a glyph.
  const FontPoint lifted[] = {{20, 0}, {0, 0}, {0, 32}, {45, 45}};
  const FontPoint blank[] = {{10, 0}};
  ASSERT_EQ(FNT_Entry('C', 4, lifted), 1);
  ASSERT_EQ(FNT_Entry(' ', 1, blank), 1);
  // \x01: no font, built in or read from the font file, has a glyph for it.
  TextRec t = Make("C \x01" "C", 0, 0);
  EXPECT_EQ(TextToFigLines(ctx, 3, t, 1), 2);
  // The pen: 'C' 20 + gap 5, ' ' 10 + 5, the control code nothing.
  EXPECT_EQ(Lines(), (std::vector<Seg>{{3, 1, 0, 0, 0, 32}, {3, 1, 40, 0, 40, 32}}));
}

TEST_F(TextToLines, ATextWithoutAnyGlyphIsStillDeletedWhenConfirmed) {
  LineRow(1)->aptNo = 7;
  TextRec t = Make("A", 0, 0);
  t.codes[0] = 0x01;  // no glyph in any font
  const int32_t a = Put(1, t);
  Rec(a).corner[0] = {0, 32}, Rec(a).corner[1] = {0, 0}, Rec(a).corner[2] = {20, 32}, Rec(a).corner[3] = {20, 0};
  Start();
  tolva::test::MsgBoxScript::Expect("よろしいですか？", plat::IDYES);
  ui->Points({{5, 5}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_TRUE(Lines().empty());
  EXPECT_NE(Rec(a).status & kTextDeleted, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

}  // namespace
