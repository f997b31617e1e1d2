// The indexes that keep the netlist update linear answer as the full walks
// do: on random designs, the comparison with the pin index makes the same
// changes and renames as without it, the assign index finds the same pins
// as the part lookup, and the pin-reference index the same reference as the
// walk of every net while references are registered and deleted.
#include "core/nets/netlist_update.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/nets/net_name_index.h"
#include "core/nets/net_sts_clear.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_ref_index.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_assign_index.h"
#include "core/nets/sym_pages.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

struct NetlistUpdateIndex : rats_test::RatsDesign {
  std::mt19937 rng{5};
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
};

// The changes and renames of comparing the new nets in order, as text.
std::string Outcome(DDMContext* ctx, NetListPinIndex* index, std::vector<std::vector<char>>& nets) {
  DDM_NetStsClear(ctx, kNetGrpMatched);
  NetListUpdParam param{};
  param.pinIndex = index;
  std::string out;
  for (auto& n : nets) out += std::to_string(DDM_NetListUpdate_NetCompare(ctx, &param, reinterpret_cast<NetListNewNet*>(n.data())));
  for (int32_t i = 0; param.change && i < param.change->count; ++i) {
    const NetListChangeEntry& e = ChangeEntries(param.change)[i];
    out += "|" + std::to_string(e.kind) + " " + e.netName + " " + e.assPinName;
  }
  for (int32_t i = 0; param.rename && i < param.rename->count; ++i)
    out += "|R" + std::to_string(RenameEntries(param.rename)[i].oldNo) + ">" + RenameEntries(param.rename)[i].newName;
  MemFree(nullptr, param.change, "test");
  MemFree(nullptr, param.rename, "test");
  return out;
}

TEST_F(NetlistUpdateIndex, ThePinIndexComparesAsTheFullWalk) {
  const char* names[] = {"1", "2", "3", "4"};
  std::vector<DAMPageNo> parts;
  for (int p = 0; p < 12; ++p) {
    const std::string assign = "U" + std::to_string(p);
    parts.push_back(No(tolva::test::AddTestPart(ctx, assign.c_str(), {"1", "2", "3", "4"},
                                                {{1, "1", 1, 0, 1000 * p}, {2, "2", 1, 100, 1000 * p},
                                                 {3, "3", 1, 200, 1000 * p}, {4, "4", 1, 300, 1000 * p}})));
  }
  for (int round = 0; round < 20; ++round) {
    // The design's nets: every pin in one of eight nets, some in none.
    for (int p = 0; p < 12; ++p)
      for (int k = 0; k < 4; ++k)
        if (int net = Pick(0, 8); net > 0) {
          PinRef ref{};
          DDM_MakeFmtPinRef(&ref, ctx, parts[size_t(p)], k, -1);
          Net(100 * round + net);
          DDM_RegistorPinRef(ctx, &ref, 100 * round + net, Name(100 * round + net).c_str(), "");
        }
    // The new nets: random pins, overlapping the design's nets in part.
    std::vector<std::vector<char>> nets;
    for (int n = 0; n < 8; ++n) {
      const int pins = Pick(1, 6);
      std::vector<char> bytes(sizeof(NetListNewNet) + sizeof(NetListNewPin) * size_t(pins));
      auto* net = reinterpret_cast<NetListNewNet*>(bytes.data());
      std::snprintf(net->netName, sizeof net->netName, "F%d", n);
      net->netNo = 1000 + n;
      net->pinCount = pins;
      for (int k = 0; k < pins; ++k) {
        std::snprintf(NewNetPins(net)[k].assignName, kNewPinAssignBytes, "U%d", Pick(0, 11));
        std::snprintf(NewNetPins(net)[k].pinName, kNewPinNameBytes, "%s", names[Pick(0, 3)]);
      }
      nets.push_back(bytes);
    }
    auto copy = nets;
    const std::string walked = Outcome(ctx, nullptr, nets);
    NetListPinIndex* index = DDM_NetListUpdate_IndexBuild(ctx);
    EXPECT_EQ(Outcome(ctx, index, copy), walked) << "round " << round;
    DDM_NetListUpdate_IndexFree(index);
  }
}

