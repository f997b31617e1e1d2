// Edits of texts on pick lists and marked texts, and the assign-name and
// part-name texts made at marked parts.
#include "editor/parts/text_edit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/tables/level_table.h"
#include "editor/parts/part_marked.h"
#include "editor/parts/text_part_texts.h"
#include "editor/parts/text_pick.h"
#include "editor/parts/text_settings.h"
#include "tests/editor/parts/text_test_fixture.h"

namespace {

// Runs text edits through pick lists and the placing of name texts at marked parts, and checks the
// records that result. Setup starts the part pages and makes level 2 active, which is the level
// where the placement test then looks for its texts. Helpers write symbol records straight into
// new pages and read texts back by walking the text pages. Reports() empties the report queue as
// it reads, so a test calls it just before an action to see only what that action sent.
struct TextEdit : tolva::test::TextFixture {
  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    static_cast<PdpClass*>(DAM_GetPageData(PDP_Get_PdpClass()))->nextPartKey = 1;
    TLV_SetActiveLevel(TLV_Get_TlvClass(), 2);
  }
  // A placed part at (x, y) with the placement word and names.
  void PartAt(int32_t x, int32_t y, uint32_t placement, const char* assign, const char* name = "",
              uint32_t head = 1) {
    DataPH* page = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(page, nullptr);
    dam_Set_cnt_of_DataPH(page, 1);
    SymbolRec& s = *PdpSymRecord(page);
    s.head = head;
    s.x = x, s.y = y;
    s.placement = placement;
    // Copies no terminator and at most the field's size, so a name that fills the field has no
    // closing zero. The same holds for the part name.
    std::memcpy(s.assignName, assign, std::min(std::strlen(assign), sizeof s.assignName));
    std::memcpy(s.partName, name, std::min(std::strlen(name), sizeof s.partName));
  }
  // The texts on the level as strings.
  std::vector<std::string> Strings(int16_t level) {
    std::vector<std::string> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t l, TextRec& t) {
      // Returning true only moves the walk on to the next text; false would end it.
      if (l != level) return true;
      std::string s;
      for (int i = 0; i < t.count; ++i) s += char(t.codes[i]);
      out.push_back(s);
      return true;
    });
    return out;
  }
  // Returns copies of the records, so they keep their values when the pages change later.
  std::vector<TextRec> On(int16_t level) {
    std::vector<TextRec> out;
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t l, TextRec& t) {
      if (l == level) out.push_back(t);
      return true;
    });
    return out;
  }
};

TEST_F(TextEdit, AnEmptyStringLeavesEveryTextWithOneMessageEach) {
  const int32_t a = Put(1, "AB", 0, 0), b = Put(1, "I", 100, 0);
  ElemPickList* list = PdtBoxPickList(-10, -10, 200, 50);
  ASSERT_EQ(list->count, 2);
  const TextRec before = Rec(a);
  // Two texts are on the list, so the same message must be scripted twice.
  tolva::test::MsgBoxScript::Expect("処理エラー　文字を変更前に戻します");
  tolva::test::MsgBoxScript::Expect("処理エラー　文字を変更前に戻します");
  Reports();
  EXPECT_EQ(PdtListChangeString(ctx, list, ""), 1);
  EXPECT_TRUE(Reports().empty());
  // Compares the whole record, so a change to any field of the refused text would show, not just
  // one to its characters.
  EXPECT_EQ(std::memcmp(&before, &Rec(a), sizeof before), 0);

  // The list still serves after the refused edit, and the accepted one changes the listed records
  // in place, which is why Rec(a) sees it.
  EXPECT_EQ(PdtListChangeString(ctx, list, "BIB"), 1);
  EXPECT_TRUE(Reports().empty()) << "the command's edit reports the change";
  // A reference record that is never inserted. It has the same origin and height as the first
  // text, so width and corners can be compared directly.
  const TextRec fresh = Make("BIB", 0, 0);
  EXPECT_EQ(Rec(a).count, 3);
  EXPECT_EQ(Rec(a).width, fresh.width) << "measured again";
  EXPECT_EQ(Rec(a).corner[2].x, fresh.corner[2].x);
  EXPECT_EQ(Rec(b).count, 3) << "every text of the list";
  Taken(list);
}

TEST_F(TextEdit, ListOffsetMovesOriginAndCorners) {
  const int32_t a = Put(1, "A", 10, 20);
  const TextRec before = Rec(a);
  ElemPickList* list = PdtPick(15, 25);
  ASSERT_NE(list, nullptr);
  // The shift is the second point minus the first: (8 - 5, 1 - 5) = (3, -4).
  EXPECT_EQ(PdtListOffset(list, 5, 5, 8, 1), 1);
  EXPECT_EQ(Rec(a).x, before.x + 3);
  EXPECT_EQ(Rec(a).corner[0].y, before.corner[0].y - 4);
  Taken(list);
}

