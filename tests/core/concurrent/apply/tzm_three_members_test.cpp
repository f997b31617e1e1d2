// Three members editing one design live in this process: every member's
// copy ends equal to the others' and to the model the scripts give, with
// nothing still held, and every update sent was applied by both others.
#include <gtest/gtest.h>

#include <functional>

#include "tests/core/concurrent/apply/tzm_three_members.h"

namespace {

using tzm_scripts::ThreeMembers;

// The edits of each member (about a second on loopback).
constexpr int kEdits = 1000;

std::vector<std::string> DumpOf(tzm_scripts::Member& m) {
  TZMC_ReqLock(m.client, 0);
  std::vector<std::string> d = m.model.Dump();
  TZMC_ReqUnlock(m.client);
  return d;
}

void RunAndCompare(int edits, uint32_t seed) {
  ThreeMembers three;
  std::string why;
  ASSERT_TRUE(three.Start(&why)) << why;
  ASSERT_TRUE(three.Run(edits, seed, 120)) << "every member got the others' quiet markers";
  const std::vector<std::string> expected = three.ExpectedModel().Dump();
  ASSERT_FALSE(expected.empty());
  for (size_t i = 0; i < three.size(); ++i) {
    tzm_scripts::Member& m = three.at(i);
    EXPECT_EQ(m.sendFailures, 0) << "member " << i;
    const std::vector<std::string> got = DumpOf(m);
    EXPECT_EQ(got.size(), expected.size()) << "member " << i;
    for (size_t k = 0; k < std::min(got.size(), expected.size()); ++k) {
      if (got[k] == expected[k]) continue;
      ADD_FAILURE() << "member " << i << " differs first at record " << k << ":\n  got  " << got[k] << "\n  want "
                    << expected[k];
      break;
    }
    EXPECT_EQ(m.model.Held(), 0) << "member " << i << " still holds records of others";
  }
  const int sent = tzm_scripts::LogLines("  sd ") + tzm_scripts::LogLines("  s2 ");
  EXPECT_EQ(sent, 3 * (edits + 1));
  EXPECT_EQ(tzm_scripts::LogLines("   ot "), 2 * sent) << "each update applied by both other members";
  EXPECT_EQ(tzm_scripts::LogLines("   rf "), 0) << "nothing refused";
}

TEST(TzmThreeMembers, ThousandEditsEachEndInEqualCopies) {
  for (uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE(seed);
    RunAndCompare(kEdits, seed);
  }
}

// A child whose connection is cut in the middle of its edits: its request
// after the cut fails, and the two members still linked go on and end with
// equal copies.
TEST(TzmThreeMembers, ACutMemberStopsAndTheOthersEndEqual) {
  ThreeMembers three;
  std::string why;
  ASSERT_TRUE(three.Start(&why)) << why;
  three.at(2).cutAfter = 150;
  ASSERT_TRUE(three.Run(400, 3, 120));
  EXPECT_TRUE(three.at(2).cut);
  EXPECT_EQ(three.at(2).failedRequests, 1) << "the first request after the cut fails and the member stops";
  const std::vector<std::string> first = DumpOf(three.at(0));
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(DumpOf(three.at(1)), first);
}

}  // namespace

// A child whose connection is cut while it holds records: the manager lets
// them go for it, so the others' copies end with nothing held.
TEST(TzmThreeMembers, WhatACutMemberHeldIsLetGoAtTheOthers) {
  using tzm_scripts::Kind;
  using tzm_scripts::Op;
  ThreeMembers three;
  std::string why;
  ASSERT_TRUE(three.Start(&why)) << why;
  auto held = [&three](size_t i) {
    TZMC_ReqLock(three.at(i).client, 0);
    const int n = three.at(i).model.Held();
    TZMC_ReqUnlock(three.at(i).client);
    return n;
  };
  auto wait_until = [](const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
  };
  tzm_scripts::Member& child = three.at(2);
  TZMC_ReqLock(child.client, 0);
  for (const Kind k : {Kind::FigLine, Kind::Text, Kind::SigString}) {
    const int32_t record = int32_t(child.elnos.size());
    int32_t elno = 0;
    ASSERT_EQ(TZMC_ReqElementNo(child.client, &elno, 1), 0);
    child.elnos.push_back(elno);
    for (const tzm_scripts::Step st : {tzm_scripts::Step{Op::Register, k, record, 77u}, {Op::Lock, k, record, 0}}) {
      const tzm_scripts::Message msg = tzm_scripts::MessageOf(st, elno);
      child.model.Own(st, msg);
      ASSERT_EQ(tzm_scripts::Send(child.client, msg), 0);
    }
  }
  TZMC_ReqUnlock(child.client);
  ASSERT_TRUE(wait_until([&] { return held(0) == 3 && held(1) == 3; })) << "the holds reached the others";
  plat::ShutdownSocket(child.client->socket.load());  // a pulled cable
  EXPECT_TRUE(wait_until([&] { return held(0) == 0; })) << "the parent still shows the cut member's holds";
  EXPECT_TRUE(wait_until([&] { return held(1) == 0; })) << "the other child still shows the cut member's holds";
  EXPECT_EQ(DumpOf(three.at(1)), DumpOf(three.at(0)));
}
