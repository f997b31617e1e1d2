// The design management information over a design in memory and files the
// design writer saved from it: the open design's lines and path, another
// file read (a wrong signature accepted, DAM groups 12 and 13 passed over,
// DAM 5 and a cut file refused with the list kept), "表　示" with an empty
// field, and the window's layout and buttons.
#include "dialogs/tools/tpw_info_model.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/db/files/db_init.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/system_table.h"
#include "dialogs/tools/tpw_info_dialog.h"
#include "platform/paths.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;
using tolva::test::TempDir;
using zev::TpwInfoModel;
using Lines = std::vector<std::string>;

// Saves a design held in memory to a file, then drives TpwInfoModel and its window over that file,
// over altered copies of it and over the open design itself. The fixture fills the management head
// before writing, so the expected lines follow from those values. The model tests choose a path,
// call Show and compare Lines and ShownPath; a refused Show has to leave both as they were. The
// window test goes the same way through the controls.
constexpr const char* kUnset = "未登録";

class TpwInfoTest : public ::testing::Test {
 protected:
  // The head is filled before TPW_WriteDesignFile runs, because other.tpw is what the tests read
  // back. The design's own path, TempDir() plus "board", is only named and never written, so
  // showing the open design cannot lean on a file there.
  void SetUp() override {
    MsgBoxScript::Clear();
    store_ = WPS_OpenInMemory(64u * 1048576u);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    ASSERT_EQ(DDM_Initialize(ctx_, nullptr), 1);
    DdmManageHead& h = DDM_Open_PCBInfData(ctx_)->head;
    h.creationVersion = 15000001;
    h.creationDate = 20261216;
    h.creationTime = 90503;
    h.saveDate = 20261217;
    h.saveTime = 123456;
    std::snprintf(h.templateName, sizeof h.templateName, "std.tqp");
    SYS_SetEnvironName(ctx_, "Ornex2");
    ASSERT_EQ(TPW_WriteDesignFile(nullptr, ctx_, TempDir() + "other.tpw", "test", nullptr), 1);
    std::snprintf(design_.folder, sizeof design_.folder, "%s", plat::WindowsPath(TempDir()).c_str());
    std::snprintf(design_.file, sizeof design_.file, "board");
  }
  // The context was opened on the store, so it is closed first.
  void TearDown() override {
    DDM_Close(ctx_);
    WPS_Close(store_);
  }
  static std::string Stored(const std::string& name) { return plat::WindowsPath(TempDir() + name); }
  static std::string Bytes(const std::string& name) {
    std::ifstream in(TempDir() + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void Write(const std::string& name, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test reads it.
    std::ofstream(TempDir() + name, std::ios::binary) << bytes;
  }
  // The first used directory entry of the group holding the tables.
  static TPWDirEntry* TableGroup(std::string& bytes) {
    // Points straight into the string's bytes, so a write through the returned entry alters that
    // copy in place. The pointer holds only until the string is resized or reassigned.
    auto* dir = reinterpret_cast<TPWDirEntry*>(bytes.data() + kTpwHeaderBytes);
    // The low ten bits of rootPage carry the group's DAM code, 0 for the tables; an entry with a
    // count of 0 is empty and must not match.
    for (int i = 0; i < kTpwDirEntries; ++i)
      if (dir[i].count != 0 && (dir[i].rootPage & 0x3FF) == 0) return &dir[i];
    return nullptr;
  }
  // The line of a label, or "" when the list has none.
  static std::string LineOf(const Lines& lines, const std::string& label) {
    // Takes the first line containing the label, so the label has to be specific: "新規作成時" alone
    // would find the version line, and only the added "の" leads to the computer name.
    for (const std::string& l : lines)
      if (l.find(label) != std::string::npos) return l;
    return "";
  }

  WPSHandle store_ = nullptr;
  DDMContext* ctx_ = nullptr;
  EnvPathFile design_{};
};

TEST_F(TpwInfoTest, ASavedFileShowsItsManagementLines) {
  TpwInfoModel m(design_, ctx_, nullptr);
  m.SetEditPath(Stored("other.tpw"));
  ASSERT_TRUE(m.Show());
  const Lines& l = m.Lines();
  ASSERT_EQ(l.size(), 18u);
  EXPECT_EQ(l[0], " ");
  EXPECT_EQ(l[2], "     新規作成時バージョン         15000001");
  EXPECT_EQ(l[4], "     更新バージョン               " + std::to_string(kTpwDesignVersion));
  // This name comes from SYS_SetEnvironName, the template file name below from the head's
  // templateName.
  EXPECT_EQ(l[6], "     テンプレート名               Ornex2");
  EXPECT_EQ(l[8], "     テンプレートファイル名       std.tqp");
  EXPECT_EQ(l[10], std::string("     新規作成時のパソコン名       ") + kUnset);
  // rfind from position 0 can match only at the start, so the label is checked and the computer
  // name after it may be whatever the writer stored.
  EXPECT_EQ(l[12].rfind("     更新時のパソコン名           ", 0), 0u) << l[12];
  EXPECT_EQ(l[16], "     更新日時                     20261217 (123456)");
  // The time is printed as the plain number it is stored as, so 90503 gets no leading zero.
  EXPECT_EQ(l[14], "     新規作成日時                 20261216 (90503)");
  EXPECT_EQ(l[17], " ");
  EXPECT_EQ(m.ShownPath(), Stored("other.tpw"));
}

TEST_F(TpwInfoTest, TheOpenDesignShowsItsOwnPagesAndPath) {
  TpwInfoModel m(design_, ctx_, nullptr);
  m.SetOtherFile(false);
  m.SetEditPath(Stored("other.tpw"));  // not read
  // The zero version, the zero save date and the empty names must each come out as kUnset, while
  // the creation date from SetUp still prints. saveTime is not cleared, so a zero date alone is
  // enough.
  DDM_Open_EnvironTable(ctx_)->savedVersion = 0;
  DdmManageHead& h = DDM_Open_PCBInfData(ctx_)->head;  // as before its first save
  std::memset(h.computerAtCreation, 0, sizeof h.computerAtCreation);
  std::memset(h.computerAtSave, 0, sizeof h.computerAtSave);
  h.saveDate = 0;
  ASSERT_TRUE(m.Show());
  EXPECT_EQ(m.ShownPath(), Stored("board.tpw"));  // not saved yet
  EXPECT_EQ(LineOf(m.Lines(), "更新バージョン"), std::string("     更新バージョン               ") + kUnset);
  EXPECT_EQ(LineOf(m.Lines(), "新規作成時の"), std::string("     新規作成時のパソコン名       ") + kUnset);
  EXPECT_EQ(LineOf(m.Lines(), "更新時の"), std::string("     更新時のパソコン名           ") + kUnset);
  EXPECT_EQ(LineOf(m.Lines(), "新規作成日時"), "     新規作成日時                 20261216 (90503)");
  EXPECT_EQ(LineOf(m.Lines(), "更新日時"), std::string("     更新日時                     ") + kUnset);

  // A base name that already carries the extension keeps one.
  std::snprintf(design_.file, sizeof design_.file, "board.TPW");
  // The extension is recognised without regard to case and comes back in lower case: "board.TPW"
  // gives board.tpw, not board.TPW.tpw.
  EXPECT_EQ(TpwInfoModel(design_, ctx_, nullptr).DesignPath(), Stored("board.tpw"));
}

TEST_F(TpwInfoTest, FilesTheReaderTakesAndRefuses) {
  std::string bytes = Bytes("other.tpw");
  std::string signature = bytes;
  // Changes bytes 8 to 11 only. Byte 12 is the header's mark, and a wrong mark would be refused.
  std::memcpy(signature.data() + 8, "XXXX", 4);
  Write("signature.tpw", signature);
  std::string twelve = bytes;
  TPWDirEntry* g = TableGroup(twelve);
  ASSERT_NE(g, nullptr);
  // Replaces the low ten bits alone, so the group changes its code but keeps its page number.
  g->rootPage = (g->rootPage & ~0x3FFu) | 12u;
  Write("twelve.tpw", twelve);
  std::string thirteen = bytes;
  // A copy of the same bytes as the one asserted above, so an entry is found here too.
  g = TableGroup(thirteen);
  g->rootPage = (g->rootPage & ~0x3FFu) | 13u;
  Write("thirteen.tpw", thirteen);
  std::string five = bytes;
  g = TableGroup(five);
  g->rootPage = (g->rootPage & ~0x3FFu) | 5u;
  Write("five.tpw", five);
  // One byte short here and one byte too many in the next file: both are refused, so the length
  // has to match exactly.
  Write("cut.tpw", bytes.substr(0, bytes.size() - 1));
  Write("long.tpw", bytes + '\0');

  TpwInfoModel m(design_, ctx_, nullptr);
  for (const char* name : {"signature.tpw", "twelve.tpw", "thirteen.tpw"}) {
    m.SetEditPath(Stored(name));
    EXPECT_TRUE(m.Show()) << name;
    EXPECT_EQ(m.ShownPath(), Stored(name));
  }
  // A copy, not a reference, so a refused read that touched the model's list would show up. It
  // holds the lines of thirteen.tpw, the last file accepted.
  const Lines shown = m.Lines();
  for (const char* name : {"five.tpw", "cut.tpw", "long.tpw"}) {
    MsgBoxScript::Expect("ファイルオープンエラー");
    m.SetEditPath(Stored(name));
    EXPECT_FALSE(m.Show()) << name;
    EXPECT_EQ(m.Lines(), shown);
    EXPECT_EQ(m.ShownPath(), Stored("thirteen.tpw"));
  }
  // A missing file: the system's text, then the notice.
  MsgBoxScript::Expect("");
  MsgBoxScript::Expect("ファイルオープンエラー");
  m.SetEditPath(Stored("absent.tpw"));
  EXPECT_FALSE(m.Show());
  // Three refused files with one box each and two boxes for the missing file make 5; index 3 is
  // the first of that last pair, the system's text.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 5u);
  EXPECT_EQ(MsgBoxScript::Shown()[3].caption, "TPWread");

  // An empty field does nothing.
  m.SetEditPath("");
  EXPECT_FALSE(m.Show());
  EXPECT_EQ(m.ShownPath(), Stored("thirteen.tpw"));
}

TEST_F(TpwInfoTest, TheWindowShowsOnlyAfterShowAndKeepsTheRadios) {
  TpwInfoModel m(design_, ctx_, nullptr);
  zev::TpwInfoDialog dlg(m, nullptr);
  dlg.show();
  tolva::test::ExpectCleanLayout(&dlg);
  EXPECT_EQ(dlg.windowTitle(), "管理情報");
  auto* list = static_cast<QListWidget*>(dlg.Control(zev::kTiList));
  auto* other = static_cast<QRadioButton*>(dlg.Control(zev::kTiOtherFile));
  EXPECT_TRUE(other->isChecked());

  tolva::test::Click(&dlg, 1);  // empty field: nothing
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(dlg.isVisible());

  // Queued before the click, because the browse button asks for the file within the click itself.
  FileDialogScript::Answer(Stored("other.tpw"));
  tolva::test::Click(&dlg, zev::kTiBrowse);
  ASSERT_EQ(FileDialogScript::Shown().size(), 1u);
  EXPECT_EQ(FileDialogScript::Shown()[0].folder, design_.folder);
  EXPECT_EQ(FileDialogScript::Shown()[0].name, "*.tpw");
  // The scripted answer is a Windows path, but the field shows it in the host's form.
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(zev::kTiPath))->text().toStdString(), TempDir() + "other.tpw");
  EXPECT_EQ(list->count(), 0);  // not yet shown
  EXPECT_TRUE(other->isChecked());

  tolva::test::Click(&dlg, 1);
  EXPECT_EQ(list->count(), 18);
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(zev::kTiShownPath))->text().toStdString(), TempDir() + "other.tpw");
  EXPECT_TRUE(dlg.isVisible());
  tolva::test::ExpectCleanLayout(&dlg);

  QTest::mouseClick(static_cast<QRadioButton*>(dlg.Control(zev::kTiOpenDesign)), Qt::LeftButton);
  EXPECT_FALSE(other->isChecked());
  tolva::test::Click(&dlg, 1);
  // No board.tpw exists on disk, so this path can only be built from design_.
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(zev::kTiShownPath))->text().toStdString(), TempDir() + "board.tpw");
  // Button 2 closes the window, whereas button 1 shows the lines and leaves it open.
  tolva::test::Click(&dlg, 2);
  EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
