// The assign change log: its default name, the file dialog's starting folder,
// the creation question, head blocks appended or anew, the line kinds, and
// checked writes (one message, then silence).
#include "editor/nets/assign_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/db/pages/env_paths.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::TempDir;

// Gives each test a design named board.tpw, a fixed clock and an empty message script, so that the
// log's head can be compared byte for byte. The log functions take the Windows form in path; the
// file is read back through the native form.
struct AssignLog : select_test::SelectDesign {
  std::string path;
  void SetUp() override {
    SelectDesign::SetUp();
    // Must follow the base's set-up, which provides the environment that the design name is
    // written into.
    SetDesign("c:\\tolva\\pcb\\", "board.tpw");
    path = plat::WindowsPath(TempDir()) + "board.ACL";
    std::tm t{};
    t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 15, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
    plat::FixClock(t);
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    plat::ReleaseClock();
    SelectDesign::TearDown();
  }
  // Both fields have a fixed size; snprintf cuts a longer text and still ends it with a zero.
  void SetDesign(const char* folder, const char* file) {
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", folder);
    std::snprintf(design.file, sizeof design.file, "%s", file);
    ENV_SetPCBpathfile(env, &design);
  }
  // Read in binary so that the CR LF line ends stay visible to the comparison. A file that cannot
  // be opened gives an empty string.
  static std::string Bytes(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    return b.str();
  }
  // The three head lines that both kinds of log share: the title word in Shift-JIS, the design's
  // file name and the fixed time. Only the title differs between them.
  static std::string Head(const char* word) {
    return "#" + plat::ToSjis(word) + "\r\n#board.tpw\r\n#2026/12/15   09:05:07\r\n";
  }
};

TEST_F(AssignLog, TheDefaultNameCutsTheExtensionOfTheFileNameOnly) {
  // The last dot does not always start an extension: a.b.tpw loses just .tpw and B.PCB loses .PCB,
  // but my.board is kept whole and .ACL is put behind it.
  struct Case {
    const char* folder;
    const char* file;
    const char* log;
  } cases[] = {
      {"c:\\tolva\\pcb\\", "board.tpw", "c:\\tolva\\pcb\\board.ACL"},
      // A dot in a folder's name is no extension: the log stays in that folder.
      {"c:\\my.dir\\", "b.tpw", "c:\\my.dir\\b.ACL"},
      {"c:\\w\\", "a.b.tpw", "c:\\w\\a.b.ACL"},
      {"c:\\w\\", "plain", "c:\\w\\plain.ACL"},
      // As the environment keeps a loaded design: without its extension.
      {"c:\\w\\", "my.board", "c:\\w\\my.board.ACL"},
      {"c:\\w\\", "B.PCB", "c:\\w\\B.ACL"},
  };
  for (const Case& c : cases) {
    SetDesign(c.folder, c.file);
    EXPECT_EQ(AclDefaultLogName(ctx), c.log) << c.file;
  }
}

TEST_F(AssignLog, AMissingLogIsCreatedOnlyAfterTheUserAgrees) {
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDCANCEL);
  // Cancelling gives no log, and the file must not have been created before the question was
  // answered.
  EXPECT_EQ(AsnLog_Open(nullptr, path, 1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(TempDir() + "board.ACL"));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "アサイン編集");
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("（キャンセル＝処理中断）"), std::string::npos);

  // An empty name is no log, and nobody is asked.
  EXPECT_EQ(AsnLog_Open(nullptr, "", 1), nullptr);
  // Still the one box from above, which shows that the empty name was turned away before any
  // question.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(AssignLog, BlocksAreAppendedOrTheFileStartsAnew) {
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDOK);
  // The last argument decides about an existing file: 1 keeps it and appends, 0 starts it anew.
  // The question comes up here because the file does not exist yet.
  TextLog* log = AsnLog_Open(nullptr, path, 1);
  ASSERT_NE(log, nullptr);
  AsnLog_WriteHead(log, ctx);
  AsnLog_WriteLine(log, "R7", "R1");
  // The line writer takes Shift-JIS and puts the bytes into the file as they are, so the text is
  // converted before the call.
  AsnLog_WriteLine(log, plat::ToSjis("ｱｻｲﾝ無し").c_str(), "R2");
  AclLog_Close(log);
  const std::string first = Head("アサイン変更") + "R7,R1\r\n" + plat::ToSjis("ｱｻｲﾝ無し") + ",R2\r\n";
  EXPECT_EQ(Bytes(TempDir() + "board.ACL"), first);

  // Kept: a second block after the first, nobody asked.
  log = CclLog_Open(nullptr, path, 1);
  CclLog_WriteHead(log, ctx);
  // Kind 0 is the plain pair of names, written just as the assign change log writes it.
  CclLog_WriteLine(log, "R5", "R1", 0);
  AclLog_Close(log);
  const std::string second = Head("アサインＣＣＬ") + "R5,R1\r\n";
  EXPECT_EQ(Bytes(TempDir() + "board.ACL"), first + second);

  // Not kept: only the new block.
  log = AsnLog_Open(nullptr, path, 0);
  AsnLog_WriteHead(log, ctx);
  AclLog_Close(log);
  EXPECT_EQ(Bytes(TempDir() + "board.ACL"), Head("アサイン変更"));
  // One box for three openings: the second and third found the file in place, and emptying it with
  // 0 is not asked about either.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

