/*
 * Gathers the rats and string points that touch the pads of a part's pins into heap lists that
 * grow entry by entry. For each pin the walk goes from the matching net groups to their pages,
 * then to the records, and tests each point against the pad. The whole-part calls run the
 * single-pin calls over the pins, handing list and count from one to the next, and stop at the
 * first locked record. A string point is marked in use when taken, and a point that still has the
 * mark is passed over.
 */
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/part_pad_box_internal.h"
#include "core/nets/part_rubber_band.h"
#include "core/nets/rats.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/via_table.h"

namespace {

constexpr char kCaption[] = "GetSymPinConnect";

// A deleted record is normally ignored, but one that is also held still counts, so that it can
// raise the lock.
bool Collectable(uint32_t status) { return !(status & kSigStsDeleted) || (status & kSigStsHeld); }
bool Locked(uint32_t status) { return (status & kSigStsHeld) != 0; }

// Fillet corners and arc points are never on a pad.
bool PadPointKind(uint16_t kind) {
  return kind != kSigPointFillet && kind != kSigPointArcCentre1 && kind != kSigPointArcCentre2;
}

// When the heap refuses, the old list is handed back and the count stays, so that PinStep still
// has the block to free.
template <typename Entry>
Entry* Append(Entry* list, int32_t* count, const Entry& e, bool* failed) {
  auto* grown = static_cast<Entry*>(MemReAlloc(nullptr, list, sizeof(Entry) * size_t(*count + 1), kCaption));
  if (!grown) {
    *failed = true;
    return list;
  }
  grown[(*count)++] = e;
  return grown;
}

// The count goes to 0 together with the list, so the two agree after a lock or a full heap.
template <typename Entry>
Entry* GiveUp(Entry* list, int32_t* count) {
  MemFree(nullptr, list, kCaption);
  *count = 0;
  return nullptr;
}

// The net groups a pin's connections are looked for in: the pin's net, or
// every net for a net-less pin whose via row is of set mode 3 (strings only).
template <typename Fn>
void ForEachPinGroup(DDMContext* ctx, const QNFigRec& pin, bool anyNetWhenFree, Fn fn) {
  bool all = false;
  if (anyNetWhenFree && pin.lgNet == -1) {
    const QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), pin.tableNo);
    // The mode sits above the low byte: a set mode of 0x0302 gives 3 and opens the search to every
    // net.
    all = row && (TVT_Get_SetMode(row) >> 8) == 3;
  }
  for (int32_t i = 0, n = NetListCount(ctx); i < n; ++i) {
    NetGrpData* grp = NetListGroup(ctx, i);
    // The walk goes on after a matching group and ends early only when fn returns false.
    if (grp && (all || grp->netNo == pin.lgNet) && !fn(*grp)) return;
  }
}

// fn(page) for every data page of the group with that code; stops when fn
// returns false, which it gives back.
template <typename Fn>
bool ForEachGroupPage(DDMContext* ctx, const NetGrpData& grp, uint32_t code, Fn fn) {
  // The stored count may exceed what the group page holds, so the list's room bounds the loop as
  // well.
  for (int32_t i = 0; i < grp.count && i < NetGrpListRoom(&grp); ++i)
    if (void* page = NetGrpDataPage(ctx, &grp, i, code); page && !fn(page)) return false;
  return true;
}

DAMPageNo NoOf(DDMContext* ctx, const void* page) { return DAM_GetPageNo(ctx->dam, page); }

}  // namespace

// Page and slot together identify a rats. A null list gives -1, which is the state before the
// first append.
int32_t DDM_SymConnectRatsFind(int32_t count, const ConnectRatsEntry* list, const ConnectRatsEntry* entry) {
  for (int32_t i = 0; list && entry && i < count; ++i)
    if (list[i].page == entry->page && list[i].slot == entry->slot) return i;
  return -1;
}

