// The points of part pins for a ratsnest run (see rats_pin_points.h).
#include "core/nets/rats_pin_points.h"

#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

FmtXY RatsPinPoints::At(const PinRef& ref) {
  auto [at, fresh] = parts_.try_emplace(ref.partPage, int32_t(points_.size()), 0);
  if (fresh)
    if (SymPlace* part = SymPartOfPageNo(ctx_, ref.partPage)) {
      // The last pin page, as DDM_GetSymPinPoint reads it; a record too short
      // for a pin gives (0, 0) there, and the walk goes on past it.
      void* last = nullptr;
      ForEachPartPage(ctx_, part, kPageCodeSymPin, [&](void* page) { last = page; });
      if (last)
        ForEachSigVarRecord(last, [&](int32_t, char* rec) {
          const auto* pin = reinterpret_cast<const SymPin*>(rec);
          points_.push_back(RecGet<int16_t>(rec, 0) >= kSymPinBytes ? FmtXY{pin->x, pin->y} : FmtXY{0, 0});
          return true;
        });
      at->second.second = int32_t(points_.size()) - at->second.first;
    }
  const auto [first, count] = at->second;
  return ref.pinIndex >= 0 && ref.pinIndex < count ? points_[size_t(first + ref.pinIndex)] : FmtXY{0, 0};
}
