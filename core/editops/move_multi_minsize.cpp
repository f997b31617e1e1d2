// The minimum-length step after a multi-part move and its operation back
// (move_multi_minsize.h).
//
// NOTES ON THE DESIGN
//
// (1) A split-table entry says itself whether its pairs are new strings (the
//     split flag): a new string may land in the old string's page, so the
//     page of a pair tells nothing.
// (2) The step remembers which strings it has entered in the table in memory
//     (page and index); the strings' own words are left alone, so nothing
//     stored in a string changes unless the string is split.
// (3) Every record the step deletes, makes or brings back is reported: the
//     other designers' copies must follow the operation back as well as the
//     step, or they would keep lines the design no longer has.
// (4) When memory runs out or the store refuses a new string, the step
//     answers -1 with the design as it was before it: the pieces of the
//     string at hand are taken back and its old string never deleted, and the
//     strings split and the rats and lines deleted before are brought back,
//     as the operation back does. A string is never left half replaced.
#include "core/editops/move_multi_minsize.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/move_multi_split.h"
#include "core/editops/move_multi_xf_internal.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/select/sel_records_internal.h"

namespace {

// Marks of a new string's segments while the command shows it.
constexpr uint16_t kNewLineHeld = 0x4;
constexpr uint16_t kNewLineInUse = 0x2;
// A new string taken back: deleted and hidden.
constexpr uint32_t kTakenBack = kSigStsDeleted | kSigStsHidden;

void Report(int op, uint32_t code, int32_t subMode, int32_t level, int32_t elementNo, int32_t bytes,
            const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, subMode, level, elementNo, 0, 0, 0, bytes, payload);
}
void ReportRats(const Rats& r) { Report(kTzmcUpdate, kPageCodeRats, 0, 1, r.elementNo, kRatsBytes, &r); }
void ReportFigLine(const QNFigRec& r) { Report(kTzmcUpdate, kPageCodeFigLinePage, 0, 0, r.elementNo, sizeof r, &r); }
int32_t StringBytes(const SigStringData* s) { return SigStringBytes(StringUsed(s)); }

Rats* EntryRats(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  void* r = SelEntryRecord(ctx, &e, &code);
  return r && code == kPageCodeRats ? static_cast<Rats*>(r) : nullptr;
}

SigStringData* StringAt(DDMContext* ctx, DAMPageNo page, int32_t index) {
  void* data = IsPagenoEmpty(page) ? nullptr : DAM_GetPage(ctx->dam, page);
  if (!data || DAM_GetPageCode(data) != kPageCodeSigString) return nullptr;
  return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, data, index));
}

void DeleteShortRats(DDMContext* ctx, SelectObj* list, int32_t minLen) {
  ForEachMoveEntry(ctx, list, [&](SelectGrpData& e) {
    Rats* r = EntryRats(ctx, e);
    if (!r) return;
    if (Distance_Pnt_to_Pnt(r->x1, r->y1, r->x2, r->y2) < minLen) {
      r->status |= kSigStsDeleted;
      e.flags |= kMoveMultiShortDeleted;
      ReportRats(*r);
    } else {
      e.flags &= ~kMoveMultiShortDeleted;
    }
  });
}

void DeleteShortFigLines(DDMContext* ctx, SelectObj* list, int32_t minLen) {
  ForEachMoveEntry(ctx, list, [&](SelectGrpData& e) {
    QNFigRec* rec = MoveMultiFigRecord(ctx, e, kPageCodeFigLinePage);
    if (!rec) return;
    const auto& w = rec->u.ends;
    if (Distance_Pnt_to_Pnt(w.x1, w.y1, w.x2, w.y2) >= minLen) {
      e.flags &= ~kMoveMultiShortDeleted;
    } else if (rec->kind == kFigKindLine) {
      rec->status |= kFigDeleted;
      e.flags |= kMoveMultiShortDeleted;
      ReportFigLine(*rec);
    }
  });
}

// The distinct caught strings in list order, each with its net number.
std::vector<SplitLineRec> CaughtStrings(DDMContext* ctx, SelectObj* list) {
  std::vector<SplitLineRec> out;
  std::set<std::pair<DAMPageNo, int32_t>> entered;
  ForEachMoveEntry(ctx, list, [&](const SelectGrpData& e) {
    const NetGrpData* net = SelEntryNet(ctx, &e);
    if (!net || !StringAt(ctx, e.pageNo, e.index) || !entered.insert({e.pageNo, e.index}).second) return;
    out.push_back(SplitLineRec{net->netNo, e.pageNo, e.index, 0, nullptr, 0});
  });
  return out;
}

