// Answers to a waiting command carry addresses, never numbers cast to
// pointers (a panel once answered its net number that way and the command
// read memory at that address). The finder is shown to catch both sides on a
// planted tree.
#include "tests/tree/answer_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;

using tree::Describe;

TEST(AnswerData, EveryAnswerCarriesAnAddress) {
  const auto v = tree::FindNumbersAsAnswerData(TOLVA_SOURCE_DIR);
  EXPECT_TRUE(v.empty()) << Describe(v);
}

struct Planted {
  const char* text;
  const char* expected;  // part of the message; empty when nothing is found
};

void PrintTo(const Planted& p, std::ostream* os) { *os << p.text; }

class PlantedAnswer : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedAnswer, IsJudged) {
  const fs::path root = fs::path(tolva::test::TempDir()) / "planted_answers";
  fs::remove_all(root);
  fs::create_directories(root / "editor/nets");
  std::ofstream(root / "editor/nets/panel.cpp") << GetParam().text;
  const auto v = tree::FindNumbersAsAnswerData(root);
  if (!*GetParam().expected) {
    EXPECT_TRUE(v.empty()) << Describe(v);
    return;
  }
  ASSERT_EQ(v.size(), 1u) << Describe(v);
  EXPECT_NE(v[0].message.find(GetParam().expected), std::string::npos) << v[0].message;
  EXPECT_EQ(v[0].where, "editor/nets/panel.cpp:2");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedAnswer,
    ::testing::Values(
        Planted{"void Pick(int net) {\n  DIN_Answer(DIN_ANS_PANEL, kPick, reinterpret_cast<void*>(intptr_t{net}));\n}\n",
                "a number cast to a pointer"},
        Planted{"void Pick(long net) {\n  DIN_Answer(DIN_ANS_PANEL, 3,\n             (void*)net);\n}\n",
                "a number cast to a pointer"},
        Planted{"void Read(DinRequest* req) {\n  int net = static_cast<int>(reinterpret_cast<intptr_t>(DIN_GetAnswerData(req)));\n}\n",
                "read back as a number"},
        Planted{"void Pick(int32_t* net) {\n  DIN_Answer(DIN_ANS_PANEL, kPick, NetDispPanel_ChosenNet(*net));\n}\n", ""},
        Planted{"void Read(DinRequest* req) {\n  const auto* net = static_cast<const int32_t*>(DIN_GetAnswerData(req));\n}\n", ""},
        Planted{"void Quiet() {\n  // DIN_Answer(DIN_ANS_PANEL, 1, (void*)2) was the old way\n}\n", ""}));

}  // namespace
