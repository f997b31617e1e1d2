// The net scan and its cursor.
//
// NOTES ON THE DESIGN
//
// (1) Cursor words: 0 net index, 1 page index, 2 record index (a fixed
//     record's index + 1, a string's own index), 3 the unit after the hit in
//     that string. Pass one starts at the cursor; pass two runs from the
//     start up to the cursor, so record word 2 is offered in both with the
//     units split at word 3 and every record is offered once per call.
// (2) The cursor is clamped to the present list sizes: nets, pages and
//     records may have gone between two picks.
// (3) Strings are walked by their lengths one after the other, never looked
//     up by index, so a page costs one walk.
// (4) A scan of one net number visits the groups the net-number index gives,
//     in list order: the same groups a walk of the whole list admits, without
//     reading every group of the design for its number.
// (5) A test that says where its hits lie (Near) is offered only the
//     records the pick index gives, in scan order, each pass keeping those
//     on its side of the cursor: the nets, pages and records the whole scan
//     would offer with a hit among them, so the hit and the cursor are the
//     same. A record the whole scan never reaches (past a damaged one) is
//     not in the index either.
#include "core/select/net_scan_internal.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/net_pick_index.h"
#include "core/select/select_obj.h"

namespace {

struct Pos {
  int32_t net, page, rec, unit;
};

uint16_t FixedKind(uint32_t code) {
  return code == kPageCodeRats ? kSigKindRats : code == kPageCodeSigVia ? kSigKindVia : kSigKindPinRef;
}

// What one walk covers: every net from 'from' to 'to' (inclusive bounds,
// cut at the cursor's page and record in the bounding nets).
struct Range {
  bool limited;  // pass one (from the cursor) or pass two (up to it)
  bool upTo;     // pass two
  Pos at;
};

struct Hit {
  Pos pos;
  ScanRecord rec;
  int32_t unit;
};

class Walker {
 public:
  Walker(DDMContext* ctx, NetScanTest& test) : ctx_(ctx), test_(test), root_(DDM_Open_PCBInfData(ctx)) {}

  int32_t NetCount() const { return root_ ? root_->lists[kRootNetList].count : 0; }

  // Walks nets [n0, n1]; returns true with *hit at the first accepted hit.
  bool Walk(int32_t n0, int32_t n1, const Range& range, Hit* hit) {
    for (int32_t n = n0; n <= n1 && n < NetCount(); ++n)
      if (WalkNet(n, range, hit)) return true;
    return false;
  }

  // Offers the records the pick index gave, in scan order, that the range
  // covers (note 5); true at an accepted hit.
  bool WalkPicked(const std::vector<NetPickRecord>& picked, const Range& range, Hit* hit) {
    const auto key = [](int32_t net, int32_t page, int32_t rec) { return std::tuple(net, page, rec); };
    const auto at = key(range.at.net, range.at.page, range.at.rec);
    std::vector<NetPickRecord> in;
    for (const NetPickRecord& r : picked)
      if (range.upTo ? key(r.net, r.page, r.rec) <= at : key(r.net, r.page, r.rec) >= at) in.push_back(r);
    for (size_t i = 0, j = 0; i < in.size(); i = j) {
      while (j < in.size() && in[j].net == in[i].net) ++j;
      if (in[i].net < NetCount() && PickedNet(in, i, j, range, hit)) return true;
    }
    return false;
  }

  // Walks the nets at the given list positions, ascending.
  bool WalkAt(const std::vector<int32_t>& positions, Hit* hit) {
    for (int32_t n : positions)
      if (n < NetCount() && WalkNet(n, Range{false, false, Pos{}}, hit)) return true;
    return false;
  }

 private:
  bool WalkNet(int32_t n, const Range& range, Hit* hit) {
    auto* grp = static_cast<NetGrpData*>(RootEntryPage(ctx_, root_, kRootNetList, n, kNetGrpPageList));
    if (!grp || (grp->status & kNetGrpHeld) || !test_.AdmitNet(grp)) return false;
    test_.EnterNet(ctx_, grp);
    const DAMPageNo grpNo = DDM_PCBInf_GetEntry(root_, kRootNetList, n);
    const bool atNet = range.limited && n == range.at.net;
    const int32_t pages = std::min(grp->count, NetGrpListRoom(grp));
    const int32_t p0 = atNet && !range.upTo ? range.at.page : 0;
    const int32_t p1 = atNet && range.upTo ? std::min(range.at.page, pages - 1) : pages - 1;
    for (int32_t p = p0; p <= p1; ++p) {
      const DAMPageNo no = NetGrpPageAt(grp, p);
      void* page = IsPagenoEmpty(no) ? nullptr : test_.Page(ctx_, no);
      if (!page) continue;
      const uint32_t code = DAM_GetPageCode(page);
      if (!test_.AdmitPage(code)) continue;
      ScanRecord rec{grp, grpNo, n, p, page, code, 0, nullptr, 0, kScanToEnd};
      const bool atPage = atNet && p == range.at.page;
      if (PageWalk(rec, atPage ? &range : nullptr, hit)) return true;
    }
    return false;
  }

