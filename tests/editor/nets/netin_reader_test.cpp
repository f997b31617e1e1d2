/*
 * Writes small netlists into the test folder, reads them with NetIn_ReadNetFile into a design of
 * four parts, and checks which net each pin got, what the log says and which code is left in the
 * settings. The settings, log and counter live in the fixture and pass through every read of a
 * test, so nets, log lines and codes build up from one read to the next and the order of reads
 * matters. One test calls the terminal reader directly. The last two need no design and check the
 * path split and the time stamp.
 */
#include "editor/nets/netin_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/pages/inner_table.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/pin_entry_via.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_pages.h"
#include "core/select/select_obj.h"
#include "editor/nets/netin_file.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PinFig;

// A design with U1 (pins 1, 2, 7), U2 (14), C3 (1, 2) and J1 (two pins both
// named "A"), a log in the test folder and the netlists written there.
struct NetInReader : tolva::test::NetDesign {
  // Kept across reads. lastCode is set by a read that finds a net or an error; a file without
  // either leaves the earlier value standing.
  NetInSettings s{};
  NetInFile* log = nullptr;
  int32_t counter = 1;
  void SetUp() override {
    NetDesign::SetUp();
    // The third number of a pin figure acts as its via number in the inner layer test: 1 for U1
    // and U2, 2 for C3.
    Part("U1", {"1", "2", "7"}, {{1, "1", 1, 0, 0}, {2, "2", 1, 100, 0}, {3, "7", 1, 200, 0}});
    Part("U2", {"14"}, {{1, "14", 1, 0, 1000}});
    Part("C3", {"1", "2"}, {{1, "1", 2, 0, 2000}, {2, "2", 2, 100, 2000}});
    Part("J1", {"A", "A"}, {{1, "A", 3, 0, 3000}, {2, "A", 3, 100, 3000}});
    // Only the first two netlist rows get a level, so ReadNet is used with index 0 or 1.
    s.netFileLevel[0] = s.netFileLevel[1] = 25;
    s.ratsLine = 3;
    s.innerConnect = 1;
    EnvPathFile logPath = Stored("netin.nil");
    log = NetIn_OpenFile(nullptr, logPath, NetInOpen::kLogCreate);
    ASSERT_NE(log, nullptr);
  }
  void TearDown() override {
    // The log is closed before the base fixture takes the design down.
    NetIn_CloseFile(nullptr, log);
    NetDesign::TearDown();
  }

  static EnvPathFile Stored(const std::string& name) {
    EnvPathFile p{};
    const std::string folder = plat::WindowsPath(tolva::test::TempDir());
    std::snprintf(p.folder, sizeof p.folder, "%s", folder.c_str());
    std::snprintf(p.file, sizeof p.file, "%s", name.c_str());
    return p;
  }
  // Binary mode keeps CR, NUL and 0xFF bytes as the test gives them, and the stream is closed
  // before the reader opens the file.
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(tolva::test::TempDir() + name, std::ios::binary) << bytes;
  }
  // The index picks the path row and, with it, the ratsnest level the file's nets receive.
  void ReadNet(int index, const std::string& name, const std::string& bytes) {
    Write(name, bytes);
    s.netFiles[index] = Stored(name);
    NetIn_ReadNetFile(nullptr, ctx, log, &s, NetInFileKind::kNet, index, &counter, nullptr);
  }
  void ReadInn(const std::string& name, const std::string& bytes) {
    Write(name, bytes);
    s.innFiles[0] = Stored(name);
    NetIn_ReadNetFile(nullptr, ctx, log, &s, NetInFileKind::kInn, 0, &counter, nullptr);
  }
  // The log so far, as UTF-8.
  std::string LogText() {
    // The log is still open for writing here, so these checks also depend on its lines reaching
    // the file during the read.
    std::ifstream in(tolva::test::TempDir() + "netin.nil", std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return plat::FromSjis(b.str());
  }
  // The net of the first pin of that name of the part (-1 none).
  int32_t NetOf(const char* assign, const char* pin, int16_t k = 0) {
    // The lookup selects all pins of that name, and k picks one of them. The selection belongs to
    // the caller and is freed; null means there is no such pin.
    SelectObj* sel = DDM_GetSymPinDataFromAssignPin3(ctx, assign, pin);
    const int32_t n = sel ? DDM_GetSymPinLGNet(ctx, sel, 0, k) : -1;
    if (sel) DDM_SelectObjFree(ctx, sel);
    return n;
  }
  // A result of 0 or less means that no net has the name.
  int32_t Net(const char* name) { return SigLin_GetNetnoFromName(ctx, name); }
};

