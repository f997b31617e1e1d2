// The netlist edit log: the grouping of applied edits into lines, the sort
// by net name, and saving anew, appended or not at all.
#include "editor/nets/net_edit_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

// One edit for List(): the first four fields go to NetEdit_AddEntry and applied is set afterwards.
// As the expected lines show, kind 1 is written as DELNET, 2 as ADDNET, 3 as DELTRM, 4 as ADDTRM
// and 5 as CHGTRM. Terminals a kind has no use for are "".
struct Edit {
  int32_t kind;
  const char* net;
  const char* terminal;
  const char* newTerminal;
  int32_t applied;
};

// Builds the list by appending in the given order, starting from null, so the first
// NetEdit_AddEntry has to make the list. An empty vector gives null. The caller frees the result
// with NetEdit_FreeList.
NetEditList* List(const std::vector<Edit>& edits) {
  NetEditList* l = nullptr;
  for (const Edit& e : edits) {
    // The returned pointer has to replace l each time; the entry just added is then the one at
    // count - 1.
    l = NetEdit_AddEntry(l, e.kind, e.net, e.terminal, e.newTerminal);
    NetEditEntries(l)[l->count - 1].applied = e.applied;
  }
  return l;
}

// Each case gives the complete expected text, so a missing or additional line fails too. In the
// last case the first entry is dropped because it was not applied, and the second, though applied,
// because kind 9 has no line.
TEST(NetEditLog, AppliedEditsOfOneKindOnOneNetShareALine) {
  struct Case {
    const char* what;
    std::vector<Edit> edits;
    const char* lines;
  } cases[] = {
      {"two nets", {{4, "A", "x", "", 1}, {4, "A", "y", "", 1}, {4, "B", "z", "", 1}}, "ADDTRM: A[x,y]\r\nADDTRM: B[z]\r\n"},
      {"deletes never grouped", {{1, "N", "", "", 1}, {1, "N", "", "", 1}}, "DELNET: N\r\nDELNET: N\r\n"},
      {"an unapplied entry does not split", {{4, "A", "x", "", 1}, {4, "A", "q", "", 0}, {4, "A", "y", "", 1}},
       "ADDTRM: A[x,y]\r\n"},
      {"a change names both terminals", {{5, "CLK", "U3-2", "U4-2", 1}}, "CHGTRM: CLK[U3-2>U4-2]\r\n"},
      {"kinds split a net", {{3, "G", "IC1-7", "", 1}, {3, "G", "IC2-7", "", 1}, {2, "G", "IC3-1", "", 1}},
       "DELTRM: G[IC1-7,IC2-7]\r\nADDNET: G[IC3-1]\r\n"},
      {"case and blanks are one name", {{4, "net", "a", "", 1}, {4, "NET  ", "b", "", 1}}, "ADDTRM: net[a,b]\r\n"},
      {"nothing applied", {{4, "A", "x", "", 0}, {9, "A", "x", "", 1}}, ""},
  };
  for (const Case& c : cases) {
    NetEditList* l = List(c.edits);
    EXPECT_EQ(NetEdit_LogLines(l), c.lines) << c.what;
    NetEdit_FreeList(l);
  }
}

// The terminals number the entries as they were added, so the second string shows how equal names
// moved. The four nets named "a" go in as 2, 4, 7, 11 and come out as 7, 2, 11, 4: the sort is not
// stable, and another algorithm would change the order inside a logged line.
TEST(NetEditLog, TheSortOrdersByNetNameIgnoringCase) {
  NetEditList* l = List({{4, "c", "1", "", 1}, {4, "A", "2", "", 1}, {4, "b", "3", "", 1}, {4, "a", "4", "", 1},
                         {4, "B", "5", "", 1}, {4, "D", "6", "", 1}, {4, "a", "7", "", 1}, {4, "E", "8", "", 1},
                         {4, "b", "9", "", 1}, {4, "F", "10", "", 1}, {4, "a", "11", "", 1}, {4, "G", "12", "", 1}});
  NetEdit_SortEntries(l);
  std::string order;
  for (int32_t i = 0; i < l->count; ++i) order += static_cast<char>(std::toupper(NetEditEntries(l)[i].netName[0]));
  EXPECT_EQ(order, "AAAABBBCDEFG");
  // Equal names end where this comb sort leaves them: its first gap, 9,
  // is taken as 11 (a plain 9 would put "b"-3 before "B"-5).
  std::string terminals;
  for (int32_t i = 0; i < l->count; ++i) terminals += std::string(NetEditEntries(l)[i].terminal) + " ";
  EXPECT_EQ(terminals, "7 2 11 4 5 3 9 1 6 8 10 12 ");
  NetEdit_FreeList(l);
}

