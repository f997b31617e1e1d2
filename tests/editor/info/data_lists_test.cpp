// The line, text, plane, rats and part data lists: what they count on a
// small design, their cells, their CSV bytes with a fixed clock, and the
// windows' layout.
#include <gtest/gtest.h>

#include <QListWidget>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/files/db_init.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/info/data_count.h"
#include "editor/info/data_csv.h"
#include "editor/info/data_list_dialog.h"
#include "editor/info/rats_part_count.h"
#include "editor/parts/text_level_sel.h"
#include "editor/shell/engine_env.h"
#include "platform/file_dialog.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/store/memory_store.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

// Each test gets a memory store with an initialised design named B1, hooks that answer the message
// boxes and the save dialog, and a fixed clock. Scope and level filter are static in DataListModel
// and so shared by its objects: a test sets the filter before it builds a model, or calls
// Recollect afterwards. The tests then compare the table, its cells, the CSV text or the reports
// left behind.
struct DataLists : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  std::vector<plat::MessageBoxCall> boxes;
  std::string chosen;  // what the save dialog answers
  int chooserCalls = 0;

  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ENGENV_SetWorkStore(store);
    ENV_SetPCBfilename(DDM_Open_EnvironTable(ctx), "B1");
    // Scope and filter outlive a test. A scope left at kScopeParts by one test would change the
    // totals of the next, so both are put back here. In the filter 0 keeps a level and 1 leaves it
    // out.
    DataListModel::ResetScope();
    std::fill(DataListModel::Filter().begin(), DataListModel::Filter().end(), 0);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    // The title and the extension are checked on each call, whichever test opens the dialog. The
    // name offered is kept in lastName, and an empty chosen stands for a cancelled dialog.
    plat::SetFileDialogHook([this](const plat::FileDialogCall& c) {
      ++chooserCalls;
      EXPECT_EQ(c.title, "CSVファイル名の指定");
      EXPECT_EQ(c.defaultExt, "CSV");
      lastName = c.name;
      return chosen;
    });
    DataCsv_SetClock([] {
      // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026/12. The single
      // digits of minute and second show in kHead that the CSV writes them unpadded, as 0:5:9.
      std::tm t{};
      t.tm_year = 2026 - 1900, t.tm_mon = 11, t.tm_mday = 16, t.tm_hour = 0, t.tm_min = 5, t.tm_sec = 9;
      return t;
    });
    // Drops what the set-up itself reported, so that a test counts only the reports of its own
    // steps.
    TZMC_TestTakeReports();
  }
  // The hooks capture this fixture and have to go before it is destroyed. The work store is taken
  // away from the engine before MemoryStore::TearDown ends the store it points to.
  void TearDown() override {
    DataCsv_SetClock({});
    tolva::test::RestoreScriptedHooks();
    ENGENV_SetWorkStore(nullptr);
    MemoryStore::TearDown();
  }
  std::string lastName;

  // Address of row k, counted from 0: past the page header and 16 more bytes, then k whole rows. k
  // isn't checked against the table's size.
  ZLinTbl* LineRow(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                      size_t(k) * sizeof(ZLinTbl));
  }
  static void FigLine(int16_t level, int32_t row, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, row, -1, -1, -1, 0, 0, 100000, 0);
    // The status bits are or-ed in after the record is made, so those set by PDL_MakeNewQNLine
    // stay.
    r.status |= status;
    // A failed ASSERT leaves only this helper, not the calling test, and it needs a void function.
    // That is why Text, which returns a record, has no such check.
    ASSERT_NE(PDL_InsertNewData(level, &r, nullptr), nullptr);
  }
  // Inserts a text of chars letters; 0 gives the empty text that the text list deletes. The record
  // that the insertion returns is handed on, so a test can read its element number and later its
  // status. chars must fit the codes array.
  static TextRec* Text(int16_t level, int32_t row, int16_t chars) {
    TextRec t{};
    t.kind = 0x3300;
    t.textLineNo = row;
    t.count = chars;
    for (int i = 0; i < chars; ++i) t.codes[i] = 'A';
    DataPH* page = nullptr;
    return PDT_InsertNewData(level, &t, &page);
  }
  // A placed part of the shape with two shape lines of row 9 on level 1.
  static SymbolRec* Part(const char* name, int32_t shape, bool withLines = true) {
    DataPH* ph = PDP_AllocNewDataArea_Sym();
    auto* part = static_cast<SymbolRec*>(DAM_GetPageData(ph));
    part->shapeKey = shape;
    std::memset(part->partName, 0, sizeof part->partName);
    // Copied by length into a zeroed field, so trailing blanks of the name are kept. The name must
    // be shorter than the field to leave a closing zero.
    std::memcpy(part->partName, name, std::strlen(name));
    // Derived from the shape: shape 2 gives 502. Parts of one shape therefore share the number,
    // and tests that tell parts apart by it use different shapes.
    part->elementNo = 500 + shape;
    // Shape lines belong to the shape, not to the instance. They are made only if the shape has no
    // such page yet, so two parts of shape 77 share one page with two lines.
    if (withLines && !dam_NextPage(nullptr, kKindShapeLine, 4, shape)) {
      int16_t serial = 0;
      DataPH* lines = dam_AppendPage(kKindShapeLine, kDataPHBytes + 2 * sizeof(QNFigRec), 1, 0, 0, shape, &serial);
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(lines));
      for (int i = 0; i < 2; ++i) {
        recs[i] = QNFigRec{};
        recs[i].kind = kFigKindLine;
        recs[i].tableNo = 9;
      }
      // The records were written straight into the page, which has room for just these two, so the
      // count has to be set by hand.
      dam_Set_cnt_of_DataPH(lines, 2);
    }
    return part;
  }
  std::string Csv(const std::string& name) {
    // Read as binary so that line ends are compared as they were written. A file that is missing
    // gives an empty string, which fails the comparison instead of stopping the test.
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return plat::FromSjis(s.str());
  }
};