TEST_F(AssignLog, TheRenumberingWritesCommentLinesOfTwoKinds) {
  // Kind 1 names both assigns in its comment line, kind 2 only the first, and kind 3 leaves no
  // line at all.
  struct Case {
    int kind;
    std::string line;
  } cases[] = {
      {0, "R3,R1\r\n"},
      {1, plat::ToSjis("#対象レベルの部品と重複します R3 R3#") + "\r\n"},
      {2, plat::ToSjis("#配置レベルを認識できません R3") + "\r\n"},
      {3, ""},
  };
  for (const Case& c : cases) {
    // Only the first round finds no file and asks, so all boxes are allowed instead of one being
    // expected each time.
    MsgBoxScript::AllowAll();
    // Opened with 0 so that each round starts from an empty file. No head is written, which leaves
    // the one line under test as the whole content.
    TextLog* log = CclLog_Open(nullptr, path, 0);
    CclLog_WriteLine(log, "R3", c.kind == 0 ? "R1" : "R3#", c.kind);
    AclLog_Close(log);
    EXPECT_EQ(Bytes(TempDir() + "board.ACL"), c.line) << c.kind;
  }
}

TEST_F(AssignLog, AFailedWriteIsShownOnceAndEndsTheWriting) {
  // Every write to this device fails with "no space left".
  MsgBoxScript::AllowAll();
  TextLog* log = AsnLog_Open(nullptr, "z:\\dev\\full", 0);
  ASSERT_NE(log, nullptr);
  // Counted after the opening, so that a box shown by the opening itself does not matter. The
  // single box allowed from here on covers the head, the line and the close together.
  const size_t asked = MsgBoxScript::Shown().size();
  AsnLog_WriteHead(log, ctx);
  AsnLog_WriteLine(log, "R1", "R2");
  AclLog_Close(log);
  ASSERT_EQ(MsgBoxScript::Shown().size(), asked + 1);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "アサイン編集");
}

TEST_F(AssignLog, ALogThatCannotBeOpenedShowsWhyAndGivesNoFile) {
  MsgBoxScript::Expect("の新規作成を行いますか？", plat::IDOK);
  MsgBoxScript::Expect("", plat::IDOK);
  // The folder no\such does not exist, so the opening fails although the user agreed. That makes
  // two boxes: the question, then the failure.
  EXPECT_EQ(CclLog_Open(nullptr, plat::WindowsPath(TempDir()) + "no\\such\\x.ACL", 1), nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "アサイン編集");
}

// Points HOME at the temporary folder, because drive c: is looked up below it. A test can then
// make c:\tolva\pcb exist or not without touching the real home folder.
struct AclDialog : AssignLog {
  std::string home;
  void SetUp() override {
    AssignLog::SetUp();
    const char* h = std::getenv("HOME");
    // Copied into a string before setenv, since the pointer from getenv may no longer be valid
    // once the variable changes.
    home = h ? h : "";
    setenv("HOME", TempDir().c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", home.c_str(), 1);
    AssignLog::TearDown();
  }
};

TEST_F(AclDialog, StartsInTheStandardFolderWhenItExistsElseBesideTheName) {
  std::string name = "c:\\work\\board.ACL";
  tolva::test::FileDialogScript::Answer("");
  // The standard folder does not exist yet, so the dialog starts in the name's own folder. A
  // result of 0 leaves the name untouched.
  EXPECT_EQ(AclFileDialog(nullptr, 2, &name), 0);
  EXPECT_EQ(name, "c:\\work\\board.ACL");

  // Once this folder exists it wins over the name's own: the second dialog starts in c:\tolva\pcb
  // although the name still points to c:\work.
  std::filesystem::create_directories(TempDir() + "tolva/pcb");
  tolva::test::FileDialogScript::Answer("c:\\tolva\\pcb\\new.ACL");
  EXPECT_NE(AclFileDialog(nullptr, 2, &name), 0);
  EXPECT_EQ(name, "c:\\tolva\\pcb\\new.ACL");

  // Held by reference, so the count checked after the last call includes any dialog that call
  // might have shown.
  const auto& shown = tolva::test::FileDialogScript::Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].folder, "c:\\work\\");
  EXPECT_EQ(shown[0].name, "board.ACL");
  EXPECT_EQ(shown[0].kind, plat::FileDialogKind::Save);
  EXPECT_EQ(shown[0].title, "開く！！");
  EXPECT_EQ(shown[1].folder, "c:\\tolva\\pcb");
  // The process's own folder is never changed by the dialog.
  EXPECT_NE(std::filesystem::current_path().string() + "/", TempDir() + "tolva/pcb/");

  // Only open and save are dialogs.
  EXPECT_EQ(AclFileDialog(nullptr, 3, &name), 0);
  EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
