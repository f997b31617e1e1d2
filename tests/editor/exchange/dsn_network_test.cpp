// The network section of the routing-tool design file, byte for byte, over
// parts placed in a small design: nets in the order they first appear in the
// pin-record file with their pins in file order, blanks removed from names,
// the board simulator's class of every net, and the open failures.
#include "editor/exchange/dsn_network.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/nets/sig_pages.h"
#include "editor/drc/drc_net_files.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// Net values of 0 and below mean the pin is in no net: the first test gives pins 0 and -1, and
// neither reaches the section.
struct PinDef {
  const char* name;
  int32_t net;  // the pin's logical net
};

// Holds what the writer needs before it runs: the work store, an open error list in DsnRun() and a
// design file that already has its first line, which the section is added after.
struct DsnNetwork : drc_test::ConvBoard {
  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    // The reset has to come before the open, since it would wipe the errorList handle stored next.
    DsnRun() = DsnRunState{};
    DsnRun().errorList =
        DsnFileOpen(nullptr, plat::WindowsPath(tolva::test::TempDir() + "SpOut.SUM").c_str(), kDsnWrite, kDsnCreateAlways);
    ASSERT_NE(DsnRun().errorList, nullptr);
    std::ofstream(Native(), std::ios::binary) << "(PCB b\r\n";
    MsgBoxScript::AllowAll();
  }
  void TearDown() override {
    // Closed before the reset below, which would otherwise lose the only handle to the list.
    DsnFileClose(nullptr, DsnRun().errorList);
    DsnRun() = DsnRunState{};
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  static std::string Native() { return tolva::test::TempDir() + "net.dsn"; }
  static std::string Stored() { return plat::WindowsPath(Native()); }
  // An unreadable file gives "<missing>", so a comparison fails with a visible text.
  static std::string Read(const std::string& native) {
    std::string s;
    return plat::os::ReadWholeFile(native, &s) ? s : "<missing>";
  }
  // The section as written after the file's first line.
  static std::string Section() { return Read(Native()).substr(std::string("(PCB b\r\n").size()); }

  void Net(int32_t no, const char* name) { DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, no, name, "", 4)); }
  // Pins stand in a row at x = 100000, 200000 and so on. Nets are set after Place because Pin(i)
  // reaches the pins of the part just placed.
  void AddPart(const char* ref, const std::vector<PinDef>& pins) {
    std::vector<drc_test::PinPlan> defs;
    int32_t x = 0;
    for (const PinDef& p : pins) defs.push_back({p.name, 1, 1, x += 100000, 0});
    Place(NewShape(defs), 0, 0, 0, ref);
    for (size_t i = 0; i < pins.size(); ++i) Pin(static_cast<int>(i)).lgNet = pins[i].net;
  }
  int Write(int variant) { return DsnNetTmpPrepare(nullptr, nullptr, Stored().c_str(), variant); }
};

// U1 is placed second yet its pins come before those of U2, and net 9 leads although pin "A 1" on
// net 3 was defined first: the order is the record file's, not that of placing. Net 9 has no
// group, so its number stands in for a name.
TEST_F(DsnNetwork, NetsInFirstAppearanceWithTheirPinsAndBlanksRemoved) {
  Net(3, "GND");
  Net(5, "V CC");
  AddPart("U2", {{"1", 5}, {"7", 3}, {"9", 0}});
  AddPart("U 1", {{"A 1", 3}, {"2", 9}, {"3", -1}});  // net 9 has no group
  testing::internal::CaptureStdout();
  ASSERT_EQ(Write(0), 0);
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(Section(),
            "(network\r\n"
            "(net 9\r\n (pins U1-2)\r\n )\r\n"
            "(net GND\r\n (pins U1-A1 U2-7)\r\n )\r\n"
            "(net VCC\r\n (pins U2-1)\r\n )\r\n"
            " )\r\n)\r\n");
  // Single-pin nets are told on the standard output only.
  EXPECT_EQ(said, "ネットの行き先がありません 9\nネットの行き先がありません 5\n");
  EXPECT_EQ(Read(tolva::test::TempDir() + "SpOut.SUM"), "");
  EXPECT_EQ(DsnRun().errorFlag, 0);
}

