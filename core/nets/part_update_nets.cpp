/*
 * Checks and carries over the connections when a placed part is replaced by one with another
 * shape, matching old and new pins by name. DDM_SymUpdat_PinDef_NetCheck looks for nets that would
 * lose their pin, and DDM_SymUpdate_NetSet hands the nets to the new pins.
 * DDM_SymUpdate_SigLineChange then goes pin by pin: it moves rats ends, cuts strings into rats and
 * drags figure lines, reports these edits to the member client and gathers the changed area in one
 * rectangle. Pages may move during cuts, so strings, groups and parts are looked up again
 * afterwards.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/fig_taper_valid.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/parts/parts_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_move_internal.h"
#include "core/nets/part_update.h"
#include "core/nets/pin_names.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_flash_internal.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/same_net_checks.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Every part pin of the part's pin pages, with its index in the walk.
template <typename Fn>
void ForEachPartPin(DDMContext* ctx, SymPlace* place, Fn fn) {
  // The index runs on across pages: after a first page of 10 pins the second begins at 10.
  // DDM_SymUpdate_NetSet finds and rewrites pin references by this number, so the walk order must
  // not change.
  int32_t index = 0;
  ForEachPartPage(ctx, place, kPageCodeSymPin, [&](void* page) {
    for (int32_t k = 0, n = SigPageCount(ctx, page); k < n; ++k) {
      SymPin* pin = SymPinAt(page, k);
      if (!pin) break;
      fn(*pin, index++);
    }
  });
}

// The first part pin of that name and its index, or null.
SymPin* PinNamed(DDMContext* ctx, SymPlace* place, const std::string& name, int32_t* index) {
  SymPin* found = nullptr;
  ForEachPartPin(ctx, place, [&](SymPin& p, int32_t i) {
    // The first pin of the name wins, later ones of the same name are ignored, and *index is
    // written only on a match.
    if (!found && CutNameField(p.pinName, sizeof p.pinName) == name) found = &p, *index = i;
  });
  return found;
}

// The first net page alone decides whether a pin counts as connected.
bool HasNet(const SymPin& p) { return !IsPagenoEmpty(p.netPages[0]); }

void Merge(SymUpdateRect* r, int32_t minX, int32_t minY, int32_t maxX, int32_t maxY) {
  if (!r) return;
  r->minX = std::min(r->minX, minX), r->minY = std::min(r->minY, minY);
  r->maxX = std::max(r->maxX, maxX), r->maxY = std::max(r->maxY, maxY);
}

void MergeRats(DDMContext* ctx, SymUpdateRect* rect, const Rats& r, int32_t lineNo) {
  void* lines = DDM_Open_LineLineTable(ctx);
  // Half the line width is added on every side: a rats 200 wide from x 1000 to 3000 widens the
  // rectangle to 900 and 3100. Without a line table the width counts as 0.
  const int32_t half = lines ? TLL_Get_ZLinWidth(ctx, lines, lineNo) / 2 : 0;
  Merge(rect, std::min(r.x1, r.x2) - half, std::min(r.y1, r.y2) - half, std::max(r.x1, r.x2) + half,
        std::max(r.y1, r.y2) + half);
}

void ReportRats(const Rats& r) {
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeRats, 0, 1, r.elementNo, 0, 0, 0, kRatsBytes, &r);
}

void ReportString(int op, const SigStringData* s, int32_t subMode, int32_t level, int32_t elementNo) {
  // A delete sends the element number without a record. The other operations send the whole
  // string, sized by its capacity and not by its used points.
  const bool payload = op != kTzmcDelete;
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodeSigString, subMode, level, elementNo, 0, 0, 0,
                  payload ? SigStringBytes(s->capacity) : 0, payload ? s : nullptr);
}

// A connection entry of a catch list's string entry.
SigStringData* CaughtString(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  // The string is looked up anew on each call, so a caller that has changed pages calls this again
  // instead of keeping the old pointer. Null means the entry no longer leads to a string.
  void* rec = SelEntryRecord(ctx, &e, &code);
  return rec && code == kPageCodeSigString ? static_cast<SigStringData*>(rec) : nullptr;
}

// Takes one string apart at the caught point k. The segments on both sides of k become rats from
// the new pin, the points before k stay in the string, and those after k become a new string. With
// 5 points and k 2, rats go to points 3 and 1, points 0 and 1 remain, and points 3 and 4 are
// registered as the new string.
struct Cut {
  DDMContext* ctx;
  const SelectGrpData& entry;  // names the string and its net group
  int32_t x1, y1;
  int16_t level;
  int32_t lineNo, rectLineNo;
  SymUpdateRect* rect;

  // Takes a taper of a string point out and reports it gone.
  void DropTaper(NetGrpData* grp, SigStringData* s, int32_t point, uint32_t mask) {
    SigTaper t[2];
    if (DDM_SigTaper_RemoveFromPoint(ctx, grp, SigStringPoint(s, point), mask, t) != 1) return;
    TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeSigTaper, 0, grp->netNo,
                    t[0].elementNo, s->elementNo, point, int32_t(mask), kSigTaperBytes, &t[0]);
  }
  // A rats from the new pin to point 'to' of the string.
  void RatsTo(int32_t netNo, const SigStringData* s, int32_t to) {
    const SigPoint* p = SigStringPoint(s, to);
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, x1, y1, p->x, p->y, s->lgpin, s->lgpin, &r);
    MergeRats(ctx, rect, r, rectLineNo);
    RatsStoreNew(ctx, nullptr, netNo, r, true, RatsPaint::kRecord);
  }
  void Run() {
    SigStringData* s = CaughtString(ctx, entry);
    NetGrpData* grp = NetGroupOfPage(ctx, entry.ownerPageNo);
    const int32_t k = entry.pointIndex;
    if (!s || !grp || k < 0 || k >= s->used) return;
    // Net number, group page and names are copied now, because storing rats or strings may move
    // the page that grp points into.
    const int32_t netNo = grp->netNo;
    const DAMPageNo grpNo = entry.ownerPageNo;
    const std::string name(grp->netName, strnlen(grp->netName, kNetNameBytes));
    const std::string name2(grp->secondName, strnlen(grp->secondName, kNetNameBytes));
    // The last point has no segment after it and point 0 none before it, so a cut at an end of the
    // string makes one rats, not two.
    if (k < s->used - 1) {
      RatsTo(netNo, s, k + 1);
      // RatsTo may have moved pages, so string and group are fetched again before they are
      // touched.
      if ((s = CaughtString(ctx, entry)) && (grp = NetGroupOfPage(ctx, grpNo))) {
        // The segment that became a rats loses the tapers at both its ends: the first-end taper is
        // kept at point k, the second-end taper at point k + 1. For the segment before k the two
        // are k - 1 and k.
        DropTaper(grp, s, k, kTaperStsAtFirst);
        DropTaper(grp, s, k + 1, kTaperStsAtSecond);
      }
    }
    if ((s = CaughtString(ctx, entry)) && k > 0) {
      RatsTo(netNo, s, k - 1);
      if ((s = CaughtString(ctx, entry)) && (grp = NetGroupOfPage(ctx, grpNo))) {
        DropTaper(grp, s, k, kTaperStsAtSecond);
        DropTaper(grp, s, k - 1, kTaperStsAtFirst);
      }
    }
    if (!(s = CaughtString(ctx, entry))) return;
    // A single leftover point makes no string: with 4 points and k 2 the rest is 1, and only the
    // rats to point 3 remains on that side.
    if (const int32_t rest = s->used - k - 1; rest >= 2) {
      std::vector<char> buf(size_t(SigStringBytes(rest)), 0);
      DDM_MakeFmtSigLine2(ctx, s->lineNo, s->level, s->physNet, s->lgpin, rest, rest, SigStringPoint(s, k + 1),
                          buf.data());
      auto* fresh = reinterpret_cast<SigStringData*>(buf.data());
      // This point was an inner one of the old string, possibly a corner, and now has to open a
      // string.
      SigStringPoint(fresh, 0)->kind = kSigPointFirst;
      // The points keep their element numbers, but the string gets a new one below, since the old
      // number stays with the front part.
      for (int32_t i = 0; i < rest; ++i) SigStringPoint(fresh, i)->elementNo = SigStringPoint(s, k + 1 + i)->elementNo;
      TZMC_ReqElementNo(TZMC_GetClient(), &fresh->elementNo, 1);
      DAMPageNo page{};
      const int32_t slot = DDM_RegistorSigLine2(ctx, fresh, netNo, name.c_str(), name2.c_str(), &page);
      void* data = slot >= 0 && !IsPagenoEmpty(page) ? DAM_GetPage(ctx->dam, page) : nullptr;
      if (void* rec = data ? SigVarRecord(data, slot) : nullptr)
        ReportString(kTzmcRegister, static_cast<SigStringData*>(rec), 1, netNo, 0);
      if (!(s = CaughtString(ctx, entry))) return;
    }
    // Shortening comes last, because the steps above still read the points from k onwards.
    s->used = k;
    if (k >= 1) SigStringPoint(s, k - 1)->value = 0;
    // A string needs two points. With k 1 only point 0 would be left, and its segment has already
    // become a rats, so the string is deleted.
    if (k <= 1) {
      s->status |= kSigStsDeleted;
      ReportString(kTzmcDelete, s, 0, 0, s->elementNo);
    } else {
      ReportString(kTzmcUpdate, s, 0, 0, s->elementNo);
    }
  }
};

// The old pin p and the new pin q of the same name. Both point to copies held by
// DDM_SymUpdate_SigLineChange, so they stay valid while pages move.
struct PinPair {
  SymPin* p;
  SymPin* q;
};

void MoveRatsEnds(DDMContext* ctx, const PinPair& pq, int32_t net, SymUpdateRect* rect) {
  const int32_t x0 = pq.p->x, y0 = pq.p->y, x1 = pq.q->x, y1 = pq.q->y, viaNo = pq.q->viaNo;
  SelectObj* sel = DDM_SamePointRatsCatch(ctx, x0, y0, net, 0);
  for (int32_t c = 0; sel && sel->grpNum > 0 && c < sel->grp[0]->count; ++c) {
    uint32_t code = 0;
    auto* r = static_cast<Rats*>(SelEntryRecord(ctx, &sel->grp[0]->data[c], &code));
    if (!r || code != kPageCodeRats) continue;
    // The catch is relied on to give rats with an end at the old place: if it is not the first
    // end, the second is taken without a test.
    if (r->x1 == x0 && r->y1 == y0) r->x1 = x1, r->y1 = y1;
    else r->x2 = x1, r->y2 = y1;
    r->len = Distance_Pnt_to_Pnt(r->x1, r->y1, r->x2, r->y2);
    ReportRats(*r);
    // From here on only the copy is read, so nothing depends on r staying valid through
    // SetRowAperture.
    const Rats kept = *r;
    SetRowAperture(ctx, viaNo, kept.level, DDM_Tsz_Use1stIdx2(ctx));
    MergeRats(ctx, rect, kept, kept.lineNo);
  }
  DDM_SelectObjFree(ctx, sel);
}

void CutStrings(DDMContext* ctx, const SymUpdateState& state, const PinPair& pq, int32_t net, SymUpdateRect* rect) {
  const int32_t x0 = pq.p->x, y0 = pq.p->y, x1 = pq.q->x, y1 = pq.q->y;
  const int32_t viaNo = pq.q->viaNo;
  const bool swapped = pq.q->status & kSymPinSwapped;
  std::vector<int32_t> apt(kAptNoTblEntries, 0);
  DDM_Get_AptNoTbl(ctx, 0, viaNo, apt.data());
  SelectObj* sel = DDM_SameLgnetStringPntCatch_Point(ctx, x0, y0, net, 0, pq.p->viaNo, int32_t(pq.p->status));
  // A pin that changed its place has its caught strings cut whatever pads it has now.
  bool cut = x1 != x0 || y1 != y0;
  const SelectGrp* first = SelectFirstGroup(sel);
  const int32_t n = first ? first->count : 0;
  // The entries are copied so that the catch list can be freed before the cuts; each is resolved
  // to its string again when its turn comes.
  std::vector<SelectGrpData> caught(n > 0 ? first->data : nullptr, n > 0 ? first->data + n : nullptr);
  DDM_SelectObjFree(ctx, sel);
  for (const SelectGrpData& e : caught) {
    const SigStringData* s = CaughtString(ctx, e);
    if (!s) continue;
    int16_t level = s->level;
    // The swapped level serves only the look into the aperture table; the rats still takes the
    // string's own level unless the state names one.
    if (swapped) level = TLV_GetSwapLevel(DDM_Open_LevelTable(ctx), level);
    if (level < 1 || level >= kAptNoTblEntries || apt[size_t(level)] <= 0) cut = true;
    if (!cut) continue;
    const int16_t ratsLevel = state.ratsLevel ? state.ratsLevel : s->level;
    const int32_t lineNo = state.ratsLineNo ? state.ratsLineNo : s->lineNo;
    SetRowAperture(ctx, viaNo, ratsLevel, DDM_Tsz_Use1stIdx2(ctx));
    Cut{ctx, e, x1, y1, ratsLevel, lineNo, lineNo, rect}.Run();
  }
}

void DragFigureLines(DDMContext* ctx, const PinPair& pq, int mirrored, int32_t net, SymUpdateRect* rect) {
  const int32_t x0 = pq.p->x, y0 = pq.p->y, x1 = pq.q->x, y1 = pq.q->y;
  int32_t count = 0;
  ViaConnectLin* list = DMD_GetViaConnectLin(ctx, x0, y0, pq.p->viaNo, mirrored, net, &count);
  for (int32_t i = 0; list && i < count; ++i) {
    QNFigRec* line = ConnectFigLine(ctx, list[i]);
    if (!line) continue;
    // The line as it was is needed twice below: its tapers are looked up by the old record, and
    // the rectangle has to cover the old course too.
    const QNFigRec old = *line;
    if (list[i].startHit) line->u.ends.x1 = x1, line->u.ends.y1 = y1;
    if (list[i].endHit) line->u.ends.x2 = x1, line->u.ends.y2 = y1;
    SetFigLineEnds(*line);
    ReportFigLine(*line);
    for (const bool atStart : {true, false}) {
      FigTaperRec* t = DDM_FigTaper_GetTaperData(ctx, &old, atStart ? kTaperAtLineStart : kTaperAtLineEnd);
      if (!t) continue;
      // The fit is tried on a copy, so a taper that fails the check is never stored half changed;
      // it is taken out and reported as deleted.
      FigTaperRec trial = *t;
      const bool padMoved = atStart ? list[i].startHit : list[i].endHit;
      FitFigTaper(trial, atStart, *line, padMoved);
      // The pad follows only at an end that was on the pin: a pin going from (100, 100) to (400,
      // 50) adds 300 and -50.
      if (padMoved) trial.padX += x1 - x0, trial.padY += y1 - y0;
      if (DDM_FigTaperValidCheck(ctx, &trial) == 1) {
        *t = trial;
        ReportFigTaper(kTzmcUpdate, *t);
      } else {
        FigTaperRec gone[2];
        if (DDM_FigTaper_1TaperDel(ctx, line, atStart ? kTaperAtLineStart : kTaperAtLineEnd, gone) == 1)
          ReportFigTaper(kTzmcDelete, gone[0]);
      }
    }
    const auto& w = old.u.ends;
    // Both old ends and the new pin place are covered: a line from x 0 to 500 whose second end
    // goes to 700 gives 0 to 700.
    Merge(rect, std::min({w.x1, w.x2, x1}), std::min({w.y1, w.y2, y1}), std::max({w.x1, w.x2, x1}),
          std::max({w.y1, w.y2, y1}));
  }
  MemFree(nullptr, list, "DDM_SymUpdate_SigLineChange");
}

void ClearFigureLineWork(DDMContext* ctx) {
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void*) {
    if (dAM_GetPageCode(h) != kPageCodeFigLinePage) return;
    QNFigRec* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
    // The loop looks at no status, so the work words of deleted records are cleared as well.
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) recs[i].work = 0;
  });
}

}  // namespace

int DDM_SymUpdat_PinDef_NetCheck(DDMContext* ctx, DataPH* oldSymPage, DataPH* newShape) {
  if (!ctx || !oldSymPage) return -1;
  if (!newShape) return -2;
  SymPlace* place = PartPageOfSymbol(ctx, oldSymPage);
  if (!place) return -3;
  // Names of the new shape's live pins; a deleted one must not pass for a match.
  std::vector<std::string> names;
  PdpForEachKeyPage(kKindShapeVia, newShape->key[3].value, [&](DataPH* h) {
    const QNFigRec* r = PdpRecords<QNFigRec>(h);
    for (int32_t i = 0, n = PdpRecCount(h, sizeof(QNFigRec)); i < n; ++i)
      if (!(r[i].status & kPdpDeleted)) names.push_back(CutNameField(r[i].u.via.name, kPinNameBytes));
  });
  int result = 0;
  ForEachPartPin(ctx, place, [&](SymPin& p, int32_t) {
    // A pin without net may vanish: with old pins A1 and A2, of which only A2 has a net, a shape
    // with A2 and A3 gives 0.
    if (!result && HasNet(p) && std::find(names.begin(), names.end(), CutNameField(p.pinName, sizeof p.pinName)) == names.end())
      result = -1;
  });
  return result;
}

int DDM_SymUpdate_NetSet(DDMContext* ctx, DataPH* oldSymPage, DataPH* newSymPage) {
  SymPlace* from = ctx && oldSymPage ? PartPageOfSymbol(ctx, oldSymPage) : nullptr;
  if (!from) return -1;
  SymPlace* to = newSymPage ? PartPageOfSymbol(ctx, newSymPage) : nullptr;
  if (!to) return -2;
  const DAMPageNo fromNo = DAM_GetPageNo(ctx->dam, from), toNo = DAM_GetPageNo(ctx->dam, to);
  // A net is entered in three places: the number in the new pin figure record, the net page in the
  // new part pin, and the pin reference, which is turned from the old part and index to the new
  // ones. A pin whose net group is not found is left out.
  ForEachPartPin(ctx, from, [&](SymPin& p, int32_t index) {
    const NetGrpData* grp = HasNet(p) ? ConnectGroup(ctx, p.netPages[0]) : nullptr;
    if (!grp) return;
    const std::string name = CutNameField(p.pinName, sizeof p.pinName);
    bool named = false;
    ForEachPartPage(ctx, to, kPageCodeSymPinRec, [&](void* page) {
      for (int32_t i = 0, n = PinRecCount(ctx, page); !named && i < n; ++i) {
        auto* r = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
        if (CutNameField(r->u.via.name, kPinNameBytes) == name) r->lgNet = grp->netNo, named = true;
      }
    });
    int32_t q = -1;
    SymPin* target = PinNamed(ctx, to, name, &q);
    // Without a part pin of that name the reference goes on naming the old part.
    if (!target) return;
    target->netPages[0] = p.netPages[0];
    // For a pin at index 2 in the old part and 5 in the new one, the reference found under 2 now
    // holds the new part page and 5.
    if (PinRef* ref = DDM_GetPinRefRec(ctx, fromNo, index)) ref->partPage = toNo, ref->pinIndex = q;
  });
  return 1;
}

int DDM_SymUpdate_SigLineChange(DDMContext* ctx, const SymUpdateState* state, DataPH* oldSymPage,
                                DataPH* newSymPage, SymUpdateRect* rect) {
  SymPlace* from = ctx && oldSymPage ? PartPageOfSymbol(ctx, oldSymPage) : nullptr;
  if (!from) return -1;
  SymPlace* to = newSymPage ? PartPageOfSymbol(ctx, newSymPage) : nullptr;
  if (!to || !state) return -2;
  const DAMPageNo toNo = DAM_GetPageNo(ctx->dam, to);
  const int mirrored = (to->placement & kPlaceMirrorX) ? 1 : 0;
  ClearFigureLineWork(ctx);
  // The old pins by value: cutting strings may move the pages they live in.
  std::vector<SymPin> olds;
  ForEachPartPin(ctx, from, [&](SymPin& p, int32_t) { olds.push_back(p); });
  for (SymPin& p : olds) {
    // The part is fetched by page number for every pin, since the cuts at the pin before may have
    // moved its page.
    to = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, toNo));
    int32_t q = -1;
    SymPin* found = to ? PinNamed(ctx, to, CutNameField(p.pinName, sizeof p.pinName), &q) : nullptr;
    if (!found) continue;
    // A copy for the same reason, as the cuts for this very pin run while pq is in use.
    SymPin newPin = *found;
    const PinPair pq{&p, &newPin};
    int32_t net = 0;
    if (HasNet(p)) {
      const NetGrpData* grp = ConnectGroup(ctx, p.netPages[0]);
      // A connected pin without a net group is skipped together with its figure lines, whereas a
      // pin without net still drags them, with net 0.
      if (!grp) continue;
      net = grp->netNo;
      MoveRatsEnds(ctx, pq, net, rect);
      CutStrings(ctx, *state, pq, net, rect);
    }
    DragFigureLines(ctx, pq, mirrored, net, rect);
  }
  return 1;
}