const char* const kHead = "B1.TPW,2026/12/16:0:5:9,,,,,\n,,,,,\n";

TEST_F(DataLists, ADesignWithoutLinesListsOnlyTheTotalAndItsCsvSaysSo) {
  DataListModel m(kDataLines);
  ASSERT_EQ(m.Table().size(), 1u);
  EXPECT_EQ(DataCount_Cells(m.Table()[0], true)[0], "合計");
  EXPECT_EQ(m.Table()[0].count, 0);
  chosen = plat::WindowsPath(tolva::test::TempDir() + "LINE-COUNT.CSV");
  // No level is left out, so the level line reads 全表示 in place of a list of levels. The result 1
  // means that the file was written, and the message box checked below follows it.
  ASSERT_EQ(DataCsv_Write(nullptr, DataCount_CsvName(kDataLines), DataCount_CsvBody(m.Table(), kScopeBoth,
                                                                                    DataListModel::Filter(), {"A"})),
            1);
  EXPECT_EQ(lastName, "LINE-COUNT.CSV");
  EXPECT_EQ(Csv("LINE-COUNT.CSV"), std::string(kHead) +
                                       ",表示対象,合計,,,,,\n,表示ﾚﾍﾞﾙ,全表示\n,,\n,,No.,ﾗｲﾝ幅,Dno,形状,数,\n"
                                       ",,合計,,,,0,\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ファイルを出力しました");
  EXPECT_EQ(boxes[0].caption, "情報");
}

TEST_F(DataLists, LinesCountByRowSortedWithTheirApertureAndLevelsLeftOut) {
  TszTblRec* a = TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), 3);
  ASSERT_EQ(a->number, 3);
  // 100000 units make a millimetre, so 30000 shows as 0.300. The negative D code is there to show
  // that the CSV keeps the sign while the window drops it.
  a->outX = 30000, a->dCode = -12, a->shape = 1;
  LineRow(5)->aptNo = 3;
  // Aperture number 0 means none is set: the cell shows ---- and the CSV 0.000 with 未設定.
  LineRow(2)->aptNo = 0;
  FigLine(1, 5);
  FigLine(1, 2);
  FigLine(1, 5);
  // Neither this deleted line nor the one on level 2 may count. Rows 2 and 5 remain, with one and
  // two lines, and the total is 3.
  FigLine(1, 4, kFigDeleted);
  FigLine(2, 7);
  DataListModel::Filter()[1] = 1;  // level 2 left out
  DataListModel m(kDataLines);
  DataCountTable& t = m.Table();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(DataCount_Cells(t[0], false), (std::vector<std::string>{"2 ", "----", "0 ", "－", " 1 "}));
  // The CSV has to be built before the cells of t[1] are read. DataCount_Cells turns that row's D
  // code from -12 into 12 and leaves it so in the table, while the CSV is expected to hold -12.
  const std::string csv = DataCount_CsvBody(t, kScopeBoth, DataListModel::Filter(), {"A", "B"});
  EXPECT_NE(csv.find(",,2,0.000,0,未設定,1,\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",,5,0.300,-12,角,2,\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",表示ﾚﾍﾞﾙ,1  A\n,,\n"), std::string::npos) << csv;
  EXPECT_EQ(DataCount_Cells(t[1], false), (std::vector<std::string>{"5 ", "   0.300 ", "12 ", "□", " 2 "}));
  EXPECT_EQ(t[1].dcode, 12);  // shown absolute and kept so
  EXPECT_EQ(DataCount_Cells(t[2], true), (std::vector<std::string>{"合計", "", "", "", " 3 "}));
  // A filter leaving every level out is accepted: the total alone.
  std::fill(DataListModel::Filter().begin(), DataListModel::Filter().end(), 1);
  m.Recollect();
  ASSERT_EQ(m.Table().size(), 1u);
  EXPECT_EQ(m.Table()[0].count, 0);
}