SplitLinePair* NewPairs(int32_t count) {
  return static_cast<SplitLinePair*>(MemAlloc(nullptr, sizeof(SplitLinePair) * size_t(count), nullptr));
}

// Stores one new string in the net with fresh element numbers (the string's,
// then one per point) and reports it. False when it could not be stored.
bool StorePiece(DDMContext* ctx, SigStringData* piece, int32_t netNo, SplitLinePair* pair) {
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, piece->used + 1);
  piece->elementNo = first;
  for (int32_t k = 0; k < piece->used; ++k) SigStringPoint(piece, k)->elementNo = first + 1 + k;
  DAMPageNo page = 0;
  const int32_t index = DDM_RegistorSigLine2(ctx, piece, netNo, "", "", &page);
  if (index < 0) return false;
  Report(kTzmcRegister, kPageCodeSigString, 1, netNo, 0, StringBytes(piece), piece);
  *pair = SplitLinePair{page, index};
  return true;
}

// Takes a new string back: deleted and hidden, and reported.
void TakeBack(DDMContext* ctx, const SplitLinePair& pair) {
  SigStringData* s = StringAt(ctx, pair.page, pair.index);
  if (!s) return;
  s->status |= kTakenBack;
  Report(kTzmcDelete, kPageCodeSigString, 0, 0, s->elementNo, StringBytes(s), s);
}

// Checks and, when needed, splits the string of one entry. False when
// memory ran out or the store refused a piece (note 4): the pieces stored
// are taken back then, and the old string stays as it was.
bool SplitEntry(plat::Hwnd owner, DDMContext* ctx, SplitLineRec& entry, int32_t minLen, int32_t* shown) {
  const SigStringData* old = StringAt(ctx, entry.oldPage, entry.oldIndex);
  const int32_t bytes = StringBytes(old);
  auto* copy = static_cast<SigStringData*>(MemAlloc(nullptr, size_t(bytes), nullptr));
  if (!copy) return false;
  std::memcpy(copy, old, size_t(bytes));
  SigStringData** pieces = nullptr;
  int32_t made = 0;
  if (DDM_MoveSymMulti_ShortSegCheck(ctx, copy, minLen)) {
    if (!*shown)
      plat::MessageBox(owner, QNT_LoadString(kStrMoveMultiShortLine), QNT_LoadString(kStrMoveMultiCaption),
                       plat::MB_OK | plat::MB_ICONINFORMATION);
    *shown = 1;
    made = DDM_MoveSymMulti_SplitSigLine(ctx, copy, minLen, &pieces);
  }
  MemFree(nullptr, copy, nullptr);
  if (made < 0) return false;
  entry.pairs = NewPairs(made > 0 ? made : 1);
  if (!entry.pairs) {
    DDM_MoveSymMulti_FreePieces(pieces, made);
    return false;
  }
  for (int32_t k = 0; k < made; ++k)
    if (StorePiece(ctx, pieces[k], entry.netNo, &entry.pairs[entry.count])) ++entry.count;
  DDM_MoveSymMulti_FreePieces(pieces, made);
  if (entry.count < made) {
    for (int32_t k = 0; k < entry.count; ++k) TakeBack(ctx, entry.pairs[k]);
    entry.count = 0;
    return false;
  }
  if (entry.count == 0) {
    // Nothing to split: the old string is its own pair.
    entry.pairs[0] = SplitLinePair{entry.oldPage, entry.oldIndex};
    entry.count = 1;
    return true;
  }
  entry.split = 1;
  if (SigStringData* s = StringAt(ctx, entry.oldPage, entry.oldIndex)) {
    s->status |= kSigStsDeleted;
    Report(kTzmcDelete, kPageCodeSigString, 0, 0, s->elementNo, StringBytes(s), s);
  }
  return true;
}

}  // namespace

void DDM_MoveSymMulti_FreeSplitTable(SplitLineRec* table, int32_t count) {
  if (!table) return;
  for (int32_t i = 0; i < count; ++i)
    if (table[i].pairs) MemFree(nullptr, table[i].pairs, nullptr);
  MemFree(nullptr, table, nullptr);
}