// An angle word holds thousandths of a degree above the low 8 bits, and mirrors in bits 0 and 1.
// Modes 0 to 3 choose the angle for a part at a quarter turn: at 90 degrees, modes 0 and 3 give
// 90, modes 1 and 2 give 270. A part at 45 keeps its angle there. In mode 4 the setting's 30
// degrees count only when the angle is fixed, and the part's mirror bits stay: (30000 << 8) | 3.
TEST_F(TextEdit, PartTextAnglesFollowTheModeTable) {
  const uint32_t p0 = 0u << 8, p90 = (90000u << 8) | 2u, p45 = (45000u << 8) | 3u, p180 = 180000u << 8;
  const uint32_t s = (30000u << 8) | 1u;  // the setting: 30 degrees, mirror x
  struct Case {
    const char* what;
    uint32_t placement;
    int32_t mode, angleFixed, mirrorFixed;
    uint32_t angle;
  } cases[] = {
      {"mode 0 at 0", p0, 0, 0, 0, 0},
      {"mode 0 at 90, low bits kept", p90, 0, 0, 0, (90000u << 8) | 2u},
      {"mode 1 at 180", p180, 1, 0, 0, 180000u << 8},
      {"mode 1 at 90", p90, 1, 0, 0, (270000u << 8) | 2u},
      {"mode 2 at 90", p90, 2, 0, 0, (270000u << 8) | 2u},
      {"mode 3 at 0", p0, 3, 0, 0, 180000u << 8},
      {"mode 3 at 90", p90, 3, 0, 0, (90000u << 8) | 2u},
      {"mode 0 at 45 keeps its angle", p45, 0, 0, 0, p45},
      {"mode 3 at 45 keeps its angle", p45, 3, 0, 0, p45},
      {"free mode, angle free", p45, 4, 0, 0, p45},
      {"free mode, angle fixed", p45, 4, 1, 0, (30000u << 8) | 3u},
      {"mirror fixed, mode 0 at 90: bit 0 set, bit 1 the part's", p90, 0, 0, 1, (90000u << 8) | 3u},
      {"a mode outside the table", p90, 7, 1, 0, p90},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PdtPartTextAngle(c.placement, c.mode, s, c.angleFixed, c.mirrorFixed), c.angle) << c.what;
}

TEST_F(TextEdit, NamesLoseEveryBlankAndAreCutAtACharacterBoundary) {
  struct Case {
    const char* name;
    size_t max;
    const char* out;
  } cases[] = {
      {"U 1", 18, "U1"},
      {" R 1 0 ", 18, "R10"},
      {"ABCDEF", 4, "ABCD"},
      {"AB\x82\xA0", 3, "AB"},  // a double-byte character that would straddle the cut
      {"AB\x82\xA0", 4, "AB\x82\xA0"},
  };
  for (const Case& c : cases) {
    char out[80];
    // The limit counts bytes left after the blanks are gone. With a limit of 3, "AB" and a
    // two-byte character give "AB", as half a character must not remain.
    PdtNameWithoutBlanks(c.name, std::strlen(c.name), c.max, out);
    EXPECT_STREQ(out, c.out) << c.name;
  }
}

TEST_F(TextEdit, AssignAndPartTextsAtMarkedParts) {
  DataPH* cls = PDT_GetPDTClass();
  // Differs from the fixture's default height of 32, so the check below proves that the setting is
  // used.
  PdtSetAsnTxHeight(cls, 64);
  PartAt(1000, 2000, 45000u << 8, "U 1", "74 HC00");
  PartAt(3000, 0, 0, "   ", "");    // no assign name left
  PartAt(5000, 0, 0, "R9", "", 2);  // not marked by mask 1
  PartAt(7000, 0, 0, "R8", "", 1 | kPdpDeleted);
  Reports();
  AssignTxPlaceMarked(ctx, 1);
  // Of the four parts only the first qualifies: the second has a blank name, the third lacks mask
  // bit 1 and the fourth is deleted.
  EXPECT_EQ(Strings(2), std::vector<std::string>{"U1"});
  const auto texts = On(2);
  EXPECT_EQ(texts[0].x, 1000);
  EXPECT_EQ(texts[0].height, 64);
  EXPECT_EQ(texts[0].flags, 45000u << 8) << "mode 4, angle free: the part's word";
  const auto told = Reports();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].substr(0, 2), "1:") << "registered";
  EXPECT_EQ(told[1], "3:flush") << "then the members asked to draw it";

  PartTxPlaceMarked(ctx, 1);
  auto all = Strings(2);
  // Sorted so that the check does not depend on the order of the walk; the empty string comes
  // first.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"", "74HC00", "U1"})) << "an empty part name still gets a text";
  AssignTxPlaceMarked(ctx, 0);
  EXPECT_EQ(Strings(2).size(), 3u) << "a mask of 0 takes no part";
}

}  // namespace