TEST_F(DataLists, ScopesCountTheDesignThePartsOrBothAndTheSameScopeAgainDoesNothing) {
  FigLine(1, 5);
  Part("R1", 77);
  Part("R2", 77);  // a second instance counts the shape's lines again
  DataListModel m(kDataLines);
  // Row 5 of the design, row 9 of the shape and the total. Two parts with two shape lines each
  // give 4, and with the design's own line the total is 5.
  ASSERT_EQ(m.Table().size(), 3u);
  EXPECT_EQ(m.Table()[1].tableNo, 9);
  EXPECT_EQ(m.Table()[1].count, 4);
  EXPECT_EQ(m.Table()[2].count, 5);
  // Collections shows whether the design was counted again. Choosing the current scope returns
  // false and must leave it as it was.
  const int before = m.Collections();
  EXPECT_FALSE(m.SetScope(kScopeBoth));
  EXPECT_EQ(m.Collections(), before);
  EXPECT_TRUE(m.SetScope(kScopeOwn));
  EXPECT_EQ(m.Table().back().count, 1);
  EXPECT_TRUE(m.SetScope(kScopeParts));
  EXPECT_EQ(m.Table().back().count, 4);
  EXPECT_EQ(DataListModel::Scope(), kScopeParts);  // kept for the next opening
  // Scope is static, so a new model starts with the parts alone: 4, not 5.
  DataListModel next(kDataLines);
  EXPECT_EQ(next.Table().back().count, 4);
}

TEST_F(DataLists, AMirroredPartCountsItsShapeOnTheSwappedLevel) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  // Level 1 is the second row, one kLevelRowBytes past the start of the rows. The check of its
  // number guards this arithmetic.
  auto* row = reinterpret_cast<LevelRec*>(static_cast<char*>(DAM_GetPageData(levels)) + kLevelRowsOffset +
                                          kLevelRowBytes);
  ASSERT_EQ(row->number, 1);
  row->pairLevel = 2;
  const int16_t swapped = TLV_GetSwapLevel(levels, 1);
  ASSERT_EQ(swapped, 2);
  // Bit 0 of placement marks the part as mirrored, which moves its level 1 lines to level 2 for
  // counting.
  Part("R1", 77)->placement |= 1;  // its shape lines lie on level 1
  LevelFilter& filter = DataListModel::Filter();
  filter[0] = 1;  // level 1 out, the swapped level in: counted
  DataListModel m(kDataLines);
  EXPECT_EQ(m.Table().back().count, 2);
  // The reverse case: the level the lines are stored on is in and the swapped one is out, and
  // nothing counts. Together the two cases prove that the filter is asked about the swapped level.
  filter[0] = 0;
  filter[swapped - 1] = 1;
  m.Recollect();
  EXPECT_EQ(m.Table().back().count, 0);
}

