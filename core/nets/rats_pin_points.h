// The points of part pins for a ratsnest run over many nets: a part's pin
// page is walked once, when a pin of the part is first asked for, and the
// points of all its pins are kept. For one run only, in which no part or
// pin moves or changes.
#pragma once
#include <unordered_map>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"
#include "core/qnt_api.h"

class QNT_API RatsPinPoints {
 public:
  explicit RatsPinPoints(DDMContext* ctx) : ctx_(ctx) {}
  // The point DDM_GetSymPinPoint gives for the reference.
  FmtXY At(const PinRef& ref);

 private:
  DDMContext* ctx_;
  std::unordered_map<DAMPageNo, std::pair<int32_t, int32_t>> parts_;  // by part page: its first point and count
  std::vector<FmtXY> points_;                                         // each pin record's point, part after part
};
