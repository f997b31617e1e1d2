// The Gerber writer run and the RS-274X assembly: the files, their frame and
// aperture definitions, the boxes at the end, and gerbv reading every
// RS-274X file back.
#include "editor/plot/gb_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor/plot/gb_rs274x.h"
#include "tests/editor/plot/gb_fixture.h"

namespace {

using gb_test::Circle;
using gb_test::Exists;
using gb_test::GbFixture;
using gb_test::ReadFile;

// Caption of the single box that closes a run without abort. A run that returns 0 uses
// kAbortCaption on the failed step's box and on the closing box alike.
constexpr const char* kDoneCaption = "確認";
constexpr const char* kAbortCaption = "警告 ****** 異常終了!! ******";

// One flash per D-code of the list as a via pass writes it: {D-code row of
// the aperture table, x, y in mm}.
struct Flash {
  // Direct index into rows, which a test's Table call fills so that number 1 stands at rows[1].
  int32_t row;
  double x, y;
};

// Writes through the same calls a real pass uses: open, repeat, select, coordinate, record, close.
// Returns 0 as soon as one of them fails, which the run takes as a failed step, and otherwise the
// result of the close.
int WriteFlashes(OutRunState& run, const std::vector<Flash>& flashes, GbOutParam* p, GbCodeTbl* codes,
                 GbDcodeUse* use) {
  // The run has already put the control code into this file, so it is opened as it stands and the
  // flashes land after that code.
  const OutHandle h = OutCreateFile(nullptr, run.gbFilePath, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) return 0;
  for (const Flash& f : flashes) {
    // Restarted for each flash, so one flash goes onto all its panels before the next flash
    // begins.
    GbRepeat_Init(run, &p->cur);
    // Must be set before GbSelectDcode, which gets no code as an argument. The row is read at this
    // moment, so an automatic code assigned earlier in the run is seen here as its negative
    // number.
    run.gbCurDcode = p->apertureTbl->rows[f.row].dcode;
    if (!GbSelectDcode(run, h, nullptr, &p->cur, codes->aperture, codes->eob)) return 0;
    do {
      // Design units are 1/100000 mm: 2.5 mm becomes 250000, which a 3.4 metric file writes as
      // 0025000.
      if (!GbOutCoord(run, h, nullptr, &p->cur, codes->flash, codes->eob, static_cast<int32_t>(f.x * 100000),
                      static_cast<int32_t>(f.y * 100000)))
        return 0;
      GbDcodeUse_Add(use, run.gbCurDcode, f.row, 1, 0);
    } while (GbRepeat_Next(run, &p->cur) == 0);
  }
  return OutCloseFile(run, nullptr, h, 0);
}

struct GbRun : GbFixture {
  // Files are numbered from 1 while sets count from 0: Gerber(2) reads B1.G02, the output of
  // Set(1).
  std::string Gerber(int n = 1) {
    char name[16];
    std::snprintf(name, sizeof name, "B1.G%02d", n);
    return ReadFile(Native(name));
  }
  std::string DoneText() {
    return "ガーバーデータ作成 正常終了しました\n出力結果の詳細はｻﾏﾘｰﾌｧｲﾙ[" + plat::DisplayPath(p.summaryPath) +
           "]を参照して下さい";
  }
  // The hook runs after this method has returned, so the lambda holds its own copy of the list.
  // Pass 1 is the via pass; the other passes answer 1, success with nothing written. With several
  // sets, each file gets the same flashes.
  void Flashes(std::vector<Flash> flashes) {
    GbPassTest_SetHook([flashes](int pass, OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use) {
      return pass == 1 ? WriteFlashes(run, flashes, param, codes, use) : 1;
    });
  }
  void Table(std::initializer_list<GbApertureRow> rows) {
    // The fixture's table is released first, because the pointer to it is overwritten on the next
    // line.
    MemFree(nullptr, p.apertureTbl, nullptr);
    p.apertureTbl = gb_test::Apertures(rows);
  }
  // The file as gerbv reads it, failing on any complaint; false without gerbv.
  bool GerbvReads(const std::string& native, std::string* exported = nullptr) {
    std::string complaints, out;
    if (!gb_test::GerbvComplaints(native, &complaints, &out)) return false;
    // A complaint is a non-fatal failure and the method still returns true, so a bad file fails
    // the test instead of passing for a missing gerbv.
    EXPECT_EQ(complaints, "") << native;
    if (exported) *exported = out;
    return true;
  }
};

// The default record holds 512 characters: 43 of frame plus 469 spaces, then CR LF, 514 bytes in
// all. With recordLen 0 there is neither padding nor line end.
TEST_F(GbRun, AnEmptyDesignWithDefaultsGivesTheFrameInOneRecord) {
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  const std::string frame = "G17*G90*G71*G75*G01X0000000Y0000000D02*M00*";
  ASSERT_EQ(frame.size(), 43u);
  EXPECT_EQ(Gerber(), frame + std::string(469, ' ') + "\r\n");
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{DoneText()});
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, kDoneCaption);
  Set().recordLen = 0;
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(Gerber(), frame);
}

