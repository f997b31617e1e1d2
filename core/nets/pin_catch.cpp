// NOTES ON THE DESIGN
//
// (1) The walk runs in two passes over the same order: from the cursor to
//     the end, then from the start up to the cursor. The cursor lies just
//     after the previous hit, so that hit is the last one tried again and a
//     lone pin is returned on every pick.
#include "core/nets/pin_catch.h"

#include <tuple>

#include "core/db/figures/figure_record.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_hit.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

constexpr uint32_t kSymPinCatchBlocked = 0x7;  // status bits 0-2
constexpr uint32_t kPinRecCatchBlocked = 0xE0000000u;  // deleted, in use, held

// PartPin walks part pin pages and tests part pins; the other two walk pin figure pages, and only
// PinFigureAnyPart also takes parts whose assign name is empty.
enum class Kind { PartPin, PinFigure, PinFigureAnyPart };

// A place in the walk, compared by part, then page, then record, so {1, 0, 5} comes before {1, 2,
// 0}. The walk visits places in rising order, which lets the cursor split it into two ranges.
struct Pos {
  int32_t part, page, rec;
  bool operator<(const Pos& o) const { return std::tie(part, page, rec) < std::tie(o.part, o.page, o.rec); }
};

struct Hit {
  Pos pos;
  SymPlace* part;
  void* page;
};

class PinWalk {
 public:
  // The condition is held by reference and must outlive the walk. Only its level and net are read
  // here; the cursor words reach Find as positions.
  PinWalk(DDMContext* ctx, const SelCondition& cond, Kind kind, int32_t x, int32_t y)
      : ctx_(ctx), cond_(cond), kind_(kind), x_(x), y_(y) {}

  // The first hit at or after 'from' and before 'to'.
  bool Find(Pos from, Pos to, Hit* hit) {
    const uint32_t code = kind_ == Kind::PartPin ? kPageCodeSymPin : kPageCodePinFigure;
    for (int32_t i = from.part; i < SymPartCount(ctx_) && i <= to.part; ++i) {
      SymPlace* part = SymPartAt(ctx_, i);
      if (!part || (part->flags & kSymPlaceDeleted)) continue;
      if (kind_ != Kind::PinFigureAnyPart && part->assignName[0] == '\0') continue;
      // The page and record of 'from' count only in its own part and page; later ones start at 0.
      // From {2, 1, 4} the walk tries part 2, page 1 from record 4, then page 2 from record 0, and
      // part 3 from page 0. The list room bounds k as well, in case the count exceeds it.
      for (int32_t k = i == from.part ? from.page : 0; k < part->count && k < SymListRoom(part); ++k) {
        const DAMPageNo no = SymPageAt(part, k);
        void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx_->dam, no);
        if (!page || DAM_GetPageCode(page) != code) continue;
        const int32_t r0 = i == from.part && k == from.page ? from.rec : 0;
        for (int32_t r = r0 < 0 ? 0 : r0;; ++r) {
          const Pos at{i, k, r};
          // The end is exclusive and is checked before the record is tested. Positions only rise,
          // so reaching it ends the whole walk, not just this page.
          if (!(at < to)) return false;
          const int found = Test(part, page, r);
          // Past the last record the walk goes on to the part's next page. A cursor left just
          // behind a page's last record is therefore harmless.
          if (found < 0) break;
          if (found > 0) {
            *hit = Hit{at, part, page};
            return true;
          }
        }
      }
    }
    return false;
  }

 private:
  // 1 a hit, 0 not, -1 past the page's records.
  int Test(SymPlace* part, void* page, int32_t r) {
    const int side = int(part->placement & 1);
    if (kind_ == Kind::PartPin) {
      const SymPin* pin = SymPinAt(page, r);
      if (!pin) return -1;
      if ((pin->status & kSymPinCatchBlocked) || !NetOk(pin)) return 0;
      return DDM_DefPinHitLevel(ctx_, pin, cond_.level, x_, y_, side);
    }
    if (r >= PinRecCount(ctx_, page)) return -1;
    const auto* rec = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx_, page, r));
    if (!rec || (rec->status & kPinRecCatchBlocked)) return 0;
    return PinPadHit(ctx_, cond_.level, side, rec->tableNo, rec->p.pos.x, rec->p.pos.y, x_, y_);
  }

  // A net filter below 1 accepts any pin. Otherwise the pin's first net page alone decides, and a
  // pin without a net group there is refused.
  bool NetOk(const SymPin* pin) const {
    if (cond_.net < 1) return true;
    const NetGrpData* grp = NetGroupOfPage(ctx_, pin->netPages[0]);
    return grp && grp->netNo == cond_.net;
  }

  DDMContext* ctx_;
  const SelCondition& cond_;
  Kind kind_;
  int32_t x_, y_;
};

DAMPageNo NoOf(DDMContext* ctx, const void* page) { return page ? DAM_GetPageNo(ctx->dam, page) : MakeDAMPageNo(0, 0); }

// Takes over the list: when the entry can't be added the list is freed and null returned, and a
// null list passes straight through. Calls can so be chained with one null check at the end.
SelectObj* Add(DDMContext* ctx, SelectObj* list, DAMPageNo page, int32_t index, DAMPageNo owner) {
  if (!list) return nullptr;
  SelectObj* grown = DDM_SelectObj_AddData(ctx, list, 0, int32_t(page), index, 0, 0, 0, int32_t(owner), 0, 0, 0, 0);
  if (!grown) DDM_SelectObjFree(ctx, list);
  return grown;
}