TEST_F(NetlistUpdateIndex, TheAssignIndexFindsThePinsThePartLookupFinds) {
  // Names that differ in case, trailing blanks and beyond their 17th byte.
  const char* assigns[] = {"U1", "u1", "U1 ", "R10", "r10", "ABCDEFGHIJKLMNOPQ1", "abcdefghijklmnopq2", "C3"};
  for (const char* a : assigns)
    tolva::test::AddTestPart(ctx, a, {"1", "2", "2"}, {{1, "1", 1, 0, 0}, {2, "2", 1, 100, 0}});
  SymAssignIndex* index = DDM_SymAssignIndex_Build(ctx);
  const char* queries[] = {"U1", "u1  ", "R10", "ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopqZZ", "C3", "C4", "", "U"};
  for (const char* q : queries)
    for (const char* pin : {"1", "2", "3"}) {
      SelectObj* walked = DDM_GetSymPinDataFromAssignPin(ctx, q, pin);
      SelectObj* indexed = DDM_SymAssignIndex_Pins(ctx, index, q, pin);
      auto text = [&](SelectObj* s) {
        std::string t = s ? std::to_string(s->grpNum) : "null";
        for (int32_t c = 0; s && s->grpNum > 0 && c < DDM_GetSelectGrpDataNum(ctx, s, 0); ++c) {
          const SelectGrpData* e = &s->grp[0]->data[c];
          t += " " + std::to_string(int64_t(uint32_t(e->pageNo))) + ":" + std::to_string(e->index);
        }
        return t;
      };
      EXPECT_EQ(text(indexed), text(walked)) << q << "-" << pin;
      if (walked) DDM_SelectObjFree(ctx, walked);
      if (indexed) DDM_SelectObjFree(ctx, indexed);
    }
  DDM_SymAssignIndex_Free(index);
}

TEST_F(NetlistUpdateIndex, TheNameIndexFindsTheNetTheNameLookupFinds) {
  const char* names[] = {"GND", "gnd", "VCC ", "A23456789012345678901234567890X", "a23456789012345678901234567890Y",
                         "\x90\xdd\x92\xe8\x82\xc8\x82\xb5", "N1"};
  int32_t no = 10;
  for (const char* n : names) DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, no++, n, "", 4));
  NetNameIndex* index = DDM_NetNameIndex_Build(ctx);
  for (const char* q : {"GND", "Gnd  ", "vcc", "A23456789012345678901234567890", "a234567890123456789012345678",
                        "\x90\xdd\x92\xe8\x82\xc8\x82\xb5", "N2", "", "n1"})
    EXPECT_EQ(DDM_NetNameIndex_NetNo(ctx, index, q), SigLin_GetNetnoFromName(ctx, q)) << q;
  // Nets added to the list after the index was made are found too; a second
  // group of a name already there does not hide the first.
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 30, "N2", "", 4));
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 31, "gnd", "", 4));
  for (const char* q : {"N2", "n2", "GND", "N3"})
    EXPECT_EQ(DDM_NetNameIndex_NetNo(ctx, index, q), SigLin_GetNetnoFromName(ctx, q)) << q;
  DDM_NetNameIndex_Free(index);
}

TEST_F(NetlistUpdateIndex, ThePinReferenceIndexFindsTheReferenceTheWalkFinds) {
  std::vector<DAMPageNo> parts;
  for (int p = 0; p < 6; ++p)
    parts.push_back(No(tolva::test::AddTestPart(ctx, ("U" + std::to_string(p)).c_str(), {"1", "2", "3"},
                                                {{1, "1", 1, 0, 100 * p}})));
  auto registerPin = [&](int net, int p, int k) {
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, parts[size_t(p)], k, -1);
    return DDM_RegistorPinRef(ctx, &ref, net, ("N" + std::to_string(net)).c_str(), "") > 0;
  };
  // Before the index: pins in two nets, and a page whose walk stops at a
  // record of another kind.
  for (int i = 0; i < 20; ++i) registerPin(Pick(1, 4), Pick(0, 5), Pick(0, 2));
  PinRef* blocker = DDM_GetPinRefRec(ctx, parts[0], 0);
  if (!blocker) {
    registerPin(1, 0, 0);
    blocker = DDM_GetPinRefRec(ctx, parts[0], 0);
  }
  blocker->kind = 7;
  PinRefIndex* index = DDM_PinRefIndex_Build(ctx);
  auto same = [&](const char* when) {
    for (size_t p = 0; p < parts.size(); ++p)
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(DDM_PinRefIndex_Find(ctx, index, parts[p], k), DDM_GetPinRefRec(ctx, parts[p], k))
            << when << " U" << p << "-" << k + 1;
  };
  same("built");
  // Registrations noted, references deleted, nets made on the way.
  for (int step = 0; step < 60; ++step) {
    const int net = Pick(1, 8), p = Pick(0, 5), k = Pick(0, 2);
    if (Pick(0, 3) == 0) {
      if (PinRef* r = DDM_GetPinRefRec(ctx, parts[size_t(p)], k)) r->status |= kSigStsDeleted;
    } else if (registerPin(net, p, k)) {
      DDM_PinRefIndex_Noted(ctx, index, net, parts[size_t(p)], k);
    }
    same(("step " + std::to_string(step)).c_str());
  }
  // A registration noted for another pin than the one stored: the index
  // stops trusting itself and still answers as the walk.
  ASSERT_TRUE(registerPin(2, 5, 2));
  DDM_PinRefIndex_Noted(ctx, index, 2, parts[4], 1);
  same("after a wrong note");
  DDM_PinRefIndex_Free(index);
}

}  // namespace
