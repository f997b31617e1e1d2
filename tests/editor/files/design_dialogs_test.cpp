/*
 * Drives the open and save dialogs for designs, boards and templates with scripted file choices
 * and scripted message box answers. An EnvPathFile record carries a folder and a file name into
 * each dialog and brings the choice back; a cancelled dialog leaves it as it was. The tests cover
 * which file kinds are accepted or asked for again, the titles, filters and names a dialog starts
 * with, and the folder it opens in. The last test covers how a full path is split into such a
 * record when CP932 characters contain a backslash byte.
 */
#include "editor/files/design_dialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/pages/environ_table.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

// Starts from a zeroed record. The names are copied without a length check, so they must fit their
// fields.
EnvPathFile Record(const char* folder, const char* file) {
  EnvPathFile r{};
  std::strcpy(r.folder, folder);
  std::strcpy(r.file, file);
  return r;
}

TEST(DesignDialogs, TheOpenLoopsByTheKindsEachDialogTakes) {
  using tolva::test::MsgBoxScript;
  // The answers are used up one per dialog, and an empty one is a cancel. A row whose name is
  // refused ends in a cancel or an accepted name, because the dialog keeps asking until it gets
  // one of the two.
  struct Case {
    const char* what;
    int (*dialog)(plat::Hwnd, EnvPathFile*);
    std::deque<std::string> answers;
    std::vector<int> boxAnswers;  // answers to the boxes shown, in order
    int want;
    const char* wantFile;
    size_t wantDialogs;
    const char* boxText;  // a part of the last box's text, or null when none
  } cases[] = {
      {"a name without extension: again, no box", PcbOpenDialog, {"c:\\b\\board", "c:\\b\\board.pcb"}, {plat::IDOK},
       1, "board.pcb", 2, "クリーニング"},
      {"the board advice's Cancel chooses again", PcbOpenDialog, {"c:\\b\\x.pcb", "c:\\b\\y.PCB"},
       {plat::IDCANCEL, plat::IDOK}, 1, "y.PCB", 2, "クリーニング"},
      {"a design file is no board", PcbOpenDialog, {"c:\\b\\x.tpw", ""}, {plat::IDOK}, 0, "keep.pcb", 2, "'.PCB' のみ"},
      {"a design file is taken", DesignOpenDialog, {"c:\\b\\x.TPW"}, {}, 1, "x.TPW", 1, nullptr},
      {"a text file is refused", PcbOpenDialog2, {"c:\\b\\foo.txt", ""}, {plat::IDOK}, 0, "keep.pcb", 2,
       "'.PCB' または '.TPW'"},
      {"a template takes anything", TemplateOpenDialog, {"c:\\t\\any.bin"}, {}, 1, "any.bin", 1, nullptr},
      {"a cancel leaves the record", TemplateOpenDialog, {""}, {}, 0, "keep.pcb", 1, nullptr},
  };
  for (const Case& c : cases) {
    // The script may still hold the dialogs of earlier rows, so a row counts by the difference.
    const size_t before = tolva::test::FileDialogScript::Shown().size();
    for (const std::string& a : c.answers) tolva::test::FileDialogScript::Answer(a);
    // Cleared for each row, so that a row without a box can be checked by an empty list.
    MsgBoxScript::Clear();
    // Only the answers are set here; the wording is checked afterwards on the last box shown.
    for (int a : c.boxAnswers) MsgBoxScript::Expect("", a);
    // A name that no row picks, so an untouched record can be told from a written one.
    EnvPathFile rec = Record("c:\\keep\\", "keep.pcb");
    EXPECT_EQ(c.dialog(nullptr, &rec), c.want) << c.what;
    EXPECT_STREQ(rec.file, c.wantFile) << c.what;
    EXPECT_EQ(tolva::test::FileDialogScript::Shown().size() - before, c.wantDialogs) << c.what;
    if (c.boxText) {
      ASSERT_FALSE(MsgBoxScript::Shown().empty()) << c.what;
      EXPECT_NE(MsgBoxScript::Shown().back().text.find(c.boxText), std::string::npos) << c.what;
      EXPECT_EQ(MsgBoxScript::Shown().back().caption, "開く") << c.what;
    } else {
      EXPECT_TRUE(MsgBoxScript::Shown().empty()) << c.what;
    }
  }
}