// The point index is part of the match because one string can have several points on the part.
int DDM_SymConnectLineExist(int32_t count, const ConnectLineEntry* list, DAMPageNo page, int32_t offset,
                            int32_t point) {
  for (int32_t i = 0; list && i < count; ++i)
    if (list[i].page == page && list[i].offset == offset && list[i].pointIndex == point) return 1;
  return 0;
}

namespace {

// The frame of one pin's collection step: the list restarted on the first
// pin, the pin's pad, and what a lock or a full heap leaves (nothing).
// collect(pin, pad, list, locked, failed) gathers the pin's entries.
template <typename Entry, typename Collect>
Entry* PinStep(DDMContext* ctx, int first, const void* pinRec, int32_t* count, Entry* list, int* lockFlag,
               Collect collect) {
  // The first pin resets only the count. A block passed in is kept, and the next append re-sizes
  // it.
  if (first) *count = 0;
  // The flag is cleared for each pin, so a caller that loops over pins has to test it after every
  // step.
  if (lockFlag) *lockFlag = 0;
  if (!ctx || !pinRec) return list;
  PinPad pad;
  PinPadOf(ctx, pinRec, &pad);
  bool locked = false, failed = false;
  collect(*static_cast<const QNFigRec*>(pinRec), pad, list, locked, failed);
  // Only a lock is reported through the flag. After a full heap the caller sees a null list and a
  // count of 0, the same as for a pin without connections.
  if (locked && lockFlag) *lockFlag = 1;
  return locked || failed ? GiveUp(list, count) : list;
}

}  // namespace

ConnectRatsEntry* DDM_GetPinConnectSigRats(DDMContext* ctx, int first, const void* pinRec, int32_t* count,
                                           ConnectRatsEntry* list, int* lockFlag) {
  return PinStep(ctx, first, pinRec, count, list, lockFlag,
                 [&](const QNFigRec& pin, const PinPad& pad, ConnectRatsEntry*& gathered, bool& locked, bool& failed) {
    ForEachPinGroup(ctx, pin, false, [&](NetGrpData& grp) {
      return ForEachGroupPage(ctx, grp, kPageCodeRats, [&](void* page) {
        for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
          auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
          // The first slot that is not a rats ends this page; later slots are not looked at.
          if (!rats || rats->kind != kSigKindRats) break;
          if (!Collectable(rats->status)) continue;
          const int on1 = pad.Holds(ctx, rats->level, rats->x1, rats->y1);
          const int on2 = pad.Holds(ctx, rats->level, rats->x2, rats->y2);
          if (!on1 && !on2) continue;
          // The lock is tested after the pad, so a held rats elsewhere in the net does not block
          // the part. The assignment yields true and its negation false, which stops the page walk
          // and then the group walk.
          if (Locked(rats->status)) return !(locked = true);
          ConnectRatsEntry e{};
          e.netGroup = NoOf(ctx, &grp), e.netNo = grp.netNo, e.page = NoOf(ctx, page), e.slot = r;
          // A rats between two pins of the part is met once for each pin. The first pin stores it
          // with, say, end1OnPart 1 and end2OnPart 0; the second finds that entry and sets
          // end2OnPart instead of adding a duplicate.
          const int32_t at = DDM_SymConnectRatsFind(*count, gathered, &e);
          if (at >= 0) {
            if (on1) gathered[at].end1OnPart = 1;
            if (on2) gathered[at].end2OnPart = 1;
            continue;
          }
          e.end1OnPart = on1, e.end2OnPart = on2;
          gathered = Append(gathered, count, e, &failed);
          if (failed) return false;
        }
        return true;
      });
    });
  });
}