  // The picked records [i, j) of one net, as WalkNet offers them.
  bool PickedNet(const std::vector<NetPickRecord>& in, size_t i, size_t j, const Range& range, Hit* hit) {
    const int32_t n = in[i].net;
    auto* grp = static_cast<NetGrpData*>(RootEntryPage(ctx_, root_, kRootNetList, n, kNetGrpPageList));
    if (!grp || (grp->status & kNetGrpHeld) || !test_.AdmitNet(grp)) return false;
    test_.EnterNet(ctx_, grp);
    const DAMPageNo grpNo = DDM_PCBInf_GetEntry(root_, kRootNetList, n);
    const int32_t pages = std::min(grp->count, NetGrpListRoom(grp));
    for (size_t k = i, l = i; k < j; k = l) {
      const int32_t p = in[k].page;
      while (l < j && in[l].page == p) ++l;
      const DAMPageNo no = p < pages ? NetGrpPageAt(grp, p) : 0;
      void* page = p >= pages || IsPagenoEmpty(no) ? nullptr : test_.Page(ctx_, no);
      if (!page) continue;
      const uint32_t code = DAM_GetPageCode(page);
      if (!test_.AdmitPage(code)) continue;
      ScanRecord rec{grp, grpNo, n, p, page, code, 0, nullptr, 0, kScanToEnd};
      const bool atPage = n == range.at.net && p == range.at.page;
      const int32_t count = SigPageCount(ctx_, page), bytes = ScanFixedBytes(code);
      const int64_t end = SigPageDataBytes(page);
      for (size_t m = k; m < l; ++m) {
        const NetPickRecord& r = in[m];
        if (r.rec >= count || (!bytes && int64_t{r.offset} + 4 > end)) break;
        void* record = bytes ? SigFixedSlot(page, bytes, r.rec) : static_cast<char*>(page) + r.offset;
        // A record is read only as the walk would read it: a fixed one of
        // its page's kind, a string within its page.
        if (!record || (bytes && RecGet<uint16_t>(record, 2) != FixedKind(code)) ||
            (!bytes && (RecGet<int16_t>(record, 0) < 4 || r.offset + RecGet<int16_t>(record, 0) > end)))
          break;
        const Offer offer = OfferRecord(rec, r.rec, record, atPage ? &range : nullptr, hit);
        if (offer == Offer::kTaken) return true;
        if (offer == Offer::kRefused) break;
      }
    }
    return false;
  }

  // Offers the page's records; true at an accepted hit.
  bool PageWalk(ScanRecord& rec, const Range* range, Hit* hit) {
    const int32_t r0 = range && !range->upTo ? range->at.rec : 0;
    const int32_t r1 = range && range->upTo ? range->at.rec : kScanToEnd;
    for (ScanRecords it(ctx_, rec.page, rec.pageCode, r0); it.Record() && it.Index() <= r1; it.Next()) {
      const Offer offer = OfferRecord(rec, it.Index(), it.Record(), range, hit);
      if (offer != Offer::kMissed) return offer == Offer::kTaken;
    }
    return false;
  }

  enum class Offer { kMissed, kTaken, kRefused };
  // Offers record r of the page, with the units the range leaves it.
  Offer OfferRecord(ScanRecord& rec, int32_t r, void* record, const Range* range, Hit* hit) {
    const bool fixed = ScanFixedBytes(rec.pageCode) != 0;
    rec.index = r;
    rec.record = record;
    rec.from = 0;
    rec.to = kScanToEnd;
    if (range && r == range->at.rec) {
      if (range->upTo) rec.to = range->at.unit;
      else rec.from = range->at.unit;
    }
    bool offered = rec.from < rec.to && (fixed || RecGet<uint16_t>(record, 2) == kSigKindString);
    if (fixed && rec.from > 0) offered = false;
    int32_t unit = 0;
    if (!offered || !test_.Test(ctx_, rec, &unit)) return Offer::kMissed;
    if (!test_.Accept(rec.grp)) return Offer::kRefused;
    hit->rec = rec;
    hit->unit = unit;
    hit->pos = fixed ? Pos{rec.netIndex, rec.pageIndex, r + 1, 0} : Pos{rec.netIndex, rec.pageIndex, r, unit + 1};
    return Offer::kTaken;
  }

