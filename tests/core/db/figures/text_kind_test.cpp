/*
 * Checks how a string becomes a text record, how text rectangles and page heads are set, and how
 * the text walk hands out stored texts. The record tests fill the memory with a pattern first, so
 * untouched fields can be told from written ones. The walk keeps its position in the selection
 * condition: each DDM_GetNextTextData call resumes there and returns a new selection object, which
 * the caller has to free. The getters then lead from that object back to the stored record and its
 * page.
 */
#include "core/db/figures/text_kind.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/root_pages.h"
#include "platform/sjis.h"
#include "tests/core/db/store/memory_store.h"

namespace {

TEST(TextRecord, FourOneByteCharactersGiveFourCodes) {
  TextRec t;
  // Fields the call writes lose the 0x77 pattern; elementNo must keep it.
  std::memset(&t, 0x77, sizeof t);
  EXPECT_EQ(PDT_SetNewData(nullptr, &t, "AB1-", 100, 200, 3, 0, 50000), 1);
  EXPECT_EQ(t.count, 4);
  EXPECT_EQ(t.codes[0], 'A');
  EXPECT_EQ(t.codes[1], 'B');
  EXPECT_EQ(t.codes[2], '1');
  EXPECT_EQ(t.codes[3], '-');
  EXPECT_EQ(t.codes[4], 0);
  EXPECT_EQ(t.status, 0u);
  EXPECT_EQ(t.kind, kTextKind);
  EXPECT_EQ(t.textLineNo, 3);
  EXPECT_EQ(t.x, 100);
  EXPECT_EQ(t.y, 200);
  EXPECT_EQ(t.bbsLine, 0);
  EXPECT_EQ(t.bbsField, 0);
  EXPECT_EQ(t.elementNo, 0x77777777);  // left to the insertion
  // The corners are the placed box (0, h), (0, 0), (w, h), (w, 0).
  EXPECT_EQ(t.corner[1].x, 100);
  EXPECT_EQ(t.corner[1].y, 200);
  // Width and height come from the call, so the corners are checked against the record's own
  // values instead of fixed numbers.
  EXPECT_EQ(t.corner[0].y, 200 + t.height);
  EXPECT_EQ(t.corner[3].x, 100 + t.width);
}

TEST(TextRecord, DoubleByteCharactersAreOneCodeEach) {
  TextRec t{};
  // In Shift-JIS the first character is the two bytes 82 A0, which join into the single code
  // 0x82A0: three bytes, two codes.
  std::string s = plat::ToSjis("あA");
  PDT_SetNewData(nullptr, &t, s.c_str(), 0, 0, 1, 0, 1000);
  EXPECT_EQ(t.count, 2);
  EXPECT_EQ(t.codes[0], 0x82A0);
  EXPECT_EQ(t.codes[1], 'A');
}

TEST(TextRecord, AtMost62CodesAreStored) {
  TextRec t;
  std::memset(&t, 0x5A, sizeof t);
  // 61 + 2 + 4 characters make 67, five too many. The 62nd is a double-byte one, so the limit has
  // to count characters, not bytes, and must not split it.
  std::string s = std::string(61, 'x') + plat::ToSjis("漢字") + "yyyy";
  PDT_SetNewData(nullptr, &t, s.c_str(), 0, 0, 1, 0, 1000);
  EXPECT_EQ(t.count, 62);
  EXPECT_EQ(t.codes[61], 0x8ABF);  // 漢, the 62nd character
  EXPECT_EQ(t.work, 0x5A5A5A5A);   // nothing written past the codes
  EXPECT_EQ(t.elementNo, 0x5A5A5A5A);
  // The record still holds 62 codes here; an empty string has to reset both the count and the
  // first code.
  PDT_SetNewData(nullptr, &t, "", 0, 0, 1, 0, 1000);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.codes[0], 0);
}

// Corners may come in any order and y grows upwards, so top is the largest y. In the last case x
// runs from -3 to 9 and y from -2 to 10.
TEST(TextRecord, RectangleOfFourCorners) {
  struct {
    FmtXY c[4];
    LtrbRect want;
  } cases[] = {
      {{{0, 0}, {10, 0}, {10, 5}, {0, 5}}, {0, 5, 10, 0}},
      {{{0, 5}, {0, 0}, {10, 5}, {10, 0}}, {0, 5, 10, 0}},
      {{{-3, 7}, {4, -2}, {9, 1}, {2, 10}}, {-3, 10, 9, -2}},
  };
  for (const auto& k : cases) {
    LtrbRect r;
    EXPECT_EQ(PDT_GetRect(&r, k.c), &r);
    EXPECT_EQ(r.left, k.want.left);
    EXPECT_EQ(r.top, k.want.top);
    EXPECT_EQ(r.right, k.want.right);
    EXPECT_EQ(r.bottom, k.want.bottom);
  }
}

TEST(TextPage, NewHead) {
  DataPH h;
  // Starts from a nonzero head, so the zeros expected below must have been written by the call.
  std::memset(&h, 0x33, sizeof h);
  EXPECT_EQ(PDT_SetNewHead(&h, 9), &h);
  EXPECT_EQ(h.status, 0u);
  EXPECT_EQ(h.max, 40);
  EXPECT_EQ(h.cnt, 0);
  EXPECT_EQ(h.key[0].value, 9);
  EXPECT_EQ(h.area[3], 0);
}