TEST_F(NetInReader, ANetSpreadOverLinesWithBlanksAndTwoByteTextJoinsItsPins) {
  // Covers a net broken over two lines, a tab between terminals and text after the closing
  // bracket, which is skipped up to the next line.
  ReadNet(0, "a.net", "GND [ U1-7,\r\n  U2-14 ,\tC3-2 ] rest & more\r\nVCC[U1-1]\r\n");
  const int32_t gnd = Net("GND");
  ASSERT_GT(gnd, 0);
  EXPECT_EQ(NetOf("U1", "7"), gnd);
  EXPECT_EQ(NetOf("U2", "14"), gnd);
  EXPECT_EQ(NetOf("C3", "2"), gnd);
  EXPECT_GT(Net("VCC"), 0);
  EXPECT_NE(Net("VCC"), gnd);
  EXPECT_EQ(NetOf("U1", "1"), Net("VCC"));
  EXPECT_EQ(s.lastCode, 0);
  EXPECT_EQ(LogText(), "");
  int16_t level = 0;
  // Route and rule start at -1 so that the zeros checked below must have been written by the
  // lookup.
  int32_t rats = 0, route = -1, rule = -1;
  ASSERT_EQ(DDM_GetNetGrpSigLinData(ctx, "GND", &level, &rats, &route, &rule), 1);
  EXPECT_EQ(level, 25);
  EXPECT_EQ(rats, 3);
  EXPECT_EQ(route, 0);
  EXPECT_EQ(rule, 0);
}

// Forty letters are cut to thirty. The second name loses both two-byte characters and is left as
// "1".
TEST_F(NetInReader, NamesKeepTheirFirstThirtyCharactersAndTwoByteCharactersVanish) {
  const std::string name40(40, 'N');
  // Both characters have trail bytes of 0x80 and up, so nothing of them stays.
  ReadNet(0, "a.net", name40 + "[U1-1]\n" + plat::ToSjis("漢字") + "1[U1-2]\n");
  EXPECT_GT(Net(std::string(30, 'N').c_str()), 0);
  EXPECT_EQ(NetOf("U1", "2"), Net("1"));
}

TEST_F(NetInReader, FindingsAreLoggedWithTheirCodes) {
  // The cases share one design and run in order. N4 is refused U1-1 only because N1 took it
  // before, and the second N5 counts as a repeat only because of the first. N7's assign has 17
  // letters, one more than the 16 that fit a 17-byte buffer with its terminator.
  struct Case {
    const char* file;
    const char* logLine;
    int32_t code;
  } cases[] = {
      {"N1[U1-1,-2]\n", " N1 のネットにアサインのないデータがあります。\r\n", 2},
      {"N2[U1-]\n", " N2 の U1 にピン名がついていません。\r\n", -4},
      {"N3[U9-1]\n", " N3 の U9-1 が見付かりません。\r\n", 11},
      {"N4[U1-1]\n", " U1-1 は複数のネットに定義されているので、正常にネットインできませんでした。\n正ネットを確認して下さい。\r\n",
       12},
      {"N5[U2-14,U2-14]\n", " U2-14 ネットデータが重複しています\r\n", 5},
      {"N5[C3-1]\n", " N5 が重複しています。\r\n", 10},
      // The rest of a broken net is read as the next net name.
      {"N6[U1,C3-2]\n",
       " U1 のピン名が見つかりません。\r\n ネット内データの読み込みエラーが発生しました。［N6］\r\n"
       " ネット名の読み込みエラーが発生しました。処理を中止します。\r\n",
       -2},
      {"N7[ABCDEFGHIJKLMNOPQ-1]\n", " ネット内データの読み込みエラーが発生しました。［N7］\r\n", -2},
      {"N8,[U1-1]\n", " ネット名の読み込みエラーが発生しました。処理を中止します。\r\n", -2},
  };
  int index = 0;
  for (const Case& c : cases) {
    // The log only grows, so its length before the read marks where this case's lines begin.
    const std::string before = LogText();
    ReadNet(index % 2, "case" + std::to_string(index) + ".net", c.file);
    ++index;
    EXPECT_EQ(LogText().substr(before.size()), c.logLine) << c.file;
    EXPECT_EQ(s.lastCode, c.code) << c.file;
  }
  // The pin that was in N1 first keeps it; the repeated net took both lists.
  EXPECT_EQ(NetOf("U1", "1"), Net("N1"));
  // C3-1 came with the second N5 and U2-14 with the first, so a repeated net name adds to the net
  // instead of replacing it.
  EXPECT_EQ(NetOf("C3", "1"), Net("N5"));
  EXPECT_EQ(NetOf("U2", "14"), Net("N5"));
}