// Fixes what goes into the log's header, the design's file name and the time, so that whole files
// can be compared byte by byte. The code under test gets the Windows form of the path, while the
// checks open the same file through TempDir().
struct NetEditSave : select_test::SelectDesign {
  std::string path;
  void SetUp() override {
    SelectDesign::SetUp();
    EnvPathFile design{};
    std::snprintf(design.file, sizeof design.file, "board.tpw");
    ENV_SetPCBpathfile(env, &design);
    path = plat::WindowsPath(tolva::test::TempDir()) + "edit.NEL";
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so this is 2026/12/15 09:05:07.
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    plat::FixClock(t);
    tolva::test::MsgBoxScript::Clear();
  }
  void TearDown() override {
    // The fixed clock is shared state outside the fixture, so it is released here or later tests
    // would still see it.
    plat::ReleaseClock();
    SelectDesign::TearDown();
  }
  // Reads in binary mode so that the CRLF line ends are compared as written. A missing file gives
  // "" as well, which is why the test of the refused creation checks for the file itself.
  std::string Bytes() {
    std::ifstream in(tolva::test::TempDir() + "edit.NEL", std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
};

TEST_F(NetEditSave, ANewFileIsMadeOnlyAfterTheUserAgrees) {
  NetEditList* l = List({{3, "GNDB", "IC2-7", "", 1}, {3, "GNDB", "IC1-7", "", 1}});
  tolva::test::MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDCANCEL);
  // A refusal returns 0 and must leave no empty file behind.
  EXPECT_EQ(NetEdit_SaveLog(nullptr, ctx, path, false, l), 0);
  EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "edit.NEL").good());
  tolva::test::MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDOK);
  EXPECT_EQ(NetEdit_SaveLog(nullptr, ctx, path, false, l), 1);
  const std::string header = "#" + plat::ToSjis("ネットリスト編集") + "\r\n#board.tpw\r\n#2026/12/15   09:05:07\r\n";
  EXPECT_EQ(Bytes(), header + "DELTRM: GNDB[IC2-7,IC1-7]\r\n");

  // Appended: a second header block and the new lines; anew: replaced.
  EXPECT_EQ(NetEdit_SaveLog(nullptr, ctx, path, true, l), 1);
  EXPECT_EQ(Bytes(), header + "DELTRM: GNDB[IC2-7,IC1-7]\r\n" + header + "DELTRM: GNDB[IC2-7,IC1-7]\r\n");
  // With no applied entry left, saving anew still succeeds and cuts the file down to its header.
  NetEditEntries(l)[0].applied = NetEditEntries(l)[1].applied = 0;
  EXPECT_EQ(NetEdit_SaveLog(nullptr, ctx, path, false, l), 1);
  EXPECT_EQ(Bytes(), header);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().size(), 2u);  // asked only while the file was missing
  NetEdit_FreeList(l);
  // A null list is refused with 0, unlike a list whose entries were merely not applied.
  EXPECT_EQ(NetEdit_SaveLog(nullptr, ctx, path, false, nullptr), 0);
}

// The folder does not exist, so creation fails even after the user agrees. Two boxes are expected
// in this order, the question and then the error, and the save returns 0.
TEST_F(NetEditSave, ALogThatCannotBeOpenedShowsTheSystemsErrorOnce) {
  NetEditList* l = List({{1, "N1", "", "", 1}});
  const std::string missing = plat::WindowsPath(tolva::test::TempDir()) + "no_such_folder\\edit.NEL";
  tolva::test::MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDOK);
  tolva::test::MsgBoxScript::Expect("");  // the system's error text
  EXPECT_EQ(NetEdit_SaveLog(nullptr, ctx, missing, false, l), 0);
  // An ASSERT, because the next line indexes the second box.
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[1].caption, "ネットリスト編集");
  NetEdit_FreeList(l);
}

}  // namespace
