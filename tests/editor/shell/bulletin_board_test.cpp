/*
 * Checks how the bulletin board's data block is collected from text records in the design and
 * written back to them. The fixture installs a memory store as the work file, AddText inserts
 * records tagged with a board row and column, and Texts reads back the live ones. CollectBBSData
 * turns those records into a block and a date, the BBS accessors read and edit the block, and
 * BBS_WriteBack turns it into records again. The last test covers the window and BBS_Fin, which is
 * given a raw block instead of one held by Block.
 */
#include "editor/shell/bulletin_board.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_kind.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "dialogs/tools/tools_dialogs.h"
#include "editor/shell/main_state.h"
#include "editor/shell/main_ops.h"
#include "platform/sjis.h"
#include "platform/window_class.h"
#include "tests/core/db/store/memory_store.h"

namespace {

struct Board : tolva::test::MemoryStore {
  MainWndState state{};
  void SetUp() override {
    MemoryStore::SetUp();
    state.workFile = store;
    MAIN_SetState(&state);
    ASSERT_EQ(ENV_Initialize(ctx), 1);
  }
  void TearDown() override {
    MAIN_SetState(nullptr);
    MemoryStore::TearDown();
  }
  // Takes Shift-JIS bytes. The board position is set after PDT_SetNewData has filled the record
  // and before PDT_InsertNewData stores it.
  void AddText(int row, int column, const std::string& sjis) {
    TextRec t{};
    PDT_SetNewData(ctx, &t, sjis.c_str(), 0, 0, 1, 0, 1);
    t.bbsLine = static_cast<int16_t>(row);
    t.bbsField = static_cast<int16_t>(column);
    PDT_InsertNewData(0, &t, nullptr);
  }
  // Live level-0 texts by (row, column).
  std::map<std::pair<int, int>, int> Texts() {
    // Maps each position to its record's count. Two live texts at one position would share an
    // entry, with the later count winning.
    std::map<std::pair<int, int>, int> out;
    for (DataPH* h = dam_NextPage(nullptr, kKindTexts, 1, 0); h; h = dam_NextPage(h, kKindTexts, 1, 0)) {
      auto* t = static_cast<TextRec*>(DAM_GetPageData(h));
      for (int32_t i = 0; i < FigPageRecordCount(h, sizeof(TextRec)); ++i)
        if (!(t[i].status & kTextDeleted)) out[{t[i].bbsLine, t[i].bbsField}] = t[i].count;
    }
    return out;
  }
  // Frees the collected block even when a failed ASSERT leaves the test early.
  struct Block {
    void* p;
    explicit Block(void* b) : p(b) {}
    ~Block() { MemFree(nullptr, p, "test"); }
  };
};

TEST_F(Board, AnEmptyDesignGivesAnEmptyBoardAndDate) {
  char date[kBbsDateBytes];
  // Starts with other content, so an empty result shows that the call itself cleared the date.
  std::strcpy(date, "stale");
  Block b(CollectBBSData(nullptr, date));
  ASSERT_NE(b.p, nullptr);
  EXPECT_STREQ(date, "");
  const auto* bytes = static_cast<const unsigned char*>(b.p);
  for (size_t i = 0; i < kBbsBlockBytes; i += 997) EXPECT_EQ(bytes[i], 0) << i;
}

TEST_F(Board, OutsideDataIsClampedOrSkipped) {
  AddText(1001, 0, "far");
  AddText(2, 1, std::string(20, 'a') + plat::ToSjis("漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字"));
  // Memo chunks start at column 9 and hold 62 words each, so column 25 begins at word (25 - 9) *
  // 62 = 992.
  AddText(2, 25, std::string(30, 'z'));  // the last memo chunk: 30 words from word 992
  // Numbers are stored as text; reading stops at the x and gives -42.
  AddText(3, 5, "-42x");
  AddText(kBbsDateRow, kBbsDateColumn, "2026/1/2");
  char date[kBbsDateBytes];
  Block b(CollectBBSData(nullptr, date));
  EXPECT_STREQ(date, "2026/1/2");
  const std::string cell = BBS_Cell(b.p, 2, 1);
  EXPECT_LE(cell.size(), 63u);
  EXPECT_EQ(cell.size(), 62u) << "20 bytes and 21 double-byte characters: the 22nd would be cut in two";
  EXPECT_EQ(BBS_Number(b.p, 3, 5), -42);
  EXPECT_EQ(BBS_Memo(b.p, 2)[1000], 'z');
  EXPECT_EQ(BBS_Note(b.p, 2)[1], 0) << "nothing past the memo's end";
}

TEST_F(Board, SavingWritesRowsByTheirNumbersAndMemoChunks) {
  AddText(7, 0, "old");
  TzmcReportRecorder reports;
  // Drops earlier reports, so a deletion found below comes from saving.
  TZMC_TestTakeReports();
  char date[kBbsDateBytes] = "";
  Block b(CollectBBSData(nullptr, date));
  EXPECT_STREQ(BBS_Cell(b.p, 7, 0), "old");
  BBS_Cell(b.p, 7, 0)[0] = 0;  // the user cleared it
  // Row 1: numbers 6 and 7 set, a memo of 61 characters (62 words).
  std::strcpy(BBS_Cell(b.p, 1, 0), "first");
  BBS_SetNumber(b.p, 1, 6, 3);
  BBS_SetNumber(b.p, 1, 7, 4);
  // Word 0 holds the character count. 61 characters and this word make 62 words, which fill column
  // 9 exactly and leave column 10 unused.
  BBS_Memo(b.p, 1)[0] = 61;
  for (int i = 1; i <= 61; ++i) BBS_Memo(b.p, 1)[i] = 'm';
  // Row 2: number 7 is 0: cells and number 8 only.
  std::strcpy(BBS_Cell(b.p, 2, 3), "second");
  BBS_SetNumber(b.p, 2, 6, 5);
  BBS_SetNumber(b.p, 2, 8, 1);
  BBS_Memo(b.p, 2)[0] = 5;
  // Row 3: a memo of 62 characters (63 words) needs two texts.
  BBS_SetNumber(b.p, 3, 6, 1);
  BBS_SetNumber(b.p, 3, 7, 1);
  // 63 words are one more than a chunk holds: 62 go to column 9 and the last one to column 10.
  BBS_Memo(b.p, 3)[0] = 62;
  BBS_WriteBack(b.p, "2026/3/4");
  const auto texts = Texts();
  EXPECT_EQ(texts.count({7, 0}), 0u) << "the cleared text is gone";
  EXPECT_EQ(texts.count({1, 0}), 1u);
  EXPECT_EQ(texts.at({1, 9}), 62);
  EXPECT_EQ(texts.count({1, 10}), 0u);
  // With number 7 set, the zero numbers 4 and 5 and columns 30 to 32 are written too, while a zero
  // number 8 is not.
  for (int c : {4, 5, 6, 7, 30, 31, 32}) EXPECT_EQ(texts.count({1, c}), 1u) << c;
  EXPECT_EQ(texts.count({1, 8}), 0u);
  EXPECT_EQ(texts.count({2, 3}), 1u);
  EXPECT_EQ(texts.count({2, 8}), 1u);
  // With number 7 at 0, neither number 6 nor the memo is written, although both were filled in
  // above.
  for (int c : {4, 6, 9, 30}) EXPECT_EQ(texts.count({2, c}), 0u) << c;
  EXPECT_EQ(texts.at({3, 9}), 62);
  EXPECT_EQ(texts.at({3, 10}), 1);
  EXPECT_EQ(texts.count({kBbsDateRow, kBbsDateColumn}), 1u);
  bool deletion = false;
  for (const auto& r : TZMC_TestTakeReports()) deletion |= r.operation == kTzmcDelete;
  EXPECT_TRUE(deletion) << "the member client hears of the deletion";

  // Collects again from the stored records, so these checks cover the whole way out and back.
  char again[kBbsDateBytes];
  Block c(CollectBBSData(nullptr, again));
  EXPECT_STREQ(again, "2026/3/4");
  EXPECT_STREQ(BBS_Cell(c.p, 1, 0), "first");
  EXPECT_EQ(BBS_Number(c.p, 1, 7), 4);
  EXPECT_EQ(BBS_Memo(c.p, 1)[0], 61);
  EXPECT_EQ(BBS_Memo(c.p, 1)[61], 'm');
  EXPECT_EQ(BBS_Number(c.p, 2, 8), 1);
}

TEST_F(Board, ClosingUnsavedStoresOnlyThePlacement) {
  AddText(4, 0, "keep");
  EXPECT_EQ(BulletinBoardOpen(), 1);
  ASSERT_NE(state.panels.bulletinBoard, nullptr);
  EXPECT_EQ(state.panels.bulletinBoard, BBS_GetWindow());
  // Destroyed by its owner: the block comes back unsaved and the board is gone.
  plat::DestroyWindow(BBS_GetWindow());
  EXPECT_EQ(BBS_GetWindow(), nullptr);
  EXPECT_EQ(state.panels.bulletinBoard, nullptr);
  char date[kBbsDateBytes] = "";
  void* block = CollectBBSData(nullptr, date);
  int32_t placement[4] = {10, 20, 300, 400};
  // Set beforehand so that the 0 expected after BBS_Fin shows a change.
  ENV_Of(DDM_SessionContext())->bulletin = 1;
  EXPECT_EQ(BBS_Fin(nullptr, block, placement, date, 0), 0);
  int32_t stored[4];
  // The placement lies at byte 3110 of the environment, which is not a multiple of 4, so it is
  // copied out and not read through an int32_t pointer.
  std::memcpy(stored, reinterpret_cast<char*>(ENV_Of(DDM_SessionContext())) + 3110, sizeof stored);
  EXPECT_EQ(stored[2], 300);
  EXPECT_EQ(ENV_Of(DDM_SessionContext())->bulletin, 0);
  EXPECT_STREQ(date, "");
  EXPECT_EQ(Texts().count({4, 0}), 1u);
}

}  // namespace
