// Whether a rats end is anchored, asked many times while one net's ratsnest
// is tidied: a pin or signal via of the net with a pad on the level, or a
// string of the net, within 100 units (DDM_PointPinViaCheck or
// DDM_SigDataExistCheck_SigLine_SameNet with skipMarked, on the net's first
// group). The records those tests read are gathered once, so an answer costs
// no page look-up; they are gathered again after any page moved or went.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"

struct SymPin;

class RatsAnchors {
 public:
  RatsAnchors(DDMContext* ctx, int32_t netNo) : ctx_(ctx), net_(netNo) {}
  // The answer of the two tests at the point on the level. Statuses, via
  // numbers and pin and via places are read afresh: only the set of records
  // and the box about each string's points are kept, which hold while the
  // net's pins, vias and strings are neither added nor removed and no string
  // point moves (a rats tidy stores rats and changes via numbers only).
  bool At(int32_t x, int32_t y, int16_t level);

 private:
  void Gather();

  struct Pin {
    const PinRef* ref;
    const SymPin* pin;
  };
  DDMContext* ctx_;
  int32_t net_;
  uint64_t epoch_ = 0;
  bool gathered_ = false;
  std::vector<Pin> pins_;  // pin null: the reference names none
  std::vector<const SigVia*> vias_;
  struct String {
    const SigStringData* record;
    bool straight;  // every point held is a straight one: box holds every point the near test tries
    int32_t left, bottom, right, top;
  };
  std::vector<String> strings_;
};
