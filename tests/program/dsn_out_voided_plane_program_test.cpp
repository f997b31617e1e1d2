// The routing-tool export of the shipped sample before and after the
// automatic void of its ground plane, as a new user tries it: the wiring
// file carries the plane as a protected wire both times, after the void with
// the chords of its arcs (the round voids round the pins and vias) and the
// window of its island; the summary lists no error and the closing box names
// the files written and their folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/shell/din_request.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

namespace fs = std::filesystem;
using namespace tolva::program;
using tolva::test::MsgBoxScript;
namespace sb = sample_board;

// The home folder (drive C) of the run: the router's export writes into its
// root.
std::string Drive() { return tolva::test::TempDir() + "drive/"; }

struct HomeInDrive {
  std::string old;
  HomeInDrive() {
    if (const char* h = std::getenv("HOME")) old = h;
    fs::create_directories(Drive());
    setenv("HOME", Drive().c_str(), 1);
  }
  ~HomeInDrive() { setenv("HOME", old.c_str(), 1); }
};

std::string Read(const std::string& native) {
  std::string s;
  return plat::os::ReadWholeFile(native, &s) ? plat::FromSjis(s) : std::string();
}

// The protected plane of net GND on the plane's layer in the wiring file:
// its text up to the net's closing line, or empty.
std::string GroundWire(const std::string& wiring) {
  const size_t at = wiring.find("# Net GND\r\n  (wire (poly  L2 0 \r\n");
  if (at == std::string::npos) return {};
  const size_t end = wiring.find("(net GND)(type protect))", at);
  return end == std::string::npos ? std::string() : wiring.substr(at, end - at);
}

size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = s.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

void SelectLevels(QListWidget* list, std::initializer_list<int16_t> levels) {
  for (int i = 0; i < list->count(); ++i) {
    const int level = list->item(i)->text().left(3).trimmed().toInt();
    list->item(i)->setSelected(std::find(levels.begin(), levels.end(), level) != levels.end());
  }
}

struct ProgramSpectraOutVoidedPlane : ::testing::Test {
  HomeInDrive home;
  std::unique_ptr<Editor> editor;
  const std::string folder = Drive() + "work/";

  void SetUp() override {
    fs::create_directories(folder);
    fs::copy_file(plat::ProgramFolder() + sb::kFileName, folder + sb::kFileName);
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->OpenDesign(folder + sb::kFileName));
    editor->Settle();
  }
  void TearDown() override { editor.reset(); }

  // スペクトラアウト from the menu: copper levels as Signal, the route and
  // board outlines; every box answered Yes. The boxes shown.
  std::vector<plat::MessageBoxCall> Export() {
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(plat::IDYES);
    EXPECT_TRUE(editor->MenuId(40250));
    EXPECT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
    editor->Settle();
    auto* list = editor->MainWindow()->findChild<QListWidget*>("1417");
    if (!list) return {};
    SelectLevels(list, {sb::kTopLevel, sb::kBottomLevel});
    editor->MainWindow()->findChild<QAbstractButton*>("1420")->click();  // wiring outline
    SelectLevels(list, {sb::kRouteOutlineLevel});
    editor->MainWindow()->findChild<QAbstractButton*>("1441")->click();  // board outline
    SelectLevels(list, {sb::kOutlineLevel});
    editor->Click(editor->Pixel(30 * sb::kUnitsPerMm, 20 * sb::kUnitsPerMm));
    EXPECT_TRUE(editor->WaitIdle());
    return MsgBoxScript::Shown();
  }

  // 自動ボイド on the ground plane, its dialog run as it comes.
  void AutoVoid() {
    ASSERT_TRUE(StartAutoVoid(*editor));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] {
      for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 1, sb::kPlaneLevel); p;
           p = dam_PrevPage(p, kKindPlanes, 1, sb::kPlaneLevel))
        if (!(p->status & (kPlanePageDeleted | 0x6000u)) && p->cnt > 20) return true;
      return false;
    }));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(0, 0), true, true);  // finish
    ASSERT_TRUE(editor->WaitIdle());
  }
};

TEST_F(ProgramSpectraOutVoidedPlane, TheWiringFileCarriesTheGroundPlaneBeforeAndAfterTheAutoVoid) {
  const std::string wiringPath = Drive() + "sample.W";
  const std::vector<plat::MessageBoxCall> first = Export();
  ASSERT_FALSE(first.empty());
  EXPECT_NE(first.back().text.find("正常終了しました"), std::string::npos) << first.back().text;
  const std::string before = GroundWire(Read(wiringPath));
  ASSERT_NE(before, "") << Read(wiringPath);

  ASSERT_NO_FATAL_FAILURE(AutoVoid());

  const std::vector<plat::MessageBoxCall> second = Export();
  ASSERT_FALSE(second.empty());
  const std::string done = second.back().text;
  EXPECT_NE(done.find("正常終了しました"), std::string::npos) << done;
  const std::string sum = Read(Drive() + "SpOut.SUM");
  EXPECT_EQ(sum.rfind("エラー：\r\n    無\r\n", 0), 0u) << sum;
  const std::string after = GroundWire(Read(wiringPath));
  ASSERT_NE(after, "") << Read(wiringPath);
  // The island was the one window; the void's round cuts round the via and
  // the pins come as windows of their own, their arcs as chords.
  EXPECT_EQ(Count(before, "(window (poly  L2 0"), 1u) << before;
  EXPECT_GT(Count(after, "(window (poly  L2 0"), 1u) << after;
  EXPECT_GT(Count(after, "\r\n"), Count(before, "\r\n") + 20) << after;
  // The closing box names the files and where they are.
  const std::string where = Drive();
  for (const std::string& name : {std::string("sample.DSN"), std::string("sample.W"), std::string("SpOut.SUM")})
    EXPECT_NE(done.find(name), std::string::npos) << name << "\n" << done;
  EXPECT_NE(done.find(where), std::string::npos) << where << "\n" << done;
}

}  // namespace