// Each set keeps its own record length and coordinate mode, G91 showing up in the third file
// alone. The count of 3 bounds the run, so no fourth file appears, and the closing box comes once
// per run, not once per file.
TEST_F(GbRun, ThreeSetsWriteThreeFilesAndOneBox) {
  p.sets->count = 3;
  Set(1) = Set(0);
  Set(2) = Set(0);
  Set(1).recordLen = 0;
  Set(2).recordLen = 0;
  Set(2).coordMode = 1;
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(Gerber(1).size(), 514u);
  EXPECT_EQ(Gerber(2), "G17*G90*G71*G75*G01X0000000Y0000000D02*M00*");
  EXPECT_EQ(Gerber(3), "G17*G91*G71*G75*G01X0000000Y0000000D02*M00*");
  EXPECT_FALSE(Exists(Native("B1.G04")));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{DoneText()});
}

TEST_F(GbRun, ControlCodeAndEobFollowTheSettings) {
  Set().recordLen = 0;
  Set().eobCR = Set().eobLF = 1;
  // The G70 contradicts the metric unit and comes out as G71. The end of block, here * with CR LF,
  // is added once after the whole control code; the asterisks typed inside it get no line end.
  std::strcpy(Set().controlCode, "G17*G90*G70");
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(Gerber(), "G17*G90*G71*\r\nG01X0000000Y0000000D02*\r\nM00*\r\n");
  // Inch and incremental turn the codes the other way; "CR" becomes the character.
  Set().eobCR = Set().eobLF = 0;
  Set().unit = 1;
  Set().coordMode = 1;
  std::strcpy(Set().controlCode, "G90G71CRG90");
  // The first G90 turns into G91 but the second one, after the carriage return, stays as typed.
  EXPECT_EQ(GbAdjustControlCode(&Set()), "G91G70\rG90");
}

TEST_F(GbRun, IncrementalOutputReturnsToTheStart) {
  Set().recordLen = 0;
  Set().coordMode = 1;
  Flashes({{1, 1.0, 2.0}, {1, 3.0, 2.5}});
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(Gerber(),
            "G17*G91*G71*G75*G54D10*G01X0010000Y0020000D03*G54D10*G01X0020000Y0005000D03*"
            "G01X-0030000Y-0025000D02*M00*");
}

TEST_F(GbRun, AFailingPlanePassInTheSecondFileKeepsTheFirst) {
  p.sets->count = 2;
  Set(1) = Set(0);
  GbPassTest_SetHook([](int pass, OutRunState& run, GbOutParam*, GbCodeTbl*, GbDcodeUse*) {
    // gbFileIndex counts from 0, so this fails the plane pass of B1.G02 and lets B1.G01 finish.
    return pass == 2 && run.gbFileIndex == 1 ? 0 : 1;
  });
  EXPECT_EQ(GbOutRun(nullptr, &p), 0);
  EXPECT_EQ(Gerber(1).size(), 514u);
  // This set asks for records too, yet the aborted file has no padding, closing move or M00.
  EXPECT_EQ(Gerber(2), "G17*G90*G71*G75*");  // as far as it was written
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "塗込み処理中に続行不能エラーの為、強制終了しました");
  EXPECT_EQ(boxes[1], "ガーバーデータ作成 異常終了しました\nｻﾏﾘｰﾌｧｲﾙ[" + plat::DisplayPath(p.summaryPath) +
                          "]を参照して下さい");
  for (const auto& b : tolva::test::MsgBoxScript::Shown()) EXPECT_EQ(b.caption, kAbortCaption);
}

