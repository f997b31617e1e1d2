// The line-or-rats catch over near pages (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The catch tests a straight segment from a to b only when the point
//     lies in the box of a and b grown by twice the tolerance plus half the
//     line's width (DDM_CatchBoxOverlapSegment). A string page none of whose
//     strings has a pair of neighbouring points passing that test, whatever
//     their kinds and marks, offers no hit; passing it over changes nothing,
//     since the catch keeps no trace of a page without a hit.
// (2) The records of a page are met as the scan meets them: by their
//     lengths from the first, up to the page's count, stopping where the
//     scan stops. Rats pages and pages of other codes are always handed on.
// (3) Page addresses come from the probes' table, which answers as the
//     store's directory does while no page has moved.
// (4) The walk is bound by the memory of some 25,000 pages on a large board,
//     one after the other; asking for a whole group's page heads at once
//     lets the reads overlap. Nothing moves during the catch (it only
//     reads), so the addresses resolved on entering a group hold while its
//     pages are walked.
#include "core/editops/near_line_catch.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "core/editops/probe_walk_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/select/net_line_catch_internal.h"
#include "core/tables/line_table.h"

namespace {

constexpr int32_t kCachedLineRows = 4096;
constexpr int64_t kMostReach = int64_t{1} << 29;
// The page head and the first records of a page: a string of a few points.
constexpr int64_t kPrefetchBytes = 384;

class NearPages : public LinePageSource {
 public:
  NearPages(DDMContext* ctx, FmtXY p, int32_t rx, int32_t ry)
      : p_(p), rx_(rx), ry_(ry), halves_(kCachedLineRows, kUnknown), table_(TLL_Of(ctx)) {}

  // Note 4: the group's pages resolved and asked for from memory together.
  void EnterNet(DDMContext* ctx, const NetGrpData* grp) override {
    ProbePages& pages = ProbePages::OfThread();
    group_.clear();
    next_ = 0;
    for (int32_t i = 0, n = std::min(grp->count, NetGrpListRoom(grp)); i < n; ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      DataPH* h = IsPagenoEmpty(no) ? nullptr : pages.Page(ctx, no);
      group_.push_back({no, h});
      if (!h) continue;
      const char* at = reinterpret_cast<const char*>(h);
      for (int64_t k = 0; k < kPrefetchBytes; k += 64) __builtin_prefetch(at + k);
    }
  }

  void* Page(DDMContext* ctx, DAMPageNo no) override {
    size_t k = next_;
    while (k < group_.size() && group_[k].no != no) ++k;
    const DataPH* h = nullptr;
    if (k < group_.size()) {
      h = group_[k].header;
      next_ = k + 1;
    } else {
      h = ProbePages::OfThread().Page(ctx, no);
    }
    if (!h) return nullptr;
    return h->dataCode != kPageCodeSigString || MayHit(*h) ? ProbeData(*h) : nullptr;
  }

 private:
  static constexpr int32_t kUnknown = std::numeric_limits<int32_t>::min();

  int32_t Half(int32_t lineNo) {
    if (lineNo < 0 || lineNo >= kCachedLineRows) return TLL_Get_ZLinWidth(table_, lineNo) / 2;
    int32_t& h = halves_[size_t(lineNo)];
    if (h == kUnknown) h = TLL_Get_ZLinWidth(table_, lineNo) / 2;
    return h;
  }

  // Note 1: the catch's own reach, in its own arithmetic.
  bool StringMayHit(const SigStringData* s) {
    const int32_t used = StringUsedPoints(s);
    if (used < 2) return false;
    const int64_t half = Half(s->lineNo);
    const int64_t rx = rx_ + half, ry = ry_ + half;
    if (rx_ < 0 || ry_ < 0 || rx_ > kMostReach || ry_ > kMostReach || half < -kMostReach || half > kMostReach)
      return true;  // out of the range this test is written for: let the catch decide
    const int64_t gx = 2 * rx, gy = 2 * ry;
    const SigPoint* a = SigStringPoint(s, 0);
    for (int32_t i = 1; i < used; ++i) {
      const SigPoint* b = SigStringPoint(s, i);
      if (p_.x >= int64_t{std::min(a->x, b->x)} - gx && p_.x <= int64_t{std::max(a->x, b->x)} + gx &&
          p_.y >= int64_t{std::min(a->y, b->y)} - gy && p_.y <= int64_t{std::max(a->y, b->y)} + gy)
        return true;
      a = b;
    }
    return false;
  }

  // Note 2.
  bool MayHit(const DataPH& h) {
    char* page = static_cast<char*>(ProbeData(h));
    const int64_t end = ProbeDataBytes(h);
    int64_t at = kSigPageFirstRecord;
    for (int32_t n = 0, count = std::max(h.cnt, 0); n < count && at + 4 <= end; ++n) {
      const char* rec = page + at;
      int16_t length;
      uint16_t kind;
      std::memcpy(&length, rec, 2);
      std::memcpy(&kind, rec + 2, 2);
      if (kind == kSigKindEnd || length < 4 || at + length > end) return false;
      if (kind == kSigKindString && StringMayHit(reinterpret_cast<const SigStringData*>(rec))) return true;
      at += length;
    }
    return false;
  }

  struct Resolved {
    DAMPageNo no;
    DataPH* header;
  };
  // The pages of the group entered last, in list order; the walk asks for
  // them in that order (a walk from the cursor may start further on).
  std::vector<Resolved> group_;
  size_t next_ = 0;
  FmtXY p_;
  int32_t rx_, ry_;
  std::vector<int32_t> halves_;
  void* table_;
};

}  // namespace

SelectObj* NearNetLineOrRatsCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  NearPages pages(ctx, FmtXY{x, y}, rx, ry);
  return NetLineOrRatsCatchFrom(ctx, cond, x, y, rx, ry, pages);
}
