// The check report's readers and the lookup of an error mark's entry, on
// small report files in the test's folder; and the pick-mode panel.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "core/db/figures/figure_record.h"
#include "editor/figure/drc_err_file.h"
#include "editor/figure/pick_mode_panel.h"
#include "editor/shell/din_internal.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

struct DrcReport : ::testing::Test {
  DrcErrFile* file = nullptr;

  void TearDown() override { EXPECT_EQ(DrcErrFile_Close(nullptr, file), 1); }

  // The report with these bytes, opened as the error pick opens it.
  void Open(const std::string& bytes, const char* name = "check.drc") {
    const std::string path = tolva::test::TempDir() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    DrcErrFileDef def{};
    const std::string stored = plat::WindowsPath(path);
    std::strncpy(def.name, stored.c_str(), sizeof def.name - 1);
    file = DrcErrFile_Open(nullptr, def);
    ASSERT_NE(file, nullptr);
  }

  static QNFigRec Mark(uint32_t cls, int32_t number) {
    QNFigRec r{};
    r.kind = kFigKindLine;
    r.status = cls | 0x40000000u;  // the bits above the class do not count
    r.phNet = number;
    return r;
  }

  // {result, text as UTF-8}
  std::pair<int, std::string> Text(uint32_t cls, int32_t number) {
    char text[256];
    std::memset(text, 'x', sizeof text);
    const int n = DrcErrMarkText(nullptr, file, Mark(cls, number), text);
    return {n, plat::FromSjis(text)};
  }
};

TEST_F(DrcReport, TheFixedClassesNeedNoReportAndCountBytes) {
  Open("");
  EXPECT_EQ(Text(kDrcMarkUnconnected, 0), std::make_pair(12, std::string("未結線ライン")));
  EXPECT_EQ(Text(kDrcMarkBroken, 5), std::make_pair(10, std::string("断線エラー")));
  EXPECT_EQ(Text(0x81000u, 5), std::make_pair(0, std::string()));
}

TEST_F(DrcReport, AListedMarkFindsTheEntryOfItsNumber) {
  Open("00000 nothing;\r\n00012 clearance VIA-LINE 0.1mm;00013 other\n  014x spaced\n");
  struct Case {
    int32_t number;
    bool found;
    std::string text;
  };
  const Case cases[] = {
      {12, true, "00012 clearance VIA-LINE 0.1mm"},  // ended by ";"
      {13, true, "00013 other"},                     // ended by a line feed
      {14, true, "  014x spaced"},                   // blanks before the digits, a letter after them
      {0, false, "  014x spaced"},                   // "00000" is never an entry's number
      {77, false, "  014x spaced"},                  // missing: the last entry stays
  };
  for (const Case& c : cases) {
    const auto [n, text] = Text(kDrcMarkListed, c.number);
    EXPECT_EQ(n, c.found ? int(c.text.size()) : -1) << c.number;
    EXPECT_EQ(text, c.text) << c.number;
  }
}

TEST_F(DrcReport, TheMarkedClassCountsOnlyEntriesAfterTheSectionMarker) {
  Open("00003 before;@h header;00003 after;00004 also after");
  EXPECT_EQ(Text(kDrcMarkSection, 3).second, "00003 after");
  EXPECT_EQ(Text(kDrcMarkListed, 3).second, "00003 before");
  // The last entry has no terminator: it is found all the same.
  EXPECT_EQ(Text(kDrcMarkSection, 4), std::make_pair(16, std::string("00004 also after")));
}

TEST_F(DrcReport, AMarkedClassBeforeAnyMarkerIsNotFound) {
  Open("00003 only;00004 here\n");
  EXPECT_EQ(Text(kDrcMarkSection, 3).first, -1);
}

TEST_F(DrcReport, ALongLineComesInPiecesAndAnUnendedLastLineWithMinusOne) {
  Open("abcdefgh;ij\nlast");
  char buf[8];
  EXPECT_EQ(DrcErrFile_ReadLine(nullptr, file, 5, buf), 5);
  EXPECT_STREQ(buf, "abcde");
  EXPECT_EQ(DrcErrFile_ReadLine(nullptr, file, 5, buf), 5);
  EXPECT_STREQ(buf, "fgh;i");
  EXPECT_EQ(DrcErrFile_ReadLine(nullptr, file, 5, buf), 1);
  EXPECT_STREQ(buf, "j");
  EXPECT_EQ(DrcErrFile_ReadLine(nullptr, file, 5, buf), -1);
  EXPECT_STREQ(buf, "last");
  DrcErrFile_Rewind(file);
  EXPECT_EQ(DrcErrFile_ReadField(nullptr, file, 7, buf), 7);
  EXPECT_STREQ(buf, "abcdefg");
  EXPECT_EQ(DrcErrFile_ReadField(nullptr, file, 7, buf), 1);
  EXPECT_STREQ(buf, "h");
  EXPECT_EQ(DrcErrFile_ReadField(nullptr, file, 7, buf), 2);
  EXPECT_STREQ(buf, "ij");
}

TEST(DrcReportFile, AMissingReportIsNeitherOpenedNorCreated) {
  const std::string path = tolva::test::TempDir() + "none.drc";
  DrcErrFileDef def{};
  std::strncpy(def.name, plat::WindowsPath(path).c_str(), sizeof def.name - 1);
  def.access = int32_t(0xC0000000u);  // read and write asked: still read only
  def.disposition = 4;                // "open always": still never created
  MsgBoxScript::Expect("");
  EXPECT_EQ(DrcErrFile_Open(nullptr, def), nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＤＲＣエラーチェック");
  EXPECT_FALSE(std::ifstream(path).good());
  EXPECT_EQ(DrcErrFile_Close(nullptr, nullptr), 1);
}

TEST(PickModePanel, EachRadioSetsItsModeAloneAndAnswersPanelChangeZero) {
  ASSERT_EQ(DINinitialize(nullptr), 1);
  tolva::test::PanelHarness p(kPickModeTemplate, kPickModePanelNo);
  EXPECT_TRUE(p.Checked(kPickModeSingleRadio));
  EXPECT_EQ(p.Text(kPickModeBoxRadio), " BOX");
  const int radios[] = {kPickModeSingleRadio, kPickModeChainRadio, kPickModeBoxRadio};
  for (int32_t mode : {2, 1, 0}) {
    EXPECT_EQ(tolva::test::PanelAnswerOf([&] { p.Click(radios[mode]); }), std::make_pair(int(DIN_ANS_PANEL), 0));
    EXPECT_EQ(PickModeGet(&p.record), mode);
    for (int32_t m = 0; m < 3; ++m) EXPECT_EQ(p.Checked(radios[m]), m == mode) << mode;
  }
  PickModeSet(&p.record, 2);
  p.Show(false);
  p.Show(true);
  EXPECT_TRUE(p.Checked(kPickModeBoxRadio));
  PickModeSet(&p.record, 9);  // no mode: the radios stay
  p.Show(false);
  p.Show(true);
  EXPECT_TRUE(p.Checked(kPickModeBoxRadio));
  DINending();
}

}  // namespace