// The second file uses no aperture and raises nothing, so the box shows that warnings are gathered
// over the whole run. A warning does not fail the run: it still returns 1, with a different
// closing text.
TEST_F(GbRun, AWarningOfTheFirstFileIsBoxedAtTheEnd) {
  p.sets->count = 2;
  Set(1) = Set(0);
  Table({Circle(1, 10, 0)});  // a zero-size aperture in use: warning 0x400
  GbPassTest_SetHook([](int pass, OutRunState& run, GbOutParam* param, GbCodeTbl* codes, GbDcodeUse* use) {
    return pass == 1 && run.gbFileIndex == 0 ? WriteFlashes(run, {{1, 1, 1}}, param, codes, use) : 1;
  });
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "サイズ０のアパチャーがあります。");
  EXPECT_EQ(boxes[1], "ガーバーデータ作成 正常終了しましたが要確認データを発見しました\n詳細はｻﾏﾘｰﾌｧｲﾙ[" +
                          plat::DisplayPath(p.summaryPath) + "]を参照して下さい");
}

TEST_F(GbRun, ErrorBitsWithoutAFailedStepShowTheFileErrorText) {
  // The digits error stops the via pass: its step code decides the text.
  Flashes({{1, 2000.0, 0}});
  EXPECT_EQ(GbOutRun(nullptr, &p), 0);
  EXPECT_EQ(BoxTexts()[0], "ＶＩＡ処理中に続行不能エラーの為、強制終了しました");
  // An error bit ORed in by a pass that still answered 1.
  tolva::test::MsgBoxScript::AllowAll();
  GbPassTest_SetHook([](int pass, OutRunState& run, GbOutParam*, GbCodeTbl*, GbDcodeUse*) {
    if (pass == 5) run.gbError |= kGbErrClose;
    return 1;
  });
  // The script keeps the boxes of the first run, so the second run's first box is found at this
  // index.
  const size_t before = BoxTexts().size();
  // The passes all answered 1, yet an error bit alone makes the run return 0. With no failed step
  // to name, the text is chosen from the bit.
  EXPECT_EQ(GbOutRun(nullptr, &p), 0);
  EXPECT_EQ(BoxTexts()[before], "ファイルオープンクローズエラーの為、強制終了しました");
}

// ---- RS-274X ---------------------------------------------------------------

struct GbRs274x : GbRun {
  void SetUp() override {
    GbRun::SetUp();
    Set().fileFormat = 1;
    Set().recordLen = 0;
  }
  // The part before the first G75*, where the body begins: header lines, macros and aperture
  // definitions. Without a G75* it is the whole file.
  std::string Head() {
    const std::string g = Gerber();
    return g.substr(0, g.find("G75*"));
  }
};

// Unit and coordinate mode are carried by the %MO and %FS lines, so G17, G90 and G71 are absent
// and the body starts at G75*.
TEST_F(GbRs274x, TheHeaderTheDefinitionsAndTheBody) {
  Flashes({{1, 1.0, 1.0}});
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(Gerber(),
            "%INB1*%\r\n%ASAXBY*%\r\n%FSLAX34Y34*%\r\n%MOMM*%\r\n%SFA1.0000B1.0000*%\r\nG04 Define Apertures*\r\n"
            "%ADD10C,0.2000*%\r\nG75*G54D10*G01X0010000Y0010000D03*G01X0000000Y0000000D02*M00*");
  std::string exported;
  GB_SKIP_WITHOUT_GERBV(GerbvReads(Native("B1.G01"), &exported));
  EXPECT_NE(exported.find("%ADD10C,0.0079*%"), std::string::npos) << exported;  // 0.2 mm in inch
  EXPECT_NE(exported.find("D03*"), std::string::npos) << exported;
}

