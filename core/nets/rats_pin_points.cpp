// The points of part pins for a ratsnest run (see rats_pin_points.h).
#include "core/nets/rats_pin_points.h"

#include <algorithm>

#include "core/db/store/record_bytes.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

namespace {

constexpr size_t kFirstSlots = 64;
constexpr int32_t kBlockPoints = 4096;  // 32 KB

size_t Hash(DAMPageNo page) { return size_t(page) * 0x9E3779B97F4A7C15ull >> 20; }

}  // namespace

RatsPinPoints::RatsPinPoints(DDMContext* ctx) : ctx_(ctx) {
  // Room for every placed part at most half full: a run over the design
  // never grows the table.
  size_t slots = kFirstSlots;
  while (slots < 2 * size_t(ctx ? SymPartCount(ctx) : 0) + 2) slots *= 2;
  parts_.resize(slots);
}

RatsPinPoints::~RatsPinPoints() = default;

RatsPinPoints::Part& RatsPinPoints::Slot(DAMPageNo page) {
  if (page == 0) return empty_;
  if (2 * (used_ + 1) > parts_.size()) {
    std::vector<Part> old(parts_.size() * 2);
    old.swap(parts_);
    for (const Part& p : old)
      if (p.page != 0) {
        size_t at = Hash(p.page) & (parts_.size() - 1);
        while (parts_[at].page != 0) at = (at + 1) & (parts_.size() - 1);
        parts_[at] = p;
      }
  }
  size_t at = Hash(page) & (parts_.size() - 1);
  while (parts_[at].page != 0 && parts_[at].page != page) at = (at + 1) & (parts_.size() - 1);
  Part& p = parts_[at];
  if (p.page == 0) {
    p.page = page;
    ++used_;
    Read(p);
  }
  return p;
}

FmtXY* RatsPinPoints::Room(int32_t count) {
  if (count > blockLeft_) {
    const int32_t size = std::max(count, kBlockPoints);
    blocks_.push_back(std::make_unique_for_overwrite<FmtXY[]>(size_t(size)));
    blockLeft_ = size;
  }
  // Blocks fill from their end, so the newest block's free part is its start.
  blockLeft_ -= count;
  return blocks_.back().get() + blockLeft_;
}

void RatsPinPoints::Read(Part& p) {
  SymPlace* part = SymPartOfPageNo(ctx_, p.page);
  if (!part) return;
  // The last pin page, as DDM_GetSymPinPoint reads it; a record too short
  // for a pin gives (0, 0) there, and the walk goes on past it.
  void* last = nullptr;
  ForEachPartPage(ctx_, part, kPageCodeSymPin, [&](void* page) { last = page; });
  if (!last) return;
  int32_t count = 0;
  ForEachSigVarRecord(last, [&](int32_t, char*) { return ++count, true; });
  FmtXY* points = Room(count);
  ForEachSigVarRecord(last, [&](int32_t k, char* rec) {
    const auto* pin = reinterpret_cast<const SymPin*>(rec);
    points[k] = RecGet<int16_t>(rec, 0) >= kSymPinBytes ? FmtXY{pin->x, pin->y} : FmtXY{0, 0};
    return true;
  });
  p.points = points, p.count = count;
}

FmtXY RatsPinPoints::At(const PinRef& ref) {
  const Part& p = Slot(ref.partPage);
  return ref.pinIndex >= 0 && ref.pinIndex < p.count ? p.points[ref.pinIndex] : FmtXY{0, 0};
}