int32_t DDM_MoveSymMulti_MinSizeLine(plat::Hwnd owner, DDMContext* ctx, SelectObj* sigLineList,
                                     SelectObj* qnLineList, SelectObj* ratsList, SplitLineRec** table,
                                     int32_t* messageShown) {
  if (messageShown) *messageShown = 0;
  if (table) *table = nullptr;
  if (!ctx) return 0;
  const int32_t minLen = ENV_GetLineLenMin(ENV_Of(ctx));
  DeleteShortRats(ctx, ratsList, minLen);
  DeleteShortFigLines(ctx, qnLineList, minLen);
  if (!sigLineList) return 0;
  const std::vector<SplitLineRec> caught = CaughtStrings(ctx, sigLineList);
  const auto count = int32_t(caught.size());
  if (count == 0) return 0;
  auto* out = static_cast<SplitLineRec*>(MemAlloc(nullptr, sizeof(SplitLineRec) * caught.size(), nullptr));
  if (!out) return -1;
  std::memcpy(out, caught.data(), sizeof(SplitLineRec) * caught.size());
  int32_t shown = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!SplitEntry(owner, ctx, out[i], minLen, &shown)) {
      // The step is taken back whole (note 4).
      DDM_MoveSymMulti_Oback(owner, ctx, ratsList, qnLineList, i, out);
      DDM_MoveSymMulti_FreeSplitTable(out, count);
      if (messageShown) *messageShown = shown;
      return -1;
    }
  }
  if (messageShown) *messageShown = shown;
  if (table) *table = out;
  else DDM_MoveSymMulti_FreeSplitTable(out, count);
  return count;
}

void DDM_MoveSymMulti_Oback(plat::Hwnd, DDMContext* ctx, SelectObj* ratsList, SelectObj* qnLineList, int32_t count,
                            SplitLineRec* table) {
  if (!ctx) return;
  ForEachMoveEntry(ctx, ratsList, [&](SelectGrpData& e) {
    if (!(e.flags & kMoveMultiShortDeleted)) return;
    e.flags &= ~kMoveMultiShortDeleted;
    if (Rats* r = EntryRats(ctx, e)) {
      r->status &= ~kSigStsDeleted;
      ReportRats(*r);
    }
  });
  ForEachMoveEntry(ctx, qnLineList, [&](SelectGrpData& e) {
    if (!(e.flags & kMoveMultiShortDeleted)) return;
    e.flags &= ~kMoveMultiShortDeleted;
    if (QNFigRec* rec = MoveMultiFigRecord(ctx, e, kPageCodeFigLinePage)) {
      rec->status &= ~kFigDeleted;
      ReportFigLine(*rec);
    }
  });
  for (int32_t i = 0; table && i < count; ++i) {
    const SplitLineRec& entry = table[i];
    if (!entry.split) continue;
    for (int32_t k = 0; entry.pairs && k < entry.count; ++k) {
      SigStringData* s = StringAt(ctx, entry.pairs[k].page, entry.pairs[k].index);
      if (!s) continue;
      s->status |= kTakenBack;
      Report(kTzmcDelete, kPageCodeSigString, 0, 0, s->elementNo, StringBytes(s), s);
    }
    if (SigStringData* old = StringAt(ctx, entry.oldPage, entry.oldIndex)) {
      old->status &= ~kSigStsDeleted;
      Report(kTzmcUpdate, kPageCodeSigString, 0, 1, old->elementNo, StringBytes(old), old);
    }
  }
}

void DDM_MoveSymMulti_NewSigLine_SetBit(DDMContext* ctx, int32_t count, SplitLineRec* table, int32_t held,
                                        int32_t inUse, int32_t* rect) {
  if (!ctx) return;
  for (int32_t i = 0; table && i < count; ++i) {
    const SplitLineRec& entry = table[i];
    if (!entry.split) continue;
    for (int32_t k = 0; entry.pairs && k < entry.count; ++k) {
      SigStringData* s = StringAt(ctx, entry.pairs[k].page, entry.pairs[k].index);
      const int32_t used = s ? StringUsed(s) : 0;
      for (int32_t j = 0; j < used; ++j) {
        SigPoint* p = SigStringPoint(s, j);
        // The last point begins no segment; it still bounds the last one.
        if (j + 1 < used) {
          p->marks = held ? uint16_t(p->marks | kNewLineHeld) : uint16_t(p->marks & ~kNewLineHeld);
          p->marks = inUse ? uint16_t(p->marks | kNewLineInUse) : uint16_t(p->marks & ~kNewLineInUse);
        }
        if (!rect) continue;
        rect[0] = std::min(rect[0], p->x), rect[1] = std::max(rect[1], p->y);
        rect[2] = std::max(rect[2], p->x), rect[3] = std::min(rect[3], p->y);
      }
    }
  }
}