TEST(DesignDialogs, EachDialogStartsAsItsRowSays) {
  // One cancel for each of the five calls below. As a cancel leaves the record alone, all five
  // start from the same folder and name.
  for (int i = 0; i < 5; ++i) tolva::test::FileDialogScript::Answer("");
  const std::string pcb = plat::WindowsPath(tolva::test::TempDir());
  EnvPathFile rec = Record(pcb.c_str(), "board.tpw");
  TemplateOpenDialog(nullptr, &rec);
  PcbOpenDialog2(nullptr, &rec);
  DesignOpenDialog(nullptr, &rec);
  DesignSaveDialog(nullptr, &rec);
  TemplateSaveDialog(nullptr, &rec);
  const auto& calls = tolva::test::FileDialogScript::Shown();
  ASSERT_EQ(calls.size(), 5u);
  // The calls are bound by position, so this order has to match the order of the dialogs above.
  const plat::FileDialogCall &tqp = calls[0], &pcb2 = calls[1], &open = calls[2], &save = calls[3], &out = calls[4];
  EXPECT_EQ(tqp.title, "テンプレートを開く");
  EXPECT_EQ(tqp.name, "") << "a template starts without a name";
  EXPECT_EQ(tqp.filters[0].second, "*.tqp");
  // The board dialog starts with its pattern and not with the record's name; the design dialog
  // keeps the name.
  EXPECT_EQ(pcb2.name, "*.pcb");
  EXPECT_EQ(open.folder, pcb);
  EXPECT_EQ(open.name, "board.tpw");
  ASSERT_EQ(open.filters.size(), 3u);
  EXPECT_EQ(open.filters[1].first, "ＱＮ-Ornix ＰＣＢ(*.pcb)");
  EXPECT_EQ(save.kind, plat::FileDialogKind::Save);
  EXPECT_EQ(save.title, "保存");
  EXPECT_EQ(save.defaultExt, "tpw");
  EXPECT_EQ(out.title, "テンプレート出力");
  EXPECT_EQ(out.filters.size(), 1u);
}

// Without a folder of its own (no design yet, or its folder gone) a dialog
// starts where the user last was, or where the templates are; never at the
// file system's top.
TEST(DesignDialogs, WithoutAFolderADialogStartsWhereTheUserWasOrAtTheTemplates) {
  const std::string program = plat::ProgramFolderWindows();
  const std::string last = plat::WindowsPath(tolva::test::TempDir());
  // Named but not created, so it stands for a design folder that has been removed.
  const std::string gone = plat::WindowsPath(tolva::test::TempDir() + "gone/");
  struct Case {
    const char* what;
    int (*dialog)(plat::Hwnd, EnvPathFile*);
    std::string folder;  // the record's
    bool lastKnown;      // the settings file names the last design's folder
    std::string want;
  };
  // Opening, importing and saving fall back to the last design's folder, and to the program folder
  // when none is known. The template dialogs go to the program folder even when a last folder is
  // known.
  const Case cases[] = {
      {"open, no design yet", DesignOpenDialogCheck, "", true, last},
      {"open, the design's folder gone", DesignOpenDialog, gone, true, last},
      {"open, nothing known", DesignOpenDialog, "", false, program},
      {"board import", PcbOpenDialog2, "", true, last},
      {"save as", DesignSaveDialog, "", true, last},
      {"template chooser", TemplateOpenDialog, "", true, program},
      {"template out", TemplateSaveDialog, gone, true, program},
  };
  for (const Case& c : cases) {
    // Removed for every row, or the folder named for an earlier row would still be found in the
    // row that knows none.
    std::filesystem::remove(plat::ProgramFolder() + "dozar.are");
    // The stream is a temporary and closes at the end of this statement, so the line is on disk
    // before the dialog reads it.
    if (c.lastKnown) std::ofstream(plat::ProgramFolder() + "dozar.are") << "%pcbpath:" << last << "\r\n";
    tolva::test::FileDialogScript::Answer("");
    EnvPathFile rec = Record(c.folder.c_str(), "board.tpw");
    c.dialog(nullptr, &rec);
    ASSERT_FALSE(tolva::test::FileDialogScript::Shown().empty());
    EXPECT_EQ(tolva::test::FileDialogScript::Shown().back().folder, c.want) << c.what;
  }
}

TEST(DesignDialogs, PathsSplitAtTheLastRealBackslash) {
  EnvPathFile rec{};
  // "表" is 0x95 0x5C in CP932: its trail byte is no separator.
  ASSERT_TRUE(DesignPath_Split("c:\\pcb\\\x95\x5c.tpw", &rec));
  EXPECT_STREQ(rec.folder, "c:\\pcb\\");
  EXPECT_STREQ(rec.file, "\x95\x5c.tpw");
  // Here the backslash byte sits inside the folder name, and the split still falls on the
  // separator after it.
  ASSERT_TRUE(DesignPath_Split("c:\\\x95\x5c\\a.tpw", &rec));
  EXPECT_STREQ(rec.folder, "c:\\\x95\x5c\\");
  EnvPathFile keep = Record("c:\\k\\", "k.tpw");
  // The folder of 300 letters is longer than the record can hold; the split reports failure before
  // it writes anything.
  EXPECT_FALSE(DesignPath_Split("c:\\" + std::string(300, 'a') + "\\x.tpw", &keep));
  EXPECT_STREQ(keep.file, "k.tpw") << "a path that does not fit leaves the record";
}

}  // namespace