TEST_F(GbRs274x, FormatUnitAndScaleLines) {
  // An aperture of 25400 units is 0.254 mm, hence 0.0100 inch. A scale of 200000 means 2.0000 and
  // goes into the %SF line; the coordinates stay unscaled, or a reader would apply the factor
  // twice.
  const struct {
    const char* what;
    std::function<void(GbOutSet&)> set;
    const char* line;
  } cases[] = {
      {"trailing incremental", [](GbOutSet& s) { s.zeroSuppress = 2, s.coordMode = 1; }, "%FSTIX34Y34*%\r\n"},
      {"inch", [](GbOutSet& s) { s.unit = 1, s.intDigits = 2; }, "%MOIN*%\r\n"},
      {"inch aperture", [](GbOutSet& s) { s.unit = 1, s.intDigits = 2; }, "%ADD10C,0.0100*%\r\n"},
      {"scale 2", [](GbOutSet& s) { s.scale = 200000; }, "%SFA2.0000B2.0000*%\r\n"},
      {"scale 2 body unscaled", [](GbOutSet& s) { s.scale = 200000; }, "G01X0010000Y0010000D03*"},
  };
  Table({Circle(1, 10, 25400)});
  Flashes({{1, 1.0, 1.0}});
  for (const auto& c : cases) {
    // Each case starts from the defaults so that no setting leaks from the one before. This also
    // wipes what SetUp chose, so the format and record length are set again.
    GbSetDefaults(&Set(), 1);
    Set().fileFormat = 1;
    Set().recordLen = 0;
    c.set(Set());
    ASSERT_EQ(GbOutRun(nullptr, &p), 1) << c.what;
    EXPECT_NE(Gerber().find(c.line), std::string::npos) << c.what << "\n" << Gerber();
    GB_SKIP_WITHOUT_GERBV(GerbvReads(Native("B1.G01")));
  }
}

// Automatic codes are kept as negative numbers, and the definitions are sorted by that signed
// value: -13, -11, 10, 12. The %ADD lines print them without the sign.
TEST_F(GbRs274x, DefinitionsComeInSignedCodeOrderOnceEach) {
  Table({Circle(1, 12, 20000), Circle(2, 10, 30000), Circle(3, -1, 40000), Circle(4, -1, 50000),
         Circle(5, 10, 30000, 4)});
  Set().autoDcode = 11;  // rows 3 and 4 get 11 and 13 (12 is taken)
  // Row 4 is flashed before row 3, yet row 3 gets the lower code: numbers are given out by row,
  // before the passes run. Row 2 is flashed twice to show that D10 is still defined once.
  Flashes({{1, 1, 1}, {2, 2, 2}, {4, 3, 3}, {3, 4, 4}, {2, 5, 5}});
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(p.apertureTbl->rows[3].dcode, -11);
  EXPECT_EQ(p.apertureTbl->rows[4].dcode, -13);
  const std::string head = Head();
  const size_t d13 = head.find("%ADD13C"), d11 = head.find("%ADD11C"), d10 = head.find("%ADD10C"),
               d12 = head.find("%ADD12C");
  ASSERT_NE(d13, std::string::npos);
  EXPECT_LT(d13, d11);
  EXPECT_LT(d11, d10);
  EXPECT_LT(d10, d12);
  EXPECT_EQ(head.find("%ADD10C", d10 + 1), std::string::npos);
  GB_SKIP_WITHOUT_GERBV(GerbvReads(Native("B1.G01")));
}