// The part's first live pin figure record of that pin number.
const void* PinFigureOf(DDMContext* ctx, SymPlace* part, int16_t pinNo, int32_t* index) {
  // Once set, this keeps the remaining pages from being scanned, so the first match stays. Without
  // a match *index is left as the caller set it.
  const void* found = nullptr;
  ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
    for (int32_t r = 0; !found && r < PinRecCount(ctx, page); ++r) {
      const auto* rec = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, r));
      if (rec && !(rec->status & kPinRecDeleted) && rec->pinNo == pinNo) {
        found = page;
        *index = r;
      }
    }
  });
  return found;
}

// Appends the pin reference of part pin 'pinIndex' of the part, when the
// pin's first logical net resolves to a net group.
SelectObj* AddPinRef(DDMContext* ctx, SelectObj* list, const SymPin* pin, DAMPageNo partNo, int32_t pinIndex) {
  const NetGrpData* grp = pin ? NetGroupOfPage(ctx, pin->netPages[0]) : nullptr;
  // No net group leaves the list as it is, while a group without a matching reference adds an
  // entry with empty pages at the end.
  if (!grp) return list;
  for (int32_t p = 0; p < grp->count && p < NetGrpListRoom(grp); ++p) {
    void* page = NetGrpDataPage(ctx, grp, p, kPageCodePinRef);
    if (!page) continue;
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      const auto* ref = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
      // A missing slot or a record of another kind ends this page only; the group's next page is
      // still searched.
      if (!ref || ref->kind != kSigKindPinRef) break;
      if (!(ref->status & kSigStsDeleted) && IsEqualPageNo(ref->partPage, partNo) && ref->pinIndex == pinIndex)
        return Add(ctx, list, NoOf(ctx, page), r, NoOf(ctx, grp));
    }
  }
  return Add(ctx, list, MakeDAMPageNo(0, 0), 0, MakeDAMPageNo(0, 0));
}

// Builds the result with the hit as its first entry. Both kinds end at the pin reference, which is
// looked up by part page and part pin index, so a hit pin figure must first be turned into its
// part pin.
SelectObj* Companions(DDMContext* ctx, Kind kind, const Hit& hit) {
  const DAMPageNo partNo = NoOf(ctx, hit.part);
  const DAMPageNo empty = MakeDAMPageNo(0, 0);
  const int32_t r = hit.pos.rec;
  SelectObj* list = Add(ctx, DDM_SelectObjCreate(ctx), NoOf(ctx, hit.page), r, partNo);
  if (kind == Kind::PartPin) {
    const SymPin* pin = SymPinAt(hit.page, r);
    int32_t figIndex = 0;
    const void* figs = PinFigureOf(ctx, hit.part, pin->pinNo, &figIndex);
    list = Add(ctx, list, figs ? NoOf(ctx, figs) : empty, figIndex, figs ? partNo : empty);
    return AddPinRef(ctx, list, SymPinAt(hit.page, r), partNo, r);
  }
  void* pins = DDM_SymGetPageByCode(ctx, hit.part, kPageCodeSymPin);
  // The distinct index of the figure record serves as the index of the part pin. When it is
  // negative or names no pin, the entry gets empty pages and no pin reference is looked for.
  const int32_t n = PinRecDistinctIndex(ctx, hit.page, r);
  const SymPin* pin = pins && n >= 0 ? SymPinAt(pins, n) : nullptr;
  list = Add(ctx, list, pin ? NoOf(ctx, pins) : empty, n, pin ? partNo : empty);
  return pin ? AddPinRef(ctx, list, pin, partNo, n) : list;
}

SelectObj* Catch(DDMContext* ctx, SelCondition* cond, Kind kind, int32_t x, int32_t y) {
  if (!ctx || !cond) return nullptr;
  PinWalk walk(ctx, *cond, kind, x, y);
  // Negative cursor words count as 0. With the cursor at {0, 0, 0} the first pass covers
  // everything and the second range is empty.
  const Pos cursor{cond->cursor[0] < 0 ? 0 : cond->cursor[0], cond->cursor[1] < 0 ? 0 : cond->cursor[1],
                   cond->cursor[2] < 0 ? 0 : cond->cursor[2]};
  const Pos end{INT32_MAX, INT32_MAX, INT32_MAX};
  Hit hit{};
  if (!walk.Find(cursor, end, &hit) && !walk.Find(Pos{0, 0, 0}, cursor, &hit)) return nullptr;
  SelectObj* list = Companions(ctx, kind, hit);
  if (!list) return nullptr;
  // The cursor moves only after the list has been built, so a miss or a failed list leaves it
  // where it was. A hit at {2, 1, 4} stores 2, 1, 5: the next pick starts at record 5 and reaches
  // record 4 last, after wrapping round.
  cond->cursor[0] = hit.pos.part;
  cond->cursor[1] = hit.pos.page;
  cond->cursor[2] = hit.pos.rec + 1;
  cond->cursor[3] = cond->cursor[4] = cond->cursor[5] = 0;
  return list;
}

}  // namespace

SelectObj* DDM_DefPinDataCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  return Catch(ctx, cond, Kind::PartPin, x, y);
}

SelectObj* DDM_QnPinDataCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  return Catch(ctx, cond, Kind::PinFigure, x, y);
}

SelectObj* DDM_QnPinDataCatch2(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y) {
  return Catch(ctx, cond, Kind::PinFigureAnyPart, x, y);
}
