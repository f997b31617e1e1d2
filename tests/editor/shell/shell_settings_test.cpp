/*
 * Tests the settings kept outside the design and the main window's place and title. The Ctsetup
 * tests write or read ctsetup.bin in the program folder and compare its five numbers with the
 * fields of MainWndState; the title test does the same kind of thing with dozar.are. The window
 * position tests replace the screen by a fake with fixed measures. That fake is installed through
 * MAIN_SetScreenOps as a bare pointer to a local object, so each test takes it out again before
 * returning.
 */
#include "editor/shell/shell_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/shell/main_ops.h"
#include "platform/paths.h"
#include "tests/support/test_env.h"

namespace {

// Reads the file independently of the code under test, as little-endian 32-bit numbers. A missing
// file gives an empty vector, and bytes beyond a multiple of four are dropped.
std::vector<int32_t> ReadCtsetup() {
  std::ifstream in(plat::ProgramFolder() + "ctsetup.bin", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int32_t> v(bytes.size() / 4);
  // Goes through uint8_t so that bytes from 0x80 up are not sign-extended over the others: FE FF
  // FF FF becomes -2.
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<int32_t>(static_cast<uint8_t>(bytes[4 * i]) | static_cast<uint8_t>(bytes[4 * i + 1]) << 8 |
                                static_cast<uint8_t>(bytes[4 * i + 2]) << 16 |
                                static_cast<uint32_t>(static_cast<uint8_t>(bytes[4 * i + 3])) << 24);
  return v;
}

// Lists the fields in the order of the file, so the result can be compared with ReadCtsetup.
std::vector<int32_t> Fields(const MainWndState& st) {
  return {st.panels.commandPanelSetting1, st.panels.commandPanelSetting2, st.commandPanelX, st.commandPanelY,
          st.panels.commandPanelShown};
}

TEST(Ctsetup, AFirstLoadCreatesTheFileWithItsDefaults) {
  MainWndState st{};
  // A value other than the default 10, to show that the load overwrites it. The test relies on
  // there being no ctsetup.bin yet.
  st.commandPanelX = 99;
  ASSERT_EQ(CTSETUP_Load(&st), 1);
  EXPECT_EQ(Fields(st), (std::vector<int32_t>{0, 1, 10, 10, 0}));
  EXPECT_EQ(ReadCtsetup(), (std::vector<int32_t>{0, 1, 10, 10, 0}));
}

TEST(Ctsetup, AShortFileKeepsTheValuesItLacks) {
  {
    std::ofstream out(plat::ProgramFolder() + "ctsetup.bin", std::ios::binary);
    // Ten bytes: 7, then -2, then half of the third number. The incomplete number counts as
    // missing, so x keeps its 300.
    const char bytes[] = {7, 0, 0, 0, static_cast<char>(0xFE), static_cast<char>(0xFF), static_cast<char>(0xFF),
                          static_cast<char>(0xFF), 5, 0};
    out.write(bytes, sizeof bytes);
  }
  MainWndState st{};
  st.commandPanelX = 300;
  st.commandPanelY = 400;
  st.panels.commandPanelShown = 1;
  ASSERT_EQ(CTSETUP_Load(&st), 1);
  EXPECT_EQ(Fields(st), (std::vector<int32_t>{7, -2, 300, 400, 1}));
}

TEST(Ctsetup, SaveStoresShownZeroAndSaveAndCloseStoresThePanelPlace) {
  MainWndState st{};
  st.panels.commandPanelSetting1 = 1;
  st.panels.commandPanelSetting2 = 2;
  st.commandPanelX = 3;
  st.commandPanelY = 4;
  st.panels.commandPanelShown = 1;
  // Only its address is used, as a window handle that is not null.
  char panel;
  st.commandPanel = &panel;
  ASSERT_EQ(CTSETUP_Save(&st), 1);
  // The fifth number is 0 although the state says shown; only SaveAndClose stores a 1 there,
  // together with the place reported by CloseCommandPanel.
  EXPECT_EQ(ReadCtsetup(), (std::vector<int32_t>{1, 2, 3, 4, 0}));

  struct Screen : MainScreenOps {
    void VirtualScreen(int*, int*, int*, int*) override {}
    bool ViewScreenTopLeft(int*, int*) override { return false; }
    void SetMainTitle(const std::string&) override {}
    void CloseCommandPanel(plat::Hwnd, int* x, int* y) override {
      *x = 640;
      *y = -5;
      closed = true;
    }
    bool closed = false;
  } screen;
  MAIN_SetScreenOps(&screen);
  ASSERT_EQ(CTSETUP_SaveAndClose(&st), 1);
  MAIN_SetScreenOps(nullptr);
  EXPECT_TRUE(screen.closed);
  EXPECT_EQ(st.commandPanel, nullptr);
  EXPECT_EQ(ReadCtsetup(), (std::vector<int32_t>{1, 2, 640, -5, 1}));
}

TEST(Ctsetup, AFileThatCannotBeCreatedIsReportedUnderOpen) {
  std::filesystem::create_directory(plat::ProgramFolder() + "ctsetup.bin");  // a folder in its place
  tolva::test::MsgBoxScript::Expect("");
  MainWndState st{};
  st.commandPanelX = 55;
  EXPECT_EQ(CTSETUP_Save(&st), 0);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "開く");
}

TEST(Title, NamesTheLastDesignByItsNativePathAndTheVersion) {
  EXPECT_EQ(MAIN_TitleText(), "ZU-Vorev - [] - Ver.16.001.008")
      << "no settings file and no registry value";
  const std::string home = plat::NativePath("c:\\");
  struct Case {
    const char* dozar;
    std::string shown;
  };
  // The path and the file name are joined, the drive is replaced by its native folder, backslashes
  // become slashes and the extension is dropped. Drive z: stands for the root, and an empty path
  // shows as no name.
  const Case cases[] = {
      {"%pcbpath:c:\\work\\\r\n%wpsname:board.tpw\r\n", home + "work/board"},
      {"%pcbpath:z:\\tmp\\pcb\\\r\n%wpsname:board.tpw\r\n", "/tmp/pcb/board"},
      {"%pcbpath:\r\n", " no name "},
  };
  for (const Case& c : cases) {
    std::ofstream(plat::ProgramFolder() + "dozar.are") << c.dozar;
    EXPECT_EQ(MAIN_TitleText(), "ZU-Vorev - [" + c.shown + "] - Ver.16.001.008") << c.dozar;
  }
}

// A virtual screen from -100 to 1820 across and 0 to 1080 down, with the view's corner at 12,34. A
// test moves the window by changing frameX, and the moves asked for are collected.
struct FakeScreen : MainScreenOps {
  void VirtualScreen(int* x, int* y, int* w, int* h) override {
    *x = -100;
    *y = 0;
    *w = 1920;
    *h = 1080;
  }
  bool ViewScreenTopLeft(int* x, int* y) override {
    *x = 12;
    *y = 34;
    return view;
  }
  void SetMainTitle(const std::string&) override {}
  void CloseCommandPanel(plat::Hwnd, int*, int*) override {}
  bool WindowFrame(plat::Hwnd, int* x, int* y, int* w, int* h) override {
    *x = frameX, *y = 50, *w = 300, *h = 200;
    return true;
  }
  void MoveWindowTo(plat::Hwnd, int x, int y) override { moves.push_back({x, y}); }
  bool view = true;
  int frameX = 200;
  std::vector<std::pair<int, int>> moves;
};

TEST(WindowPosOnScreen, KeepsPositionsOnTheScreenAndMovesOthersToTheView) {
  FakeScreen screen;
  MAIN_SetScreenOps(&screen);
  struct Case {
    int x, y, keep;
  } cases[] = {
      {-100 + 1920 + 1, 100, 0},  // right of the virtual screen
      {200, -19, 1},             // 19 above the top is kept
      {200, -21, 0},
      {-101, 100, 0},            // left of the virtual screen
      {200, 1080 - 100, 1},      // half the height still on the screen
      {200, 1080 - 99, 0},
  };
  for (const Case& c : cases) {
    int x = c.x, y = c.y;
    // The result is 1 when the position was replaced, the opposite of keep. For a window 200 high,
    // y 980 leaves exactly 100 rows on the screen and is kept, while 981 leaves 99 and is not.
    EXPECT_EQ(WindowPosOnScreen(&x, &y, 300, 200), c.keep ? 0 : 1) << c.x << "," << c.y;
    if (c.keep)
      EXPECT_TRUE(x == c.x && y == c.y);
    else
      EXPECT_TRUE(x == 12 && y == 34);
  }
  screen.view = false;
  int x = 5000, y = 0;
  EXPECT_EQ(WindowPosOnScreen(&x, &y, 300, 200), 0) << "no view: kept";
  MAIN_SetScreenOps(nullptr);
}

TEST(WindowPosOnScreen, AWindowOffTheScreenMovesToTheViewOrAThirdOfTheScreen) {
  FakeScreen screen;
  MAIN_SetScreenOps(&screen);
  int tag = 0;
  EXPECT_EQ(WindowKeepOnScreen(&tag, false), 0);
  EXPECT_TRUE(screen.moves.empty()) << "on the screen: left where it is";
  screen.frameX = 5000;
  EXPECT_EQ(WindowKeepOnScreen(&tag, false), 1);
  EXPECT_EQ(WindowKeepOnScreen(&tag, true), 1);
  // The first move goes to the view's corner. The second goes to a third of the screen's size,
  // 1920 / 3 and 1080 / 3.
  const std::vector<std::pair<int, int>> moved{{12, 34}, {640, 360}};  // the board, the window map
  EXPECT_EQ(screen.moves, moved);
  MAIN_SetScreenOps(nullptr);
}

}  // namespace
