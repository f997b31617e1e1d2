#include "core/concurrent/member_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/tzm_manager.h"
#include "platform/paths.h"
#include "tests/core/concurrent/tzm_peer.h"
#include "tests/support/test_env.h"

namespace {

using tzmtest::Peer;

class SessionSecret : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
  }
  void TearDown() override {
    TZM_Release();
    tolva::test::MsgBoxScript::AllowAll();
    tolva::test::PumpEventsUntil([] { return false; }, 30);
  }
  static uint16_t Port() { return TZM_GetBoundPort(TZM_GetManager()); }
};

// The manager of a session expects a key only the user's own processes can
// read: the product's built-in key alone no longer joins.
TEST_F(SessionSecret, OnlyAProcessThatReadsTheDesignsSecretJoins) {
  ASSERT_EQ(TZM_Create(nullptr, 1, kTzmProductKey), 1);
  ASSERT_NE(Port(), 0);
  const auto perms = std::filesystem::status(TZM_SecretPath()).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none)
      << "readable by the user only";
  Peer stranger(Port());
  EXPECT_EQ(stranger.Join("stranger", 1, kTzmProductKey), kTzmErrVersion);

  // The member client joins with the secret it reads.
  TzcClientRec* c = TZMC_Open(nullptr, 1);
  ASSERT_NE(c, nullptr);
  TZMC_TestSetPort(c, Port());
  ASSERT_EQ(TZMC_ConnectTo(c, "anyhost"), 0);
  EXPECT_GT(TZMC_ReqJoin(c, 1, kTzmProductKey), 0);
  TZMC_Close(c);
}

// Each session has a secret of its own: the key of one design's members does
// not join the next design's manager, and a released manager takes its secret
// with it.
TEST_F(SessionSecret, MembersOfOneDesignCannotJoinAnother) {
  ASSERT_EQ(TZM_Create(nullptr, 1, kTzmProductKey), 1);
  const uint32_t first = TZM_DesignJoinKey(kTzmProductKey);
  ASSERT_NE(first, kTzmProductKey);
  TZM_Release();
  EXPECT_FALSE(std::filesystem::exists(TZM_SecretPath()));
  EXPECT_EQ(TZM_DesignJoinKey(kTzmProductKey), kTzmProductKey) << "no secret: the key that no manager takes";

  ASSERT_EQ(TZM_Create(nullptr, 1, kTzmProductKey), 1);
  const uint32_t second = TZM_DesignJoinKey(kTzmProductKey);
  EXPECT_NE(second, first);
  Peer old_member(Port());
  EXPECT_EQ(old_member.Join("old", 1, first), kTzmErrVersion);
  Peer member(Port());
  EXPECT_GT(member.Join("new", 1, second), 0);
}

// A manager that finds the port taken serves nobody: the secret of the manager
// that owns the port (another process's) stays, so this process's member can
// still join there, and releasing this one leaves it too.
TEST_F(SessionSecret, AManagerOnATakenPortLeavesTheOwnersSecret) {
  constexpr uint32_t kOwnersSecret = 0x0BADF00D;
  TzmServerRec* owner = TZM_Open(nullptr, 1, kTzmProductKey ^ kOwnersSecret);
  ASSERT_NE(owner, nullptr);
  std::ofstream(TZM_SecretPath(), std::ios::binary) << "0BADF00D\n";
  std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary)
      << "%tzm.port:" << TZM_GetBoundPort(owner) << "\r\n";
  ASSERT_EQ(TZM_Create(nullptr, 1, kTzmProductKey), 1);
  EXPECT_EQ(Port(), 0);
  EXPECT_EQ(TZM_DesignJoinKey(kTzmProductKey), kTzmProductKey ^ kOwnersSecret);
  TZM_Release();
  EXPECT_EQ(TZM_DesignJoinKey(kTzmProductKey), kTzmProductKey ^ kOwnersSecret);
  Peer member(TZM_GetBoundPort(owner));
  EXPECT_EQ(member.Join("member", 1, TZM_DesignJoinKey(kTzmProductKey)), 1);
  member.Close();
  TZM_Close(owner);
}

}  // namespace