// Adds a selection condition to the store. Created with zeros and nulls it filters nothing, so a
// walk covers all levels.
struct TextWalk : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  SelCondition* cond = nullptr;
  void SetUp() override {
    MemoryStore::SetUp();
    TZMC_TestTakeReports();
    cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  }
  void TearDown() override {
    // The condition belongs to the context and has to go before the base closes the store.
    DDM_DelSelCondition(ctx, cond);
    MemoryStore::TearDown();
  }
  // Returns the stored slot, so a test can set its deleted flag or watch the walk change it.
  TextRec* Add(int16_t level, const char* s, uint32_t flags = 0) {
    TextRec t{};
    PDT_SetNewData(ctx, &t, s, 0, 0, 1, flags, 1000);
    return PDT_InsertNewData(level, &t, nullptr);
  }
  // The strings the walk gives, in order, until it runs out.
  std::vector<std::string> Walk() {
    // Starts from wherever cond stands, so a second call after a full walk gives nothing.
    // Narrowing codes to char suits only one-byte texts.
    std::vector<std::string> out;
    while (SelectObj* sel = DDM_GetNextTextData(ctx, cond)) {
      EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, sel, 0), 1);
      TextRec* t = DDM_GetSelectDataAdr(ctx, sel);
      std::string s;
      for (int i = 0; i < t->count; ++i) s += static_cast<char>(t->codes[i]);
      out.push_back(s);
      DDM_SelectObjFree(ctx, sel);
    }
    return out;
  }
};

TEST_F(TextWalk, VisitsEveryLiveTextOnceThenStops) {
  Add(1, "A");
  Add(1, "B")->status |= kTextDeleted;
  Add(2, "C");
  Add(1, "D");
  // The order is by level, then by insertion: D was stored after C but sits on level 1.
  EXPECT_EQ(Walk(), (std::vector<std::string>{"A", "D", "C"}));
  // The cursor stops one past the last entry of the list, which is why the next call finds nothing
  // either.
  EXPECT_EQ(cond->cursor[0], DDM_Open_PCBInfData(ctx)->lists[2].count);
  EXPECT_EQ(DDM_GetNextTextData(ctx, cond), nullptr);
}

TEST_F(TextWalk, AnEmptyTextIsDeletedReportedAndSkipped) {
  Add(3, "A");
  TextRec* empty = Add(3, "");
  int32_t no = empty->elementNo;
  Add(3, "B");
  // Drops the three insertion reports, so the single one left is the deletion made by the walk
  // itself.
  TZMC_TestTakeReports();
  EXPECT_EQ(Walk(), (std::vector<std::string>{"A", "B"}));
  EXPECT_TRUE(empty->status & kTextDeleted);
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcDelete);
  EXPECT_EQ(reports[0].dataCode, kPageCodeTextPage);
  EXPECT_EQ(reports[0].elementNo, no);
  EXPECT_EQ(reports[0].levelOrMode, 3);
}

TEST_F(TextWalk, LevelAndTextFiltersAndTheCursor) {
  Add(1, "R1");
  Add(2, "R1  ");
  Add(2, "R2");
  // Restricts the walk to level 2 and one text. Trailing blanks don't count: the filter has one
  // and the stored text two, yet they match, and the record keeps its four codes.
  DDM_SetSelCondition(ctx, cond, nullptr, 0, 2, 0, 0, "R1 ", nullptr, 0);
  SelectObj* sel = DDM_GetNextTextData(ctx, cond);
  ASSERT_NE(sel, nullptr);
  DataPH* page = nullptr;
  TextRec* t = DDM_GetSelectDataAdr2(ctx, sel, &page);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->count, 4);
  EXPECT_EQ(page->key[0].value, 2);
  EXPECT_EQ(sel->grp[0]->data[0].pageNo, page->pageNo);
  EXPECT_EQ(sel->grp[0]->data[0].index, 0);
  // The text was found at index 0; the cursor already points to 1, where the next call goes on.
  EXPECT_EQ(cond->cursor[2], 1);
  EXPECT_EQ(cond->currentPage, page);
  EXPECT_EQ(DDM_GetLevelSelTextData(ctx, sel), 2);
  DDM_SelectObjFree(ctx, sel);
  EXPECT_EQ(DDM_GetNextTextData(ctx, cond), nullptr);
}

TEST_F(TextWalk, GettersOfASelectedText) {
  Add(4, "X", 0x100 | 1);
  SelectObj* sel = DDM_GetNextTextData(ctx, cond);
  // The flags come back whole: 0x100 and 1 together give 0x101.
  EXPECT_EQ(DDM_GetMrrRotSelTextData(ctx, sel), 0x101u);
  EXPECT_EQ(DDM_GetLevelSelTextData(ctx, sel), 4);
  DDM_SelectObjFree(ctx, sel);
  // A selection with no entries is valid input: the getters give null or 0.
  SelectObj* empty = DDM_SelectObjCreate(ctx);
  EXPECT_EQ(DDM_GetSelectDataAdr(ctx, empty), nullptr);
  EXPECT_EQ(DDM_GetLevelSelTextData(ctx, empty), 0);
  EXPECT_EQ(DDM_GetMrrRotSelTextData(ctx, empty), 0u);
  // An entry naming no page, or an index past the page's count.
  empty = DDM_SelectObj_AddData(ctx, empty, 0, 0x7777, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DDM_GetSelectDataAdr(ctx, empty), nullptr);
  DDM_SelectObjFree(ctx, empty);
}

}  // namespace
