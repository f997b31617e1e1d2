/*
 * Exercises the text-file layer of the DSN export on real files: opening by access and
 * disposition, appending from a caller's buffer, reading bounded lines, and turning result codes
 * into message boxes. Raw bytes are written and read beside the handle under test, so line endings
 * are compared exactly. Boxes are announced to MsgBoxScript before the call that shows them and
 * inspected afterwards.
 */
#include "editor/exchange/dsn_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/paths.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Beeps;
using tolva::test::MsgBoxScript;
using tolva::test::ReadFileBytes;
using tolva::test::TempDir;
using tolva::test::WriteFileBytes;

// DsnFileOpen is given the stored form of a path, while the raw-byte helpers take the native one,
// so some tests keep both.
std::string Stored(const std::string& native) { return plat::WindowsPath(native); }

TEST(DsnText, AppendsAtTheEndAndEmptiesTheBufferEitherWay) {
  const std::string path = TempDir() + "out.dsn";
  WriteFileBytes(path, "head\r\n");
  DsnFile* f = DsnFileOpen(nullptr, Stored(path).c_str(), kDsnRead | kDsnWrite, kDsnOpenExisting);
  ASSERT_NE(f, nullptr);
  char line[64] = "(PCB x\r\n";
  // Reading first must not move where appends go.
  char read[16];
  // "head\r\n" loses its line feed but keeps the carriage return, which makes five characters.
  EXPECT_EQ(DsnLineRead(nullptr, f, 15, read), 5);
  EXPECT_EQ(FileAppendText(nullptr, f, line), 1);
  EXPECT_EQ(line[0], '\0');
  // The first append emptied the buffer, so it has to be filled again before the next one.
  std::strcpy(line, ")\r\n");
  EXPECT_EQ(FileAppendText(nullptr, f, line), 1);
  EXPECT_EQ(DsnFileClose(nullptr, f), 1);
  EXPECT_EQ(ReadFileBytes(path), "head\r\n(PCB x\r\n)\r\n");

  // A device that takes no byte: 0, and the buffer is emptied all the same.
  DsnFile* full = DsnFileOpen(nullptr, Stored("/dev/full").c_str(), kDsnWrite, kDsnOpenExisting);
  ASSERT_NE(full, nullptr);
  std::strcpy(line, "lost\r\n");
  // On Linux /dev/full opens normally and refuses the bytes, so the failure shows up in the append
  // and not in the open.
  EXPECT_EQ(FileAppendText(nullptr, full, line), 0);
  EXPECT_EQ(line[0], '\0');
  EXPECT_EQ(DsnFileClose(nullptr, full), 1);
}

TEST(DsnText, OpensByDisposition) {
  const std::string path = TempDir() + "SpOut.SUM";
  const std::string stored = Stored(path);
  EXPECT_EQ(DsnFileOpen(nullptr, stored.c_str(), kDsnWrite, kDsnOpenExisting), nullptr);
  EXPECT_EQ(DsnFileOpen(nullptr, stored.c_str(), kDsnRead, kDsnOpenExisting), nullptr);
  DsnFile* f = DsnFileOpen(nullptr, stored.c_str(), kDsnWrite, kDsnCreateNew);
  ASSERT_NE(f, nullptr);
  char text[] = "old text";
  FileAppendText(nullptr, f, text);
  DsnFileClose(nullptr, f);
  // kDsnCreateNew refuses a file that exists. The text written above lets the emptying by
  // kDsnCreateAlways be seen.
  EXPECT_EQ(DsnFileOpen(nullptr, stored.c_str(), kDsnWrite, kDsnCreateNew), nullptr);
  f = DsnFileOpen(nullptr, stored.c_str(), kDsnWrite, kDsnCreateAlways);  // emptied
  ASSERT_NE(f, nullptr);
  DsnFileClose(nullptr, f);
  EXPECT_EQ(ReadFileBytes(path), "");
  EXPECT_EQ(DsnFileClose(nullptr, nullptr), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(DsnText, LinesDropTheLineFeedKeepTheCrAndEndWithMinusOne) {
  const std::string path = TempDir() + "in.spw";
  WriteFileBytes(path, "ab\r\ncdefgh\n\nend");
  DsnFile* f = DsnFileOpen(nullptr, Stored(path).c_str(), kDsnRead, kDsnOpenExisting);
  ASSERT_NE(f, nullptr);
  char buf[8];
  const struct {
    int n;
    const char* text;
  } want[] = {{3, "ab\r"}, {4, "cdef"}, {2, "gh"}, {0, ""}, {-1, "end"}};
  // With a limit of 4, "cdefgh" is split into "cdef" and "gh", and the empty line gives 0. The
  // unterminated "end" gives -1 although the buffer holds text, so a caller must look at the
  // buffer as well as the result.
  for (const auto& w : want) {
    EXPECT_EQ(DsnLineRead(nullptr, f, 4, buf), w.n);
    EXPECT_STREQ(buf, w.text);
  }
  EXPECT_EQ(DsnLineRead(nullptr, f, 4, buf), -1);
  DsnFileClose(nullptr, f);
}

TEST(DsnText, AReadFailureShowsTheSystemTextAndGivesMinusTwo) {
  // A folder opens for reading but gives a read error.
  DsnFile* f = DsnFileOpen(nullptr, Stored(TempDir()).c_str(), kDsnRead, kDsnOpenExisting);
  ASSERT_NE(f, nullptr);
  MsgBoxScript::Expect("");
  char buf[8];
  EXPECT_EQ(DsnLineRead(nullptr, f, 7, buf), -2);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DSN OUT");
  DsnFileClose(nullptr, f);
}

TEST(DsnText, ResultCodesShowTheirTextAndReportAsTheTableSays) {
  // Codes 5 and 6 have their own texts but are reported as 3, the write error. Codes without a
  // text come back unchanged, with neither box nor beep.
  const struct {
    int code;
    const char* text;  // null: no box
    const char* caption;
    int reported;
  } cases[] = {
      {1, "ファイルがオープンできません 処理を中断します", "", 1},
      {2, "ファイルがクローズできません 処理を中断します", "", 2},
      {3, "ファイル書き込み時にエラーが発生しました 処理を中断します", "", 3},
      {4, nullptr, nullptr, 4},
      {5, "VIA名称の定義されていない中継VIAがありましたので処理を中断します", "", 3},
      {6, "ランド未設定の中継VIA（定義VIA）がありましたので処理を中断します", "", 3},
      {15, "配線外形層に閉図形ラインがありません 処理を中断します", "警　告", 15},
      {16, "基板外形層に閉図形ラインがありません 処理を中断します", "警　告", 16},
      {100, nullptr, nullptr, 100},
      {-1, nullptr, nullptr, -1},
      {7, nullptr, nullptr, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    MsgBoxScript::Clear();
    // Beeps are counted relative to this value, so those of earlier cases do not matter.
    const size_t beeps = Beeps().size();
    if (c.text) MsgBoxScript::Expect(c.text);
    EXPECT_EQ(DsnResultReport(nullptr, c.code), c.reported);
    if (!c.text) {
      EXPECT_TRUE(MsgBoxScript::Shown().empty());
      EXPECT_EQ(Beeps().size(), beeps);
      continue;
    }
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.text);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, c.caption);
    // The mask keeps the icon bits of the box type and drops the button bits.
    EXPECT_EQ(MsgBoxScript::Shown()[0].type & 0xF0u, unsigned(plat::MB_ICONERROR));
    ASSERT_EQ(Beeps().size(), beeps + 1);
    EXPECT_EQ(Beeps().back(), unsigned(plat::MB_ICONERROR));
  }
}

}  // namespace
