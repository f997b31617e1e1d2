// Part heights: the rows of the placed shapes, their cells and CSV, heights
// written back and reported, the part files written with the heights, the
// dialog driven by script, and the layout of its windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/db/files/db_init.h"
#include "core/db/parts/chi_reader.h"
#include "core/db/parts/part_records.h"
#include "editor/info/chi_facts.h"
#include "editor/info/chi_preview_draw.h"
#include "editor/parts/preview_draw.h"
#include "editor/info/chi_preview_model.h"
#include "editor/info/part_height_dialog.h"
#include "editor/info/part_height_model.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/dc_recording.h"
#include "platform/file_dialog.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/db/parts/parts_fixture.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

// Fixture of the tests here. Each test loads shapes from part file images built in memory, places
// them as parts, and hands the rows of PartHeight_Build to the store, output or dialog code. The
// results are then read from three places: the shape records in the store, the files under dir,
// and the message boxes gathered in boxes. The scripts and hooks set on the way are global, so
// TearDown has to reset them before the next test.
struct PartHeights : parts_test::PartsDesign {
  std::vector<plat::MessageBoxCall> boxes;
  std::string dir;
  // QuilletInitialize is given the address of this member, so TearDown calls it again with null
  // before the fixture goes away.
  QuilletParam keys{};

  // The base builds the store first, because ENGENV_SetWorkStore passes it on to the code under
  // test.
  void SetUp() override {
    PartsDesign::SetUp();
    ENGENV_SetWorkStore(store);
    QuilletInitialize(nullptr, &keys, nullptr);
    dir = tolva::test::TempDir() + "heights/";
    // Files left by an earlier run would upset the tests that expect a file to be absent or the
    // folder to be empty, so the folder starts out new.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The hook captures this and must not outlive the fixture. It answers IDOK, so a message never
    // waits for a user, and the tests check the text and caption afterwards.
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
  }
  // Undoes SetUp in reverse: scripts and hooks go first, then the work store is unset while the
  // base still owns it, and the base is torn down last.
  void TearDown() override {
    PartHeightDlg_SetScript({});
    ChiOutOptDlg_SetScript({});
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    tolva::test::RestoreScriptedHooks();
    ENGENV_SetWorkStore(nullptr);
    PartsDesign::TearDown();
  }
  // A shape loaded from a part file image: two pads "1" and "2" 5 mm apart.
  DataPH* Load(const char* name, int32_t height) {
    // The image is built in memory and goes through the same loader as a part file. The page is
    // then looked up by name, so a test must use a different name for each shape it loads.
    chi_test::ChiImage img;
    img.height = height;
    chi_test::Pad one, two;
    // Coordinates are in units of 1/100000 mm, so 500000 is the 5 mm between the pads. Heights use
    // the same unit, and -1 means that no height is set.
    two.x = 500000, two.name = "2", two.pinNo = 2;
    img.pads = {one, two};
    img.lines = {chi_test::Side(0, 0, 100000, 0)};
    const std::string bytes = img.Build();
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
    EXPECT_EQ(PartLoadChiShape(ctx, &f, nullptr, name, 1, nullptr, "t"), 1);
    return PDP_SameShapeUseCheck(name, nullptr);
  }
  static ShapeRec* Shape(DataPH* page) { return PdpRecords<ShapeRec>(page); }
  ChiOutOptions Options(const std::string& native, int noOverwrite) {
    // The zeroed struct together with the copy limit of sizeof - 1 keeps folder terminated, even
    // for a path that is too long.
    ChiOutOptions o{};
    const std::string w = plat::WindowsPath(native);
    std::strncpy(o.folder, w.c_str(), sizeof o.folder - 1);
    o.noOverwrite = noOverwrite;
    return o;
  }
  std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(plat::os::ReadWholeFile(path, &bytes)) << path;
    return bytes;
  }
  // The height the part-library reader finds in a written file.
  int32_t HeightReadBack(const std::string& path, const char* as) {
    // The file is loaded as a new shape called as. That name must not be in the store yet, or the
    // lookup could find the shape the file was written from and prove nothing about the file.
    const std::string bytes = Read(path);
    ChiFile f = ChiFileOnMemory(bytes.data(), bytes.size());
    EXPECT_EQ(PartLoadChiShape(ctx, &f, nullptr, as, 1, nullptr, "back"), 1);
    DataPH* back = PDP_SameShapeUseCheck(as, nullptr);
    // -99 stands for a shape that was not found. It differs from -1, which is a valid "not set"
    // height.
    return back ? Shape(back)->height : -99;
  }
};

