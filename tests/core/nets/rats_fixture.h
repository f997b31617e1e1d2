// A design for the ratsnest tests: the catch tests' design with named parts,
// and readers of a net's rats.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "core/db/parts/part_records.h"
#include "core/nets/net_group_query.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/rats_walk_internal.h"
#include "tests/core/select/select_fixture.h"

namespace rats_test {

struct Seg {
  int32_t x1, y1, x2, y2;
  bool operator==(const Seg&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Seg& s) {
  return o << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

struct RatsDesign : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    ENV_SetLineLenMin(env, 1);
  }

  // A part with an assign name whose pins are named P1, P2, ... in order.
  SymPlace* NamedPart(const char* assign, std::initializer_list<select_test::PinPlan> pins) {
    SymPlace* part = AddPart(pins);
    const DAMPageNo partNo = No(part);
    auto* rec = static_cast<SymbolRec*>(DAM_CreatePage(dam(), 7, kPageCodeSymbol, sizeof(SymbolRec)));
    std::strncpy(rec->assignName, assign, sizeof rec->assignName - 1);
    part = static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
    part->partRecordPage = No(rec);
    for (int32_t k = 0; k < int32_t(pins.size()); ++k) {
      PinRef ref{};
      ref.partPage = partNo;
      ref.pinIndex = k;
      if (SymPin* pin = DDM_GetSymPinRec(ctx, ref)) std::snprintf(pin->pinName, sizeof pin->pinName, "P%d", k + 1);
    }
    return static_cast<SymPlace*>(DAM_GetPage(dam(), partNo));
  }

  // Every record of the net's pages of one code (deleted ones too).
  template <typename Rec>
  std::vector<Rec*> Records(int32_t net, uint32_t code, int32_t bytes) {
    std::vector<Rec*> out;
    NetGrpData* grp = Net(net);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, code))
        for (int32_t r = 0; r < SigPageCount(ctx, page); ++r)
          out.push_back(static_cast<Rec*>(SigFixedSlot(page, bytes, r)));
    return out;
  }
  // The net's pin references in page order.
  std::vector<PinRef*> Refs(int32_t net) { return Records<PinRef>(net, kPageCodePinRef, kPinRefBytes); }

  // The live rats of the net as segments, in page order.
  std::vector<Seg> RatsOf(int32_t net) {
    std::vector<Seg> out;
    if (const NetGrpData* grp = DDM_GetNetGrpData(ctx, net))
      ForEachLiveRats(ctx, grp, [&](const Rats& r) { out.push_back({r.x1, r.y1, r.x2, r.y2}); });
    return out;
  }
  // Every rats record of the net (deleted ones too).
  std::vector<Rats*> AllRats(int32_t net) { return Records<Rats>(net, kPageCodeRats, kRatsBytes); }
};

}  // namespace rats_test