ConnectLineEntry* DDM_GetPinConnectSigLine(DDMContext* ctx, int first, const void* pinRec, int32_t* count,
                                           ConnectLineEntry* list, int* lockFlag) {
  return PinStep(ctx, first, pinRec, count, list, lockFlag,
                 [&](const QNFigRec& pin, const PinPad& pad, ConnectLineEntry*& gathered, bool& locked, bool& failed) {
    ForEachPinGroup(ctx, pin, true, [&](NetGrpData& grp) {
      return ForEachGroupPage(ctx, grp, kPageCodeSigString, [&](void* page) {
        // The record walk stops on true and the page walk on false, hence the negation.
        return !ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
          if (!Collectable(s->status)) return false;
          for (int32_t k = 0; k < s->used && k < s->capacity; ++k) {
            SigPoint* p = SigStringPoint(s, k);
            // The in-use mark keeps a point that lies under two pads from entering the list twice.
            if (!PadPointKind(p->kind) || (p->marks & kSigPtMarkInUse) || !pad.Holds(ctx, s->level, p->x, p->y))
              continue;
            if (Locked(s->status)) return locked = true;
            p->marks |= kSigPtMarkInUse;
            ConnectLineEntry e{};
            e.netGroup = NoOf(ctx, &grp), e.netNo = grp.netNo, e.page = NoOf(ctx, page);
            // The offset counts from the page's address, which is where ConnectString adds it
            // back.
            e.offset = int32_t(reinterpret_cast<char*>(s) - static_cast<char*>(page));
            e.pointIndex = k;
            gathered = Append(gathered, count, e, &failed);
            if (failed) return true;
          }
          return false;
        });
      });
    });
  });
}

namespace {

template <typename Entry, typename Step>
Entry* CollectPins(DDMContext* ctx, int* lockFlag, const SymPartRef* ref, int32_t* count, Step step) {
  *count = 0;
  if (lockFlag) *lockFlag = 0;
  void* pins = ref && ref->pinFigurePage ? DAM_GetPageData(ref->pinFigurePage) : nullptr;
  const int32_t n = ctx && pins ? PinRecCount(ctx, pins) : 0;
  // The list starts as null, so the first append allocates it. A part without pins, or without any
  // connection, gives null and a count of 0.
  Entry* list = nullptr;
  int lock = 0;
  for (int32_t i = 0; i < n; ++i) {
    list = step(ctx, i == 0, PinRecAt(ctx, pins, i), count, list, &lock);
    // The step has already freed the list and zeroed the count when it reports a lock, so leaving
    // the loop returns an empty result.
    if (lock) break;
  }
  if (lockFlag) *lockFlag = lock;
  return list;
}

}  // namespace

ConnectRatsEntry* DDM_GetSymPinConnectSigRats(DDMContext* ctx, int* lockFlag, const SymPartRef* ref, int32_t* count) {
  return CollectPins<ConnectRatsEntry>(ctx, lockFlag, ref, count, DDM_GetPinConnectSigRats);
}

ConnectLineEntry* DDM_GetSymPinConnectSigLine(DDMContext* ctx, int* lockFlag, const SymPartRef* ref, int32_t* count) {
  return CollectPins<ConnectLineEntry>(ctx, lockFlag, ref, count, DDM_GetPinConnectSigLine);
}

// Takes the in-use mark off the string points on this pin's pad, within the groups of the pin's
// own net. The two numbers are ignored, and the result is 1 even without a context or a pin.
int SigClearSelectLinFlag_sub(DDMContext* ctx, int32_t, int32_t, const void* pinRec) {
  if (!ctx || !pinRec) return 1;
  const auto& pin = *static_cast<const QNFigRec*>(pinRec);
  PinPad pad;
  PinPadOf(ctx, pinRec, &pad);
  ForEachPinGroup(ctx, pin, false, [&](NetGrpData& grp) {
    return ForEachGroupPage(ctx, grp, kPageCodeSigString, [&](void* page) {
      ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
        // Collecting puts no mark on a deleted string: it skips the string or, when it is held,
        // reports a lock first. There is nothing of its own to clear here.
        if (s->status & kSigStsDeleted) return false;
        for (int32_t k = 0; k < s->used && k < s->capacity; ++k) {
          SigPoint* p = SigStringPoint(s, k);
          if (PadPointKind(p->kind) && pad.Holds(ctx, s->level, p->x, p->y)) p->marks &= uint16_t(~kSigPtMarkInUse);
        }
        return false;
      });
      return true;
    });
  });
  return 1;
}
