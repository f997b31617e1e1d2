// The session's member client applies what other members send: the apply
// sink the shell installs, and the notice dialogs it raises on the UI thread.
#include "editor/shell/tzc_notice_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <cstring>
#include <vector>

#include "core/concurrent/apply/apply_update.h"
#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_rec.h"
#include "core/concurrent/member_sync.h"
#include "core/concurrent/tzm_packet.h"
#include "editor/shell/concurrent_hooks.h"
#include "platform/sjis.h"

namespace {

// Builds one notice packet: a zeroed head with its fields at fixed offsets, then the Shift-JIS
// text with its terminating NUL. The length at offset 50 counts that NUL, so an empty text stores
// 1 and adds one byte after the head.
std::vector<unsigned char> Notice(int16_t level, int32_t subMode, const std::string& sjis, int16_t permit = 2) {
  std::vector<unsigned char> m(kTzmUpdateHeadBytes + sjis.size() + 1, 0);
  TzmPut16(m.data(), permit);
  TzmPut16(m.data() + 2, 3);
  TzmPut32(m.data() + 4, 0xF00C0);
  TzmPut32(m.data() + 8, subMode);
  TzmPut16(m.data() + 12, level);
  TzmPut16(m.data() + 50, int32_t(sjis.size() + 1));
  std::memcpy(m.data() + kTzmUpdateHeadBytes, sjis.c_str(), sjis.size() + 1);
  return m;
}

// Looks the label up by object name; a missing label gives an empty string, so the comparison
// fails rather than crashes. The dialog itself must not be null, so callers check the window
// first.
QString LabelOf(plat::Hwnd dialog, const char* name) {
  auto* label = static_cast<QWidget*>(dialog)->findChild<QLabel*>(name);
  return label ? label->text() : QString();
}

TEST(SessionApplySink, NoticesOfOtherMembersOpenAndCloseTheirDialogs) {
  TzcClientRec* client = TZMC_Open(nullptr, 0);
  ASSERT_NE(client, nullptr);
  TzcHooks_Install(client);
  TzcApplySink sink;
  {
    // The sink is copied under the client's mutex and called after the lock is released.
    std::lock_guard<std::mutex> g(client->mutex);
    sink = client->applySink;
  }
  ASSERT_TRUE(sink) << "the session's client applies what arrives";

  std::vector<unsigned char> show = Notice(2, 0, plat::ToSjis("設計変更のお知らせ"));
  sink(client, show.data(), show.size());
  // Lets the UI thread run what the sink queued before the dialog is looked up.
  QApplication::processEvents();
  plat::Hwnd text = TzcNoticeDlg_Window(114);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(LabelOf(text, "1058"), QString::fromUtf8("設計変更のお知らせ"));
  EXPECT_EQ(static_cast<QWidget*>(text)->windowTitle(), QString::fromUtf8("並行設計"));

  std::vector<unsigned char> backup = Notice(0, 0, "");
  sink(client, backup.data(), backup.size());
  QApplication::processEvents();
  ASSERT_NE(TzcNoticeDlg_Window(112), nullptr);
  EXPECT_EQ(LabelOf(TzcNoticeDlg_Window(112), "1057"), QString::fromUtf8("バックアップ処理中　操作しないでください"));

  // The level selects the dialog and the sub mode its action: level 0 belongs to 112 and level 2
  // to 114, while sub mode 0 opens and 1 closes.
  std::vector<unsigned char> close112 = Notice(0, 1, ""), close114 = Notice(2, 1, "");
  sink(client, close112.data(), close112.size());
  sink(client, close114.data(), close114.size());
  QApplication::processEvents();
  EXPECT_EQ(TzcNoticeDlg_Window(112), nullptr);
  EXPECT_EQ(TzcNoticeDlg_Window(114), nullptr);
  TZMC_SetNoticeSink(client, nullptr);
  TZMC_Close(client);
}

}  // namespace
