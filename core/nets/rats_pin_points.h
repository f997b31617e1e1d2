// The points of part pins for a ratsnest run over many nets: a part's pin
// page is walked once, when a pin of the part is first asked for, and the
// points of all its pins are kept. For one run only, in which no part or
// pin moves or changes.
#pragma once
#include <memory>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"
#include "core/qnt_api.h"

class QNT_API RatsPinPoints {
 public:
  explicit RatsPinPoints(DDMContext* ctx);
  ~RatsPinPoints();
  RatsPinPoints(const RatsPinPoints&) = delete;
  RatsPinPoints& operator=(const RatsPinPoints&) = delete;
  // The point DDM_GetSymPinPoint gives for the reference.
  FmtXY At(const PinRef& ref);

 private:
  // A part as read: its pins' points, held in a block below.
  struct Part {
    DAMPageNo page = 0;  // 0: a free slot
    const FmtXY* points = nullptr;
    int32_t count = 0;
  };
  Part& Slot(DAMPageNo page);
  void Read(Part& p);
  FmtXY* Room(int32_t count);

  DDMContext* ctx_;
  // Open addressing by part page, a power of two long, at most half full:
  // one probe or two per pin, where a run asks tens of thousands.
  std::vector<Part> parts_;
  size_t used_ = 0;
  Part empty_;  // the answer for page 0 (no part)
  // The points in blocks that never move, each small enough to come from
  // the heap's free lists rather than fresh pages of the system.
  std::vector<std::unique_ptr<FmtXY[]>> blocks_;
  int32_t blockLeft_ = 0;
};