TEST_F(PartHeights, OneRowPerShapeNameWithItsCountAndEqualNamesShareTheFirstShapesRow) {
  DataPH* dip = Load("DIP8", 150000);
  DataPH* r = Load("R0603", -1);
  DataPH* sopA = MakeShape("SOP", {{1, "1", 0, 0}});
  DataPH* sopB = MakeShape("SOP", {{1, "1", 0, 0}});
  // The two SOP shapes get different heights so that the row's height shows which of them it was
  // taken from.
  Shape(sopA)->height = 200000;
  Shape(sopB)->height = 300000;
  Place(dip, "U1", "DIP8");
  Place(dip, "U2", "DIP8");
  Place(dip, "U3", "DIP8");
  // The trailing blanks are deliberate: the name must still fall into the row R0603, and its
  // record is checked below.
  DataPH* named = Place(r, "R1", "R0603  ");
  Place(sopA, "U4", "SOP");
  Place(sopB, "U5", "SOP");
  // Drops the reports made by loading and placing, so what is taken later comes from
  // PartHeight_Build alone.
  TZMC_TestTakeReports();
  const std::vector<PartHeightRow> rows = PartHeight_Build();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "DIP8");
  EXPECT_EQ(rows[0].count, 3);
  EXPECT_EQ(rows[1].name, "R0603");
  EXPECT_EQ(rows[2].name, "SOP");
  EXPECT_EQ(rows[2].count, 2);
  // The shared row keeps one shape's number and that shape's height.
  ASSERT_TRUE(rows[2].shapeKey == sopA->key[3].value || rows[2].shapeKey == sopB->key[3].value);
  // Either shape may stand for the row, but number and height must belong to the same one.
  EXPECT_EQ(rows[2].height, rows[2].shapeKey == sopA->key[3].value ? 200000 : 300000);
  // The placed part's name lost its blanks in the record, and that was reported.
  EXPECT_STREQ(PdpRecords<SymbolRec>(named)->partName, "R0603");
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].elementNo, PdpRecords<SymbolRec>(named)->elementNo);

  // The name cell is one blank and the name filled up to 40 characters, here 4 + 36. The count is
  // filled up to 4 characters, and 150000 units become 1.50 mm.
  EXPECT_EQ(PartHeight_Cells(rows[0]), (std::vector<std::string>{" " + std::string("DIP8") + std::string(36, ' '),
                                                                  "3   ", "1.50 "}));
  EXPECT_EQ(PartHeight_Cells(rows[1])[2], "0 ");  // -1: not set
  const std::string body = PartHeight_CsvBody(rows);
  // The body opens with an empty row and the heading row. Each row starts with two empty columns.
  EXPECT_EQ(body.substr(0, body.find("DIP8")), ",,\n,,シンボル名,合計,高さ,\n,,");
  EXPECT_NE(body.find(",,DIP8,3,1.50,\n,,R0603,1,0,\n"), std::string::npos) << body;
}

TEST_F(PartHeights, StoringWritesChangedHeightsIntoTheShapeRecordsAndReportsEach) {
  DataPH* a = Load("A", -1);
  DataPH* b = Load("B", 100000);
  Place(a, "U1", "A");
  Place(b, "U2", "B");
  std::vector<PartHeightRow> rows = PartHeight_Build();
  TZMC_TestTakeReports();
  // 2.345 mm times 100000 is 234500, the value expected in the record below. Only the row is
  // changed here; the shape keeps -1 until PartHeight_Store runs.
  rows[0].height = PartHeight_FromMm(2.345);
  EXPECT_EQ(PartHeight_Store(rows), 1);  // B unchanged
  EXPECT_EQ(Shape(a)->height, 234500);
  EXPECT_EQ(Shape(b)->height, 100000);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].operation, kTzmcUpdate);
  // The report names the shape by its indexElementNo, not by the number of a part placed with it.
  EXPECT_EQ(reports[0].elementNo, Shape(a)->indexElementNo);
  // 0.000005 mm is exactly half a unit and becomes 1.
  EXPECT_EQ(PartHeight_FromMm(0.000005), 1);  // halves away from zero
}