TEST_F(DsnNetwork, TheBoardSimulatorsClassHoldsEveryNetNineToALineAndThePcbStaysOpen) {
  std::vector<PinDef> pins;
  std::vector<std::string> names;
  // All names are stored before any c_str() is taken below, since a growing vector moves its
  // strings and would leave the pins with dangling pointers.
  for (int n = 1; n <= 20; ++n) names.push_back(std::to_string(n));
  for (int n = 1; n <= 20; ++n) {
    Net(n, ("N" + names[n - 1]).c_str());
    pins.push_back({names[n - 1].c_str(), n});
  }
  AddPart("J1", pins);
  AddPart("J2", pins);
  testing::internal::CaptureStdout();
  ASSERT_EQ(Write(1), 0);
  testing::internal::GetCapturedStdout();
  const std::string s = Section();
  // Twenty nets break into 9, 9 and 2. The last line closes the network only; variant 0 would add
  // one more ")" for the PCB.
  const std::string tail =
      "(class CLASS_00\r\n"
      " N1 N2 N3 N4 N5 N6 N7 N8 N9\r\n"
      " N10 N11 N12 N13 N14 N15 N16 N17 N18\r\n"
      " N19 N20\r\n"
      ")\r\n"
      " )\r\n";
  // Without this check a short section would make the unsigned subtraction below wrap.
  ASSERT_GE(s.size(), tail.size());
  EXPECT_EQ(s.substr(s.size() - tail.size()), tail) << s;
  EXPECT_NE(s.find("(net N10\r\n (pins J1-10 J2-10)\r\n )\r\n"), std::string::npos) << s;
}

TEST_F(DsnNetwork, ABoardWithoutPinsWritesAnEmptyNetwork) {
  for (int variant : {0, 1}) {
    // Opening truncates the file, so the second variant does not add to the first one's output.
    std::ofstream(Native(), std::ios::binary) << "(PCB b\r\n";
    ASSERT_EQ(Write(variant), 0);
    EXPECT_EQ(Section(), variant == 0 ? "(network\r\n )\r\n)\r\n" : "(network\r\n(class CLASS_00\r\n)\r\n )\r\n");
  }
}

// 35 parts of 2048 pins give 71,680, more than a 16-bit count can hold.
TEST_F(DsnNetwork, MoreThan65535PinsAreAllWritten) {
  std::vector<drc_test::PinPlan> defs;
  std::vector<std::string> names;
  for (int i = 0; i < kDrcPinsPerPageMax; ++i) names.push_back(std::to_string(i + 1));
  for (int i = 0; i < kDrcPinsPerPageMax; ++i) defs.push_back({names[i].c_str(), 1, 1, i * 1000, 0});
  DataPH* shape = NewShape(defs);
  std::vector<std::string> refs;
  const int parts = 35;  // 71,680 pins
  for (int p = 0; p < parts; ++p) refs.push_back("U" + std::to_string(p + 1));
  for (int p = 0; p < parts; ++p) {
    Place(shape, 0, 0, 0, refs[p].c_str());
    // Nets 1 to 4 take turns, so each gets 512 pins of every part.
    for (int i = 0; i < kDrcPinsPerPageMax; ++i) Pin(i).lgNet = 1 + i % 4;
  }
  testing::internal::CaptureStdout();
  ASSERT_EQ(Write(0), 0);
  testing::internal::GetCapturedStdout();
  const std::string s = Section();
  size_t pins = 0;
  // Each pin is written as part-pin and nothing else here holds a hyphen, so hyphens count pins.
  for (size_t at = 0; (at = s.find('-', at)) != std::string::npos; ++at) ++pins;
  EXPECT_EQ(pins, size_t(parts) * kDrcPinsPerPageMax);
  EXPECT_NE(s.find(" U35-2048"), std::string::npos);
  // These ten characters close the last net, the network and the PCB.
  EXPECT_EQ(s.substr(s.size() - 10), ")\r\n )\r\n)\r\n");
}

TEST_F(DsnNetwork, AMissingDesignFileIsNotedAndTheRecordFileGoesAway) {
  AddPart("U1", {{"1", 3}});
  std::remove(Native().c_str());
  // Empties the record of boxes so that the count below covers this run alone.
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Write(0), 2);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "出力ファイル・オープン・エラー 処理を中断します");
  // The list gets the short text in Shift-JIS, without the box's words about stopping.
  EXPECT_EQ(plat::FromSjis(Read(tolva::test::TempDir() + "SpOut.SUM")), "出力ファイル・オープン・エラー");
  EXPECT_EQ(DsnRun().errorFlag, 0);
  EXPECT_FALSE(std::ifstream(Native()).good()) << "no design file is made";
  // With the summary file gone as well, the note cannot be made: 3.
  DsnFileClose(nullptr, DsnRun().errorList);
  // TearDown closes whatever handle is held here, so a stale one would be closed twice.
  DsnRun().errorList = nullptr;
  EXPECT_EQ(Write(0), 3);
}

}  // namespace
