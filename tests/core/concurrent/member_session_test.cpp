#include "core/concurrent/member_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/concurrent/member_sync.h"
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

// A second designer's editor on this computer, with a program folder of its
// own, finds the editor whose manager serves the port by the runtime
// folder's pointer, joins with that editor's secret and learns where its
// snapshot lies; a third joins under a numbered form of the computer's name.
TEST_F(SessionSecret, AnotherEditorOfThisUserJoinsTheServedDesignAsAChild) {
  const std::string parent_folder = plat::ProgramFolder();
  ASSERT_EQ(TZM_Create(nullptr, 1, kTzmProductKey), 1);
  TzcClientRec* parent = TZMC_Open(nullptr, 1);
  TZMC_TestSetPort(parent, Port());
  ASSERT_EQ(TZMC_ConnectTo(parent, "anyhost"), 0);
  ASSERT_EQ(TZMC_ReqJoin(parent, 1, kTzmProductKey), 1);

  struct Designer {
    std::string home;
    TzcClientRec* client = nullptr;
    int permit = 0;
    std::string found;
  } designers[2];
  for (int i = 0; i < 2; ++i) {
    Designer& d = designers[i];
    d.home = parent_folder + "../designer" + std::to_string(i);
    setenv("TOLVA_HOME", d.home.c_str(), 1);
    d.client = TZMC_Open(nullptr, 1);
    TZMC_TestSetPort(d.client, Port());
    ASSERT_EQ(TZMC_ConnectTo(d.client, "anyhost"), 0);
    d.permit = TZMC_ReqJoinRunning(d.client, kTzmProductKey, &d.found);
    EXPECT_EQ(d.found, parent_folder) << "the folder of the editor that serves the port";
  }
  EXPECT_EQ(designers[0].permit, 2);
  EXPECT_EQ(designers[1].permit, 3);
  TzcMemberEntry list[8] = {};
  ASSERT_EQ(TZMC_ReqMemberList(parent, list, 8), 3);
  std::set<std::string> names;
  for (const TzcMemberEntry& e : list)
    if (e.type != 0) names.insert(e.name);
  EXPECT_EQ(names, (std::set<std::string>{TZMC_ComputerName(), TZMC_ComputerName().substr(0, 12) + "-2",
                                          TZMC_ComputerName().substr(0, 12) + "-3"}));
  for (Designer& d : designers) TZMC_Close(d.client);
  TZMC_Close(parent);
}

// A pointer that names a folder whose secret is of another port (a parent
// that has gone, a later one on another port) finds no design: the join is
// refused, never made with a wrong design's secret.
TEST_F(SessionSecret, APointerToAnEditorOnAnotherPortFindsNoDesign) {
  ASSERT_EQ(TZM_Create(nullptr, 1, kTzmProductKey), 1);
  const std::string parent_folder = plat::ProgramFolder();
  TzcClientRec* parent = TZMC_Open(nullptr, 1);
  TZMC_TestSetPort(parent, Port());
  ASSERT_EQ(TZMC_ConnectTo(parent, "anyhost"), 0);
  ASSERT_EQ(TZMC_ReqJoin(parent, 1, kTzmProductKey), 1);
  std::string secret_line;
  std::getline(std::ifstream(TZM_SecretPath()), secret_line);
  std::ofstream(TZM_SecretPath(), std::ios::binary) << secret_line << "\n1\n";

  setenv("TOLVA_HOME", (parent_folder + "../designer").c_str(), 1);
  TzcClientRec* c = TZMC_Open(nullptr, 1);
  TZMC_TestSetPort(c, Port());
  ASSERT_EQ(TZMC_ConnectTo(c, "anyhost"), 0);
  std::string found = "unchanged";
  EXPECT_EQ(TZMC_ReqJoinRunning(c, kTzmProductKey, &found), kTzmErrVersion);
  EXPECT_EQ(found, "");
  TZMC_Close(c);
  TZMC_Close(parent);
}

}  // namespace
