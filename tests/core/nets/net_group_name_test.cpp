#include "core/nets/net_group_name.h"

#include <gtest/gtest.h>

#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "tests/core/nets/net_fixture.h"

namespace {

// CP932 bytes of the text that stands for "no net".
constexpr const char* kNoNet = "\x90\xdd\x92\xe8\x82\xc8\x82\xb5";

struct NetGroupName : tolva::test::NetDesign {
  int32_t Add(int32_t net, const char* name) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, net, name, "", 0);
    EXPECT_NE(g, nullptr);
    EXPECT_GT(DDM_PCBInf_AddNetPage(ctx, g), 0);
    return net;
  }
  int32_t Find(const char* name) {
    NetGrpData* g = DDM_GetNetGrpData_Name(ctx, name);
    return g ? g->netNo : -1;
  }
};

TEST_F(NetGroupName, NamesMatchWithTrailingBlanksCutAndAsciiCaseFolded) {
  Add(1, "GND");
  Add(2, "VCC  ");
  Add(3, "vcc");                       // a later group of the same name is never reached
  Add(4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 30 bytes
  Add(5, "\x83\x41\x83\x43");          // katakana: trail bytes never fold
  struct Case {
    const char* name;
    int32_t net;
  } cases[] = {
      {"VCC", 2},
      {"vcc   ", 2},
      {" VCC", -1},  // leading blanks count
      {"V CC", -1},
      {"gnd", 1},
      {"GN", -1},
      {"GNDX", -1},
      {"abcdefghijklmnopqrstuvwxyz0123", 4},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", 4},  // only the first 30 bytes are compared
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012", -1},
      {"\x83\x41\x83\x43", 5},
      {"\x83\x61\x83\x63", -1},
      {"", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.name), c.net) << '"' << c.name << '"';
}

TEST_F(NetGroupName, TheNoNetTextFindsNothingEvenWhenSuchANetExists) {
  Add(7, kNoNet);
  EXPECT_EQ(Find(kNoNet), -1);
  std::string padded = std::string(kNoNet) + "  ";
  EXPECT_EQ(Find(padded.c_str()), 7);  // only the exact text stands for no net
  EXPECT_EQ(DDM_GetNetGrpData_Name(ctx, nullptr), nullptr);
  EXPECT_EQ(DDM_GetNetGrpData_Name(nullptr, "X"), nullptr);
}

TEST_F(NetGroupName, AnEmptyDesignFindsNothing) { EXPECT_EQ(Find("VCC"), -1); }

}  // namespace