TEST_F(PartHeights, PartFilesCarryTheRowHeightAndAnExistingFileStaysUnderNoOverwrite) {
  Place(Load("A", -1), "U1", "A");
  Place(Load("B", -1), "U2", "B");
  Place(Load("C", -1), "U3", "C");
  std::vector<PartHeightRow> rows = PartHeight_Build();
  // The height is set only in the rows and never stored, so the shapes still hold -1. A 120000 in
  // a file can therefore only come from its row.
  for (PartHeightRow& r : rows) r.height = 120000;
  std::ofstream(dir + "B.CHI") << "old";
  // Skipping B.CHI because it exists is no failure: the result is 1, no box appears, and the other
  // two files are written.
  ASSERT_EQ(PartHeight_ChiOut(ctx, nullptr, rows, {0, 1, 2}, Options(dir, 1)), 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Read(dir + "B.CHI"), "old");
  EXPECT_EQ(HeightReadBack(dir + "A.CHI", "BACKA"), 120000);
  EXPECT_EQ(HeightReadBack(dir + "C.CHI", "BACKC"), 120000);
  // The written file's facts: height, pins and the distance of pins 1 and 2.
  ChiFileFacts facts;
  std::string error;
  ASSERT_EQ(ChiFacts_ReadFile(plat::WindowsPath(dir + "A.CHI"), {}, &facts, &error), 1) << error;
  const std::vector<std::string> fields = ChiFacts_Fields(facts);
  // 120000 units are 1.200 mm, and the pads 500000 units apart give 5.000 in field 5.
  EXPECT_EQ(fields[3], "1.200");
  EXPECT_EQ(fields[4], "2");
  EXPECT_EQ(fields[5], "5.000");
  EXPECT_EQ(fields[1], std::to_string(fs::file_size(dir + "A.CHI")) + " byte");
}

TEST_F(PartHeights, AFileThatCannotBeMadeStopsTheOutputAndKeepsTheFilesBeforeIt) {
  Place(Load("A", -1), "U1", "A");
  Place(Load("B", -1), "U2", "B");
  Place(Load("C", -1), "U3", "C");
  const std::vector<PartHeightRow> rows = PartHeight_Build();
  // A folder of the same name keeps the file from being created.
  fs::create_directories(dir + "B.CHI");  // in the way of B's file
  // The rows are written from the last to the first: C succeeds, B fails and ends the run with 0
  // and one box, and A is never tried. The two file checks below depend on this order.
  EXPECT_EQ(PartHeight_ChiOut(ctx, nullptr, rows, {0, 1, 2}, Options(dir, 0)), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "CHIファイル作成エラー");
  EXPECT_EQ(boxes[0].caption, "部品高さＣＨＩ");
  EXPECT_TRUE(fs::exists(dir + "C.CHI"));   // written first, from the last row
  EXPECT_FALSE(fs::exists(dir + "A.CHI"));  // not reached
  // A shape name that would leave the folder is refused the same way.
  boxes.clear();
  std::vector<PartHeightRow> bad = rows;
  // Joined to dir/sub, this name would lead back to dir/A.CHI. That file does not exist yet, so
  // the last check would notice it being written there.
  bad[0].name = "..\\A";
  EXPECT_EQ(PartHeight_ChiOut(ctx, nullptr, bad, {0}, Options(dir + "sub/", 0)), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "CHIファイル作成エラー");
  EXPECT_FALSE(fs::exists(dir + "A.CHI"));
}

TEST_F(PartHeights, TheDialogPreviewsOneRowSetsHeightsKeepsThemAfterEscAndWritesTheCsv) {
  Place(Load("A", -1), "U1", "A");
  Place(Load("B", -1), "U2", "B");
  Place(Load("C", 50000), "U3", "C");
  TZMC_TestTakeReports();
  // The file name and the typed height are queued before the dialog opens, as the script below
  // uses them up while PartHeightDlg_Open is still running.
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(dir + "CHI-COUNT-HEIGHT.CSV"));
  quillet::ScriptAnswer({{"1.5"}});
  PartHeightDlg_SetScript([&](PartHeightDialog& d) {
    QListWidget* list = d.List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_FALSE(d.Control(kPartHeightSet)->isEnabled());
    list->setCurrentRow(1);
    // PreviewRow counts from 1, so list row 1 gives 2, and 0 means that no single row is
    // previewed.
    EXPECT_EQ(d.PreviewRow(), 2);
    EXPECT_TRUE(d.Control(kPartHeightSet)->isEnabled());
    list->item(0)->setSelected(true);
    EXPECT_EQ(d.PreviewRow(), 0);  // two rows: the black square only
    // Takes the scripted 1.5 and applies it to both selected rows, A and B. The selection is
    // cleared afterwards.
    d.Command(kPartHeightSet);
    EXPECT_TRUE(d.Selected().empty());
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toStringList()[2].toStdString(), "1.50 ");
    d.Command(kPartHeightCsv);
    // Esc does not take the heights back: the shape records checked after the dialog has closed
    // hold 150000 for A and B, while C keeps its 50000.
    d.reject();  // Esc
  });
  EXPECT_EQ(PartHeightDlg_Open(nullptr, nullptr), 1);
  EXPECT_EQ(Shape(PDP_SameShapeUseCheck("A", nullptr))->height, 150000);
  EXPECT_EQ(Shape(PDP_SameShapeUseCheck("B", nullptr))->height, 150000);
  EXPECT_EQ(Shape(PDP_SameShapeUseCheck("C", nullptr))->height, 50000);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 2u);  // the two changed shapes
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "CSVファイルを出力しました\n\nCHI-COUNT-HEIGHT.CSV");
  EXPECT_EQ(boxes[0].caption, "部品高さ編集");
  // The file is written in Shift-JIS and has to be converted before it is compared with the
  // literals here.
  const std::string csv = plat::FromSjis(Read(dir + "CHI-COUNT-HEIGHT.CSV"));
  EXPECT_NE(csv.find(".TPW,"), std::string::npos);
  EXPECT_NE(csv.find(",,,,,\n,,\n,,シンボル名,合計,高さ,\n,,A,1,1.50,\n,,B,1,1.50,\n,,C,1,0.50,\n"), std::string::npos)
      << csv;
}

