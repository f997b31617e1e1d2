/*
 * Checks the packet header's layout and checksum, the sequence counter's wrap, the failure texts
 * and the log's rotation. FixAt pins the clock first wherever times matter, so header times and
 * log stamps compare exactly. CheckHeader reports into the same log, so its test opens that, feeds
 * in damaged headers, closes it and compares the file.
 */
#include "core/concurrent/tzm_packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "core/concurrent/member_session.h"
#include "core/concurrent/tzm_manager_log.h"
#include "platform/clock.h"

namespace {

// A file that can't be opened gives an empty string, which the rotation test relies on for
// generation 8.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void FixAt(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  plat::FixClock(t);
}

TEST(TzmPacket, HeaderCarriesBcdTimeAndChecksum) {
  FixAt(2026, 3, 7, 9, 5, 1);
  TzmPacketHeader h;
  TzmBuildHeader(&h, 0x01020304, kTzmReqMembers, 8);
  const auto* b = reinterpret_cast<const unsigned char*>(&h);
  // Length and sequence go low byte first, so 0x01020304 becomes 4, 3, 2, 1. The time from offset
  // 16 holds two decimal digits a byte: 2026 is 0x20, 0x26.
  const unsigned char want[] = {'Q', 'V', 'K', 0, 0, 0, 0, 0, 0x00, 0x04, 8, 0, 4, 3, 2, 1,
                                0x20, 0x26, 0x03, 0x07, 0x09, 0x05, 0x01};
  EXPECT_EQ(std::memcmp(b, want, sizeof want), 0);
  unsigned char sum = 0;
  for (int i = 0; i < 23; ++i) sum ^= b[i];
  EXPECT_EQ(b[23], sum);
  EXPECT_EQ(CheckHeader("TZM", h), 1);

  FixAt(1999, 12, 31, 23, 59, 58);
  TzmBuildHeader(&h, 0, kTzmHealth, 0xFFFF);
  EXPECT_EQ(std::memcmp(b + 16, "\x19\x99\x12\x31\x23\x59\x58", 7), 0);
  EXPECT_EQ(b[10], 0xFF);
  EXPECT_EQ(b[11], 0xFF);
}

// Every changed byte of 0-22 is caught, each with one log line; a header
// whose identifier is not "QVK" is refused before its checksum is looked at.
TEST(TzmPacket, CheckHeaderRefusesChangedBytesAndForeignIdentifiers) {
  FixAt(2026, 3, 7, 9, 5, 1);
  TzmLogOpen("TZM", 1);
  TzmPacketHeader good;
  TzmBuildHeader(&good, 7, kTzmUpdateData, 100);
  // Starts after the four identifier bytes, which would give the other log line. One flipped bit
  // always changes an XOR, so each of the 19 offsets fails the checksum.
  for (int i = 4; i < 23; ++i) {
    TzmPacketHeader h = good;
    reinterpret_cast<unsigned char*>(&h)[i] ^= 0x10;
    EXPECT_EQ(CheckHeader("TZM", h), 0) << i;
  }
  struct {
    const char id[4];
  } foreign[] = {{{'Q', 'V', 'X', 0}}, {{'Q', 'V', 'K', 'K'}}, {{'Q', 'V', 0, 0}}};
  for (const auto& f : foreign) {
    TzmPacketHeader h = good;
    std::memcpy(h.id, f.id, 4);
    h.checksum = TzmHeaderChecksum(h);  // a good checksum does not help
    EXPECT_EQ(CheckHeader("TZM", h), 0);
  }
  TzmLogOpen("TZM", 0);
  std::string want = "03/07 09:05:01.000 LOG@";
  const std::string log = ReadFile(TzmLogPath("TZM"));
  ASSERT_EQ(log.compare(0, want.size(), want), 0) << log;
  std::string lines;
  for (int i = 4; i < 23; ++i) lines += "03/07 09:05:01.000 CheckHeader: Header Error CheckSUM\r\n";
  for (int i = 0; i < 3; ++i) lines += "03/07 09:05:01.000 CheckHeader: Header Error ID\r\n";
  // Past the opening line, the file must hold exactly 19 checksum lines and 3 identifier lines, in
  // that order.
  EXPECT_EQ(log.substr(log.find("\r\n") + 2), lines);
}

TEST(TzmPacket, SequenceRestartsAtZeroAfterTheLargestValue) {
  // Each call returns the value before the step, so 2147483647 is still handed out and 0 follows,
  // not a negative number.
  std::atomic<int32_t> counter{2147483646};
  EXPECT_EQ(TzmNextSequence(&counter), 2147483646);
  EXPECT_EQ(TzmNextSequence(&counter), 2147483647);
  EXPECT_EQ(TzmNextSequence(&counter), 0);
  EXPECT_EQ(TzmNextSequence(&counter), 1);
}

TEST(TzmPacket, ErrorTextsCoverTheFailureCodesOnly) {
  struct {
    int code;
    const char* text;
  } cases[] = {
      {-1, "パラメータ間違い(内部エラー)"},
      {-2, "データの制御権が獲得できませんでした。"},
      {-3, "並行設計への参加者が多すぎます。"},
      {-4, "同じ名称の参加者が既に参加しています。"},
      {-5, "既に親Tolvaが存在しているまたは、親Tolvaがいません(内部エラー)"},
      {-10, "並行設計の参加許可を受けていません。"},
      {-12, "データの送信に失敗しました。(ネットワークの不具合)"},
      {-13, "処理中(並行設計参加処理中など)のため、参加を拒否されました。"},
      {-14, "Tolvaのバージョンが違います。"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(TZMC_ErrorMsg(c.code), nullptr) << c.code;
    EXPECT_STREQ(TZMC_ErrorMsg(c.code), c.text);
  }
  // Gaps between the codes, zero and positive values give null, so callers must check.
  for (int code : {-15, -11, -9, -6, 0, 1, 5}) EXPECT_EQ(TZMC_ErrorMsg(code), nullptr) << code;
}

TEST(TzmLog, OpeningShiftsSevenGenerations) {
  FixAt(2026, 3, 7, 9, 5, 1);
  // After nine openings generation n holds run 9 - n: generation 7 has run 2, and run 1 has
  // dropped off.
  for (int run = 1; run <= 9; ++run) {
    TzmLogOpen("TZM", 1);
    TzmWriteLog("TZM", "run %d", run);
  }
  EXPECT_NE(ReadFile(TzmLogPath("TZM")).find("run 9\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(TzmLogPath("TZM", 1)).find("run 8\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(TzmLogPath("TZM", 7)).find("run 2\r\n"), std::string::npos);
  EXPECT_TRUE(ReadFile(TzmLogPath("TZM", 8)).empty());
  TzmLogOpen("TZM", 0);
  EXPECT_EQ(TzmWriteLog("TZM", "not written"), 1);
  EXPECT_EQ(ReadFile(TzmLogPath("TZM")).find("not written"), std::string::npos);
}

}  // namespace