TEST_F(DataLists, TheLevelLineListsIncludedLevelsFiveToALine) {
  const std::vector<std::string> names = {"A", "", "C", "D", "E", "F", "G", "H"};
  LevelFilter filter(8, 0);
  // Levels 7 and 8 go out, which leaves 1 to 6. Five fit on the first line and the sixth moves to
  // a second one that starts with two empty cells. Level 2 has no name and keeps its place as a
  // number with blanks.
  filter[6] = filter[7] = 1;  // six levels left in
  // One zeroed row is a whole table here, because the last row is taken as the total.
  DataCountTable total(1);
  const std::string csv = DataCount_CsvBody(total, kScopeOwn, filter, names);
  EXPECT_EQ(csv, ",表示対象,単体,,,,,\n,表示ﾚﾍﾞﾙ,1  A,2   ,3  C,4  D,5  E\n,,6  F\n,,\n"
                 ",,No.,ﾗｲﾝ幅,Dno,形状,数,\n,,合計,,,,0,\n");
  // With every level left out the label stands alone, without a cell for a level.
  std::fill(filter.begin(), filter.end(), 1);
  EXPECT_NE(DataCount_CsvBody(total, kScopeOwn, filter, names).find(",表示ﾚﾍﾞﾙ\n,,\n"), std::string::npos);
}

TEST_F(DataLists, OpeningTheTextListDeletesEmptyTextsOfIncludedLevelsAndReportsEach) {
  TextRec* empty = Text(1, 2, 0);
  const int32_t no = empty->elementNo;
  Text(1, 2, 3);
  TextRec* kept = Text(2, 2, 0);  // its level is left out
  DataListModel::Filter()[1] = 1;
  TZMC_TestTakeReports();  // the insertions' own
  // Building the model is enough to delete the empty texts; no window is needed. The record stays
  // in its page with kTextDeleted set, so the pointers above can still be read.
  DataListModel m(kDataTexts);
  EXPECT_NE(empty->status & kTextDeleted, 0u);
  EXPECT_EQ(kept->status & kTextDeleted, 0u);
  // Only the text of three letters counts: one empty text has just been deleted and the other lies
  // on the level left out.
  EXPECT_EQ(m.Table().back().count, 1);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcDelete);
  EXPECT_EQ(reports[0].dataCode, 0x34020u);
  EXPECT_EQ(reports[0].elementNo, no);
}

TEST_F(DataLists, PlanesCountOncePerLivePage) {
  for (bool deleted : {false, false, true}) {
    DataPH* page = PZB_AppendPlanePage(1, 0, 4, 0, nullptr);
    ASSERT_NE(page, nullptr);
    auto* recs = static_cast<PzbRec*>(DAM_GetPageData(page));
    recs[0].head = MakePzbHead(kPzbOutlineHead, 6, 4, 0);
    // Five records on the page still make one plane. The third page is marked deleted, so table
    // number 6 counts 2, neither 3 nor 10.
    page->cnt = 5;
    if (deleted) dam_Set_status_of_DataPH(page, kPlanePageDeleted);
  }
  DataListModel m(kDataPlanes);
  ASSERT_EQ(m.Table().size(), 2u);
  EXPECT_EQ(m.Table()[0].tableNo, 6);
  EXPECT_EQ(m.Table()[0].count, 2);
}

TEST_F(DataLists, NoRatsGiveOnePlaceholderRow) {
  const std::vector<RatsCountRow> rows = RatsCount_Build();
  ASSERT_EQ(rows.size(), 1u);
  // The window leaves level and line blank in the placeholder row, while the CSV writes 0 for
  // both.
  EXPECT_EQ(RatsCount_Cells(rows[0]), (std::vector<std::string>{"    ", "     ", " 0 "}));
  EXPECT_EQ(RatsCount_CsvBody(rows), ",,\n,,ﾚﾍﾞﾙ№,ﾗｲﾝ№,合計,\n,,0,0,0\n,,総合計,,0,\n");
}

TEST_F(DataLists, PartNamesDifferingByTrailingBlanksCountAsOneAndAreReported) {
  SymbolRec* a = Part("R1", 1, false);
  // Collecting also trims the stored name to R1, which makes both parts one row. Only this part
  // was changed, so only its element number is reported.
  SymbolRec* b = Part("R1 ", 2, false);
  Part("C3", 3, false);
  const std::vector<PartCountRow> rows = PartCount_Build();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "C3");
  EXPECT_EQ(rows[1].name, "R1");
  EXPECT_EQ(rows[1].count, 2);
  // Row names are held in Shift-JIS and must be converted before comparing. The total is labelled
  // differently in the window and in the CSV, which writes 総合計.
  EXPECT_EQ(plat::FromSjis(rows[2].name), " 合 計");
  EXPECT_EQ(rows[2].count, 3);
  EXPECT_STREQ(a->partName, "R1");
  EXPECT_STREQ(b->partName, "R1");
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  EXPECT_EQ(reports[0].dataCode, kPageCodeSymbol);
  EXPECT_EQ(reports[0].elementNo, b->elementNo);
  EXPECT_EQ(PartCount_CsvBody(rows), ",,\n,,部品名,合計,\n,,C3,1,\n,,R1,2,\n,,総合計,3,\n");
}