// The macro's $1, $2 and $3 take outer diameter, inner diameter and slit: 100000, 60000 and 10000
// units give 1.0000X0.6000X0.1000. Two thermals share one macro, which has to stand before the
// first %ADD that names it. The square thermal falls back to a plain rectangle, with a summary
// line and a box about the lost inner size and slit, and shape 8 to a circle.
TEST_F(GbRs274x, ThermalsAndSpecialShapes) {
  GbApertureRow th90 = Circle(1, 20, 100000, 4);
  th90.inX = 60000;
  th90.slit = 10000;
  GbApertureRow th90b = th90;
  th90b.number = 2;
  th90b.dcode = 21;
  GbApertureRow squareTh = Circle(3, 22, 100000, 5);
  squareTh.inX = 50000;
  GbApertureRow special = Circle(4, 23, 70000, 8);
  Table({th90, th90b, squareTh, special});
  Flashes({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  const std::string head = Head();
  const size_t macro = head.find("%AMTHERMAL90*7,0,0,$1,$2,$3,0*%\r\n");
  ASSERT_NE(macro, std::string::npos);
  EXPECT_EQ(head.find("%AMTHERMAL90", macro + 1), std::string::npos);
  EXPECT_LT(macro, head.find("%ADD20"));
  EXPECT_NE(head.find("%ADD20THERMAL90,1.0000X0.6000X0.1000*%\r\n"), std::string::npos);
  EXPECT_NE(head.find("%ADD22R,1.0000X1.0000*%\r\n"), std::string::npos);
  EXPECT_NE(head.find("%ADD23C,0.7000*%\r\n"), std::string::npos);
  EXPECT_NE(Utf8(Summary()).find("基準ｻｲｽﾞ[3]番（Dｺｰﾄﾞ[22]、角ｻｰﾏﾙ90）の内径とｽﾘｯﾄは出力できません。\r\n"),
            std::string::npos);
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "角サーマルがあります。\n該当するデータの内径とスリット幅は出力しません。");
  GB_SKIP_WITHOUT_GERBV(GerbvReads(Native("B1.G01")));
}

TEST_F(GbRs274x, NoTemporaryFileRemainsAndAUsersFileSurvives) {
  { std::ofstream(Native("B1.G01A")) << "mine"; }
  // Asterisk and percent sign end a block and a command in RS-274X, so they are dropped from the
  // image name.
  std::strcpy(p.files[0].gbName, "TOP*50%");
  Flashes({{1, 1, 1}});
  EXPECT_EQ(GbOutRun(nullptr, &p), 1);
  EXPECT_EQ(ReadFile(Native("B1.G01A")), "mine");
  EXPECT_EQ(Gerber().substr(0, 12), "%INTOP50*%\r\n");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(tolva::test::TempDir()))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The exact list matters: the Gerber file, the user's file and the summary, with no work file
  // besides them.
  EXPECT_EQ(names, (std::vector<std::string>{"B1.G01", "B1.G01A", "B1.gbs"}));
  GB_SKIP_WITHOUT_GERBV(GerbvReads(Native("B1.G01")));
}

TEST_F(GbRs274x, TheBodyIsCopiedByByteCounts) {
  std::snprintf(run.gbFilePath, sizeof run.gbFilePath, "%sB1.G01", Folder().c_str());
  // The explicit length 9 keeps the zero byte in the string: four characters, the zero, four more.
  // A copy by string length would stop after G75*.
  const std::string body("G75*\0G01*", 9);
  { std::ofstream(Native("B1.G01"), std::ios::binary) << body; }
  const std::string tmp = Native("tmp.x");
  { std::ofstream(tmp) << "HEAD"; }
  // The header file is the one appended to. Afterwards the joined text stands under the Gerber
  // file's name and the temporary name is gone.
  EXPECT_EQ(GbRs274xAppendBody(run, tmp), 1);
  EXPECT_EQ(ReadFile(Native("B1.G01")), "HEAD" + body);
  EXPECT_FALSE(Exists(tmp));
}

TEST_F(GbRs274x, AFailedJoinLeavesNoTemporaryFile) {
  // The body is gone when it is to be appended: the join fails after the
  // header and the definitions were written.
  std::snprintf(run.gbFilePath, sizeof run.gbFilePath, "%sB1.G01", Folder().c_str());
  SummaryAt("B1.gbs");
  GbDcodeUse use;
  EXPECT_EQ(GbRs274xJoin(run, &p, &use), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "GB file FileOpenError");
  // No regular file at all may be left, so the failed open must not create an empty B1.G01 either.
  for (const auto& e : std::filesystem::directory_iterator(tolva::test::TempDir()))
    EXPECT_FALSE(e.is_regular_file()) << e.path();
}

// The combination is refused in the preparation step, before any pass, so the first box names the
// preparation and the reason stands in the summary.
TEST_F(GbRs274x, EbcdicCannotBeExtendedGerber) {
  Set().charCode = 0;
  EXPECT_EQ(GbOutRun(nullptr, &p), 0);
  EXPECT_NE(Utf8(Summary()).find("EBCDICコードで拡張GBは出力できません。\r\n\r\n"), std::string::npos);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], "作成準備中に続行不能エラーの為、強制終了しました");
}

}  // namespace