TEST_F(NetInReader, AFileEndingInsideANetStillGetsItsSettingsAfterTheErrorLine) {
  ReadNet(0, "a.net", "GND[U1-7,U2-14");
  EXPECT_EQ(LogText(), " ネット内データの読み込みエラーが発生しました。［GND］\r\n");
  EXPECT_EQ(s.lastCode, -2);
  EXPECT_EQ(NetOf("U1", "7"), Net("GND"));
  int16_t level = 0;
  int32_t rats = 0, route = 0, rule = 0;
  EXPECT_EQ(DDM_GetNetGrpSigLinData(ctx, "GND", &level, &rats, &route, &rule), 1);
  EXPECT_EQ(rats, 3);
}

TEST_F(NetInReader, EmptyFilesAndTrailingPartialNamesChangeNothing) {
  // A value none of these files would produce, so any write to lastCode shows. "GND" without a
  // bracket makes no net and is not logged.
  s.lastCode = 7;
  for (const char* bytes : {"", "  \r\n\t\r\n", "GND"}) {
    ReadNet(0, "a.net", bytes);
    EXPECT_EQ(s.lastCode, 7) << bytes;
  }
  EXPECT_EQ(LogText(), "");
  EXPECT_LE(Net("GND"), 0);
}

// The s suffix keeps the NUL inside the string, and the first literal is split after \xff because
// the D behind it would be taken as another hex digit.
TEST_F(NetInReader, HostileFilesAreReadToTheirEndOrLoggedWithoutHarm) {
  using namespace std::string_literals;
  // NUL and 0xFF bytes vanish where they stand.
  ReadNet(0, "bytes.net", "G\0N\xff" "D[U1-7\0,\xffU2-14]\r\n"s);
  EXPECT_EQ(s.lastCode, 0);
  EXPECT_EQ(NetOf("U2", "14"), Net("GND"));
  // Ten megabytes of nothing significant and no '[': the file ends, nothing
  // is logged and the last code stays.
  s.lastCode = 7;
  ReadNet(0, "empty.net", std::string(10 * 1048576, ' ') + "\xff\r\n");
  EXPECT_EQ(s.lastCode, 7);
  EXPECT_EQ(LogText(), "");
  // A hundred thousand terminals in one net: one pin, the repeats logged.
  std::string big = "BIG[";
  // The first C3-1 joins the net and the other 99,999 are logged as repeats. C3-2 at the very end
  // shows that the reader got through the whole list.
  for (int i = 0; i < 100000; ++i) big += "C3-1,";
  ReadNet(0, "big.net", big + "C3-2]\r\n");
  EXPECT_EQ(s.lastCode, 5);
  EXPECT_EQ(NetOf("C3", "1"), Net("BIG"));
  EXPECT_EQ(NetOf("C3", "2"), Net("BIG"));
  const std::string text = LogText();
  size_t repeats = 0;
  for (size_t at = text.find("C3-1 ネットデータが重複"); at != std::string::npos;
       at = text.find("C3-1 ネットデータが重複", at + 1))
    ++repeats;
  EXPECT_EQ(repeats, 99999u);
  // A file that opens but cannot be read (a folder of that name): the
  // system's error in a box, a read error, the next file read as usual.
  std::filesystem::create_directory(tolva::test::TempDir() + "folder.net");
  // Written by hand instead of through ReadNet, which would try to write a file over the folder.
  s.netFiles[0] = Stored("folder.net");
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("");
  NetIn_ReadNetFile(nullptr, ctx, log, &s, NetInFileKind::kNet, 0, &counter, nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ネットイン");
  EXPECT_LT(s.lastCode, 0);
  // The failed read must leave the log and design usable, so another file is read with the same
  // ones. U1-2 had no net until now.
  ReadNet(1, "next.net", "VCC[U1-1,U1-2]\r\n");
  EXPECT_EQ(NetOf("U1", "2"), Net("VCC"));
}

// "U1:B-1" is divided at the '-' into "U1:B" and "1"; the part behind the colon then moves to the
// front of the pin name, giving "U1" and "B:1".
TEST_F(NetInReader, AColonInTheAssignMovesIntoThePinName) {
  char assign[17] = {}, pin[33] = {};
  Write("t.net", "U1:B-1]");
  EnvPathFile p = Stored("t.net");
  NetInFile* f = NetIn_OpenFile(nullptr, p, NetInOpen::kReadExisting);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(NetIn_ReadTerminal(nullptr, &s, log, f, assign, pin), 2);
  EXPECT_STREQ(assign, "U1");
  EXPECT_STREQ(pin, "B:1");
  NetIn_CloseFile(nullptr, f);
}

// J1 has two pins named "A", and one terminal in the file must put both into the net, not just the
// first found.
TEST_F(NetInReader, SeveralPinsOfOneNameAllTakeTheNet) {
  ReadNet(0, "a.net", "SH[J1-A]\n");
  EXPECT_EQ(NetOf("J1", "A", 0), Net("SH"));
  EXPECT_EQ(NetOf("J1", "A", 1), Net("SH"));
}

TEST_F(NetInReader, AMissingNetlistIsAnOpenErrorShownToTheUser) {
  // Lets the error box appear without a scripted answer; the test checks it afterwards.
  tolva::test::MsgBoxScript::AllowAll();
  s.netFiles[0] = Stored("missing.net");
  NetIn_ReadNetFile(nullptr, ctx, log, &s, NetInFileKind::kNet, 0, &counter, nullptr);
  EXPECT_EQ(s.lastCode, -1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "ファイルオープン");
}

TEST_F(NetInReader, InnerLayerNetsTakeTheirReplacementViaOrAreLogged) {
  // The table has to be made before it can be opened.
  ASSERT_EQ(DDM_Init_InnerTable(ctx), 1);
  InnerTable* t = DDM_Open_InnerTable(ctx);
  std::snprintf(t->rows[1].name, sizeof t->rows[1].name, "GND");
  t->rows[1].netNo = 101;
  // Row 0 holds the via numbers to look for and the net's own row the replacements, in the same
  // column. U2-14 has via 1, found in column 0, so GND's row gives 7. C3-1 has via 2, which row 0
  // does not list, so it is logged and code 9 is left.
  t->rows[0].via[0] = 1;  // vias of number 1 on pins of GND become 7
  t->rows[1].via[0] = 7;
  ReadNet(0, "a.net", "GND[U1-7]\nSIG[U1-2]\n");
  ReadInn("a.inn", "GND[U2-14,C3-1]\n");
  EXPECT_EQ(NetOf("U2", "14"), Net("GND"));
  SelectObj* pins = DDM_GetSymPinDataFromAssignPin3(ctx, "U2", "14");
  // The figures are looked up through the pin selection; both selections are freed, the figures
  // first.
  SelectObj* figs = DDM_GetPinQnDataFromAssignPin(ctx, "U2", "14", pins, 0);
  EXPECT_EQ(DDM_GetViaViaTblNo(ctx, figs, 0, 0), 7);
  DDM_SelectObjFree(ctx, figs);
  DDM_SelectObjFree(ctx, pins);
  EXPECT_NE(LogText().find(" 内層導通表にＶＩＡ番号 2 は設定されていません。\r\n"), std::string::npos);
  EXPECT_EQ(s.lastCode, 9);

  // PWR has no row in the table, so the read is abandoned with -3 instead of going on without
  // replacements.
  ReadInn("b.inn", "PWR[U1-1]\n");
  EXPECT_NE(LogText().find(" PWR が内層導通表に設定されていません。処理を中止します。\r\n"), std::string::npos);
  EXPECT_EQ(s.lastCode, -3);
}

// A drive colon counts as a separator when no backslash follows. The second byte of 表 in Shift-JIS
// is 0x5C, the same as a backslash, so a search byte by byte would cut the name in the middle of
// the character.
TEST(NetInFiles, PathSplitTakesTheLastSeparatorAndKeepsTwoByteCharactersWhole) {
  struct Case {
    std::string path, folder, file;
  } cases[] = {
      {"c:\\a\\b.net", "c:\\a\\", "b.net"},
      {"c:b.net", "c:", "b.net"},
      {"b.net", "", "b.net"},
      {"", "", ""},
      {"c:\\" + plat::ToSjis("表") + "x", "c:\\", plat::ToSjis("表") + "x"},
  };
  for (const Case& c : cases) {
    EnvPathFile out;
    PathSplit(&out, c.path.c_str());
    EXPECT_EQ(std::string(out.folder), c.folder) << c.path;
    EXPECT_EQ(std::string(out.file), c.file) << c.path;
  }
}

TEST(NetInFiles, TheTimeStampHasThreeBlanksAndIsCutAsStrftimeCuts) {
  std::tm t{};
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 5, t.tm_hour = 9, t.tm_min = 7;
  plat::FixClock(t);
  // The expected text has 18 characters and fits with its terminator. In the 10-byte buffer below
  // not even the date fits with one, and the result is empty, not a shortened date.
  char buf[20];
  TimeStampString(buf, sizeof buf);
  EXPECT_STREQ(buf, "2026/12/05   09:07");
  char small[10];
  TimeStampString(small, sizeof small);
  EXPECT_STREQ(small, "");
  // No fixture does this here. The checks above are EXPECTs, so a failure still reaches the
  // release.
  plat::ReleaseClock();
}

}  // namespace