TEST_F(DataLists, WithoutPartsOnlyTheMessageShows) {
  bool ran = false;
  // The script would run as soon as a list window opened, so ran staying false proves that none
  // did. It refers to a local variable and is cleared before the test ends.
  DataListDlg_SetScript([&](DataListDialog&) { ran = true; });
  EXPECT_EQ(PartDataInfoDlg_Open(nullptr, nullptr), 1);
  DataListDlg_SetScript({});
  EXPECT_FALSE(ran);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "部品データはありません");
  EXPECT_EQ(boxes[0].caption, "部品データ情報");
}

TEST_F(DataLists, ACancelledChooserWritesNothingAndAFailedCreateSaysWhy) {
  chosen = "";
  EXPECT_EQ(DataCsv_Write(nullptr, "RAT-COUNT.CSV", ",,\n"), 0);
  EXPECT_EQ(chooserCalls, 1);
  EXPECT_TRUE(boxes.empty());
  // The folder doesn't exist, so the file can't be created. Cancel and failure both return 0; only
  // the message box tells them apart.
  chosen = plat::WindowsPath(tolva::test::TempDir() + "no-such-folder/RAT-COUNT.CSV");
  EXPECT_EQ(DataCsv_Write(nullptr, "RAT-COUNT.CSV", ",,\n"), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "保存");
}

TEST_F(DataLists, TheListWindowShowsTheRowsAndWritesTheCsvFromItsButton) {
  FigLine(1, 5);
  chosen = plat::WindowsPath(tolva::test::TempDir() + "LINE-COUNT.CSV");
  std::unique_ptr<DataListDialog> d = DataListDlg_Create(nullptr, kDataLines);
  EXPECT_EQ(d->windowTitle().toStdString(), "ラインデータ情報");
  ASSERT_EQ(d->List()->count(), 2);
  EXPECT_EQ(d->Cells(1)[0], "合計");
  // Command stands for pressing the control with that id. The scope is changed first so that the
  // CSV written next must say 単体.
  d->Command(kListScopeOwn);
  EXPECT_EQ(DataListModel::Scope(), kScopeOwn);
  d->Command(kListCsv);
  EXPECT_NE(Csv("LINE-COUNT.CSV").find(",表示対象,単体,"), std::string::npos);
  d->Command(1);
  EXPECT_EQ(d->result(), plat::IDOK);
}

TEST_F(DataLists, LevelsChosenInTheListRecollectAndCancelLeavesTheList) {
  FigLine(1, 5);
  FigLine(2, 5);
  std::unique_ptr<DataListDialog> d = DataListDlg_Create(nullptr, kDataLines);
  // Cancel: nothing is collected, even with the filter changed meanwhile.
  DataListModel::Filter()[1] = 1;
  // The answer 0 means cancel. The filter was changed just before, so a needless collection would
  // show up as 1 in place of 2.
  LevelSelDlg_SetTestHook([](int32_t*) { return 0; });
  d->Command(kListLevels);
  EXPECT_EQ(d->Cells(1)[4], " 2 ");
  // OK: level 2 left out, the list collected anew.
  DataListModel::Filter()[1] = 0;
  // The flags are indexed by level less one, and the answer 1 means OK.
  LevelSelDlg_SetTestHook([](int32_t* flags) {
    flags[1] = 1;
    return 1;
  });
  d->Command(kListLevels);
  EXPECT_EQ(d->Cells(1)[4], " 1 ");
  LevelSelDlg_SetTestHook(nullptr);
}

TEST_F(DataLists, ListWindowsLayout) {
  // Without a part the part list would have nothing but its message to show.
  Part("R1", 1, false);
  for (int kind : {kDataLines, kDataTexts, kDataPlanes}) tolva::test::ExpectCleanLayout(DataListDlg_Create(nullptr, kind).get());
  tolva::test::ExpectCleanLayout(RatsListDlg_Create(nullptr).get());
  tolva::test::ExpectCleanLayout(PartListDlg_Create(nullptr).get());
}

}  // namespace
