// Three members editing one design live in this process: every member's
// copy ends equal to the others' and to the model the scripts give, with
// nothing still held, and every update sent was applied by both others.
#include <gtest/gtest.h>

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
