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
#include "core/select/net_scan_internal.h"

#include <algorithm>
#include <vector>

#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

namespace {

struct Pos {
  int32_t net, page, rec, unit;
};

int32_t FixedBytes(uint32_t code) {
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

  // Offers the page's records; true at an accepted hit.
  bool PageWalk(ScanRecord& rec, const Range* range, Hit* hit) {
    const int32_t count = SigPageCount(ctx_, rec.page);
    const int32_t bytes = FixedBytes(rec.pageCode);
    int32_t r0 = 0, r1 = count - 1;
    if (range && !range->upTo) r0 = range->at.rec;
    if (range && range->upTo) r1 = std::min(range->at.rec, count - 1);
    if (r0 > r1) return false;
    char* string = bytes ? nullptr : static_cast<char*>(SigVarRecord(rec.page, r0));
    const int64_t end = SigPageDataBytes(rec.page);
    for (int32_t r = r0; r <= r1; ++r) {
      void* record;
      if (bytes) {
        record = SigFixedSlot(rec.page, bytes, r);
        if (!record || RecGet<uint16_t>(record, 2) != FixedKind(rec.pageCode)) return false;
      } else {
        if (!string) return false;
        record = string;
      }
      rec.index = r;
      rec.record = record;
      rec.from = 0;
      rec.to = kScanToEnd;
      if (range && r == range->at.rec) {
        if (range->upTo) rec.to = range->at.unit;
        else rec.from = range->at.unit;
      }
      bool offered = rec.from < rec.to && (bytes || RecGet<uint16_t>(record, 2) == kSigKindString);
      if (bytes && rec.from > 0) offered = false;
      int32_t unit = 0;
      if (offered && test_.Test(ctx_, rec, &unit)) {
        if (!test_.Accept(rec.grp)) return false;
        hit->rec = rec;
        hit->unit = unit;
        hit->pos = bytes ? Pos{rec.netIndex, rec.pageIndex, r + 1, 0} : Pos{rec.netIndex, rec.pageIndex, r, unit + 1};
        return true;
      }
      if (!bytes) string = Next(string, end, rec.page);
    }
    return false;
  }

  static char* Next(char* string, int64_t end, void* page) {
    const int64_t at = (string - static_cast<char*>(page)) + RecGet<int16_t>(string, 0);
    if (at + 4 > end) return nullptr;
    char* next = static_cast<char*>(page) + at;
    const int16_t length = RecGet<int16_t>(next, 0);
    if (RecGet<uint16_t>(next, 2) == kSigKindEnd || length < 4 || at + length > end) return nullptr;
    return next;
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

void* NetScanTest::Page(DDMContext* ctx, DAMPageNo no) { return DAM_GetPage(ctx->dam, no); }

SelectObj* NetScanCatch(DDMContext* ctx, SelCondition* cond, NetScanTest& test) {
  if (!ctx || !cond) return nullptr;
  Walker walker(ctx, test);
  const int32_t nets = walker.NetCount();
  if (nets <= 0) return nullptr;
  const Pos at = Clamped(cond->cursor, nets);
  Hit hit{};
  const bool found = walker.Walk(at.net, nets - 1, Range{true, false, at}, &hit) ||
                     walker.Walk(0, at.net, Range{true, true, at}, &hit);
  if (!found) return nullptr;
  const bool fixed = FixedBytes(hit.rec.pageCode) != 0;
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