  DDMContext* ctx_;
  NetScanTest& test_;
  PCBInfData* root_;
};

// The cursor clamped to the nets the design holds now (pages and records
// beyond their lists simply offer nothing).
Pos Clamped(const int32_t* cursor, int32_t netCount) {
  return Pos{std::clamp(cursor[0], 0, std::max(netCount - 1, 0)), std::max(cursor[1], 0), std::max(cursor[2], 0),
             std::max(cursor[3], 0)};
}

}  // namespace

int32_t ScanFixedBytes(uint32_t code) {
  switch (code) {
    case kPageCodeRats:
      return kRatsBytes;
    case kPageCodeSigVia:
      return kSigViaBytes;
    case kPageCodePinRef:
      return kPinRefBytes;
    default:
      return 0;
  }
}

ScanRecords::ScanRecords(DDMContext* ctx, void* page, uint32_t code, int32_t first)
    : page_(page),
      code_(code),
      count_(SigPageCount(ctx, page)),
      bytes_(ScanFixedBytes(code)),
      index_(std::max(first, 0)),
      end_(SigPageDataBytes(page)) {
  if (index_ >= count_) return;
  record_ = bytes_ ? SigFixedSlot(page, bytes_, index_) : SigVarRecord(page, index_);
  if (bytes_ && record_ && RecGet<uint16_t>(record_, 2) != FixedKind(code_)) record_ = nullptr;
}

void ScanRecords::Next() {
  if (!record_) return;
  if (++index_ >= count_) {
    record_ = nullptr;
    return;
  }
  if (bytes_) {
    record_ = SigFixedSlot(page_, bytes_, index_);
    if (record_ && RecGet<uint16_t>(record_, 2) != FixedKind(code_)) record_ = nullptr;
    return;
  }
  // Strings by their lengths, never by index (note 3).
  char* string = static_cast<char*>(record_);
  const int64_t at = (string - static_cast<char*>(page_)) + RecGet<int16_t>(string, 0);
  char* next = static_cast<char*>(page_) + at;
  if (at + 4 > end_ || RecGet<uint16_t>(next, 2) == kSigKindEnd || RecGet<int16_t>(next, 0) < 4 ||
      at + RecGet<int16_t>(next, 0) > end_)
    next = nullptr;
  record_ = next;
}

void* NetScanTest::Page(DDMContext* ctx, DAMPageNo no) { return DAM_GetPage(ctx->dam, no); }

SelectObj* NetScanCatch(DDMContext* ctx, SelCondition* cond, NetScanTest& test) {
  if (!ctx || !cond) return nullptr;
  Walker walker(ctx, test);
  const int32_t nets = walker.NetCount();
  if (nets <= 0) return nullptr;
  const Pos at = Clamped(cond->cursor, nets);
  Hit hit{};
  FmtXY p{};
  int64_t reach = 0;
  std::vector<NetPickRecord> picked;
  const bool found = test.Near(&p, &reach) && NetPickRecords(ctx, p, reach, &picked)
                         ? walker.WalkPicked(picked, Range{true, false, at}, &hit) ||
                               walker.WalkPicked(picked, Range{true, true, at}, &hit)
                         : walker.Walk(at.net, nets - 1, Range{true, false, at}, &hit) ||
                               walker.Walk(0, at.net, Range{true, true, at}, &hit);
  if (!found) return nullptr;
  const bool fixed = ScanFixedBytes(hit.rec.pageCode) != 0;
  SelectObj* list = DDM_SelectObj_AddData(ctx, nullptr, 0, static_cast<int32_t>(DAM_GetPageNo(ctx->dam, hit.rec.page)),
                                          hit.rec.index, fixed ? 0 : hit.unit, 0, 0,
                                          static_cast<int32_t>(hit.rec.grpPageNo), 0, 0, 0, 0);
  if (!list) return nullptr;
  cond->cursor[0] = hit.pos.net;
  cond->cursor[1] = hit.pos.page;
  cond->cursor[2] = hit.pos.rec;
  cond->cursor[3] = hit.pos.unit;
  cond->cursor[4] = cond->cursor[5] = 0;
  return list;
}

void NetScanAll(DDMContext* ctx, NetScanTest& test) {
  if (!ctx) return;
  Walker walker(ctx, test);
  Hit hit{};
  // One net's scan (note 4).
  if (const int32_t net = test.OnlyNet(); net != kScanAnyNet) {
    walker.WalkAt(NetIndexPositions(ctx, net), &hit);
    return;
  }
  walker.Walk(0, walker.NetCount() - 1, Range{false, false, Pos{}}, &hit);
}