TEST_F(PartHeights, TheOutputButtonAsksForTheFolderAndCancelWritesNothing) {
  Place(Load("A", 70000), "U1", "A");
  ChiOutOptDlg_SetScript([&](ChiOutOptDialog& d) {
    EXPECT_TRUE(qobject_cast<QCheckBox*>(d.Control(kChiOutNoOverwrite))->isChecked());
    // Command 2 is Cancel and command 1, used further down, is OK.
    d.Command(2);
  });
  PartHeightDlg_SetScript([&](PartHeightDialog& d) {
    d.List()->setCurrentRow(0);
    d.Command(kPartHeightChi);
  });
  EXPECT_EQ(PartHeightDlg_Open(nullptr, nullptr), 1);
  EXPECT_TRUE(fs::is_empty(dir));
  // OK with the folder of the test: the file is there with the height.
  ChiOutOptDlg_SetScript([&](ChiOutOptDialog& d) {
    const std::string w = plat::WindowsPath(dir);
    // Options returns the dialog's own options, so writing into folder stands in for choosing one.
    // The earlier dialog script stays set and presses the output button again on the second
    // opening.
    std::strncpy(d.Options().folder, w.c_str(), sizeof d.Options().folder - 1);
    d.Command(1);
  });
  EXPECT_EQ(PartHeightDlg_Open(nullptr, nullptr), 1);
  EXPECT_EQ(HeightReadBack(dir + "A.CHI", "BACK"), 70000);
}

TEST_F(PartHeights, WithoutPartsOnlyTheMessageShows) {
  bool ran = false;
  // The flag proves that no dialog was run, since the return value is 1 here as well.
  PartHeightDlg_SetScript([&](PartHeightDialog&) { ran = true; });
  EXPECT_EQ(PartHeightDlg_Open(nullptr, nullptr), 1);
  EXPECT_FALSE(ran);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "部品データはありません");
  EXPECT_EQ(boxes[0].caption, "部品データ（高さ）情報");
}

TEST_F(PartHeights, WindowsLayout) {
  Place(Load("A", -1), "U1", "A");
  std::vector<PartHeightRow> rows = PartHeight_Build();
  // Both windows are built directly and only measured, so no script is needed.
  PartHeightDialog d(nullptr, rows);
  tolva::test::ExpectCleanLayout(&d);
  ChiOutOptions o = PartHeight_DefaultChiOptions();
  ChiOutOptDialog opt(nullptr, o);
  tolva::test::ExpectCleanLayout(&opt);
}

}  // namespace

namespace {

using PartFilePreview = PartHeights;

// Uses the PartHeights fixture under a second suite name.
TEST_F(PartFilePreview, APreviewDrawsThePartAndLeavesAUserShapeOfTheLoadingNameAlone) {
  ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);  // the display tables the painters read
  ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  // The user's shape takes the very name the preview loads under, which forces the preview to use
  // another one.
  DataPH* user = MakeShape("********", {{1, "1", 0, 0}});
  const int32_t userKey = user->key[3].value;
  chi_test::ChiImage img;
  img.pads = {chi_test::Pad{}};
  img.lines = {chi_test::Side(0, 0, 100000, 0)};
  std::ofstream(dir + "P.chi", std::ios::binary) << img.Build();
  // With eight stars taken, the last star gives way to a digit.
  EXPECT_EQ(PreviewFreeShapeName(), "*******1");
  plat::RecordingDc dc;
  ASSERT_EQ(ChiPreview_Draw(ctx, nullptr, &dc, plat::WindowsPath(dir), "P"), 1);
  EXPECT_FALSE(dc.Calls().empty());
  int32_t key = -1;
  ASSERT_NE(PDP_SameShapeUseCheck("********", &key), nullptr);
  // The same key shows that the user's shape was neither replaced nor loaded anew.
  EXPECT_EQ(key, userKey);
  EXPECT_EQ(PDP_SameShapeUseCheck("*******1", nullptr), nullptr);  // the loaded part is gone again
  plat::RecordingDc none;
  // A part without a file gives 0.
  EXPECT_EQ(ChiPreview_Draw(ctx, nullptr, &none, plat::WindowsPath(dir), "MISSING"), 0);
}

}  // namespace
