// The reset of transient record marks, for a designer alone (or the parent
// of a concurrent design) and for a child member.
//
// NOTES ON THE DESIGN
//
// (1) Only marks change: no record is moved, added or removed, and no page is
//     re-sized, so pointers into the pages stay valid during the walk.
// (2) Every count comes from the page and is bounded by its bytes
//     (page_records_internal.h), as the pages may come from a file.
// (3) A placed part that counts as deleted is marked deleted in both its forms
//     (its pages stay until the design is packed and are not visited).
#include "core/db/parts/part_emulation.h"
#include "core/db/files/record_marks.h"

#include "core/concurrent/data_lock_check.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/design_walk_internal.h"
#include "core/db/files/page_records_internal.h"
#include "core/tables/work_list.h"

namespace {

constexpr uint32_t kSelHigh = 0x60000000u;
constexpr uint32_t kDelHeldFig = 0x80000800u;
constexpr uint32_t kDelHeldSig = 0x4001u;

void ResetFigures(DataPH* p) {
  ForFixedRecords(p, 60, [](char* r) { RecClear<uint32_t>(r, 0, kSelHigh); });
}

void ResetPinFigures(DataPH* p) {
  ForFixedRecords(p, 60, [](char* r) {
    RecClear<uint32_t>(r, 0, 0x70000000u | 0x10000u);
    if (RecGet<uint32_t>(r, 0) & 0x800u) RecClear<uint32_t>(r, 0, kDelHeldFig);
  });
}

void ResetRats(DataPH* p) {
  ForSigRecords(p, [](char* r, uint32_t len) {
    if (len < 46) return;
    RecPut<uint16_t>(r, 2, 3);
    RecClear<uint32_t>(r, 4, 0x8A06u);
    if (RecGet<int32_t>(r, 30) == RecGet<int32_t>(r, 38) && RecGet<int32_t>(r, 34) == RecGet<int32_t>(r, 42)) {
      RecSet<uint32_t>(r, 4, 1u);
    }
  });
}

void ResetStrings(DataPH* p) {
  ForSigRecords(p, [](char* s, uint32_t len) {
    if (len < 8) return;
    RecClear<uint32_t>(s, 4, 0x6u);
    if (RecGet<uint32_t>(s, 4) & 1u) return;
    ForStringPoints(s, len, [](char* pt) { RecClear<uint16_t>(pt, 2, 0x8006u); });
  });
}

void ResetSigVias(DataPH* p) {
  ForSigRecords(p, [](char* r, uint32_t len) {
    if (len >= 8) RecClear<uint32_t>(r, 4, 0x8006u);
  });
}

// Child: a record another designer holds (0x20000000) shows as deleted and held.
bool ChildFigures(DataPH* p, uint32_t heldBits, bool pins) {
  bool held = false;
  ForFixedRecords(p, 60, [&](char* r) {
    if (RecGet<uint32_t>(r, 0) & 0x20000000u) {
      RecClear<uint32_t>(r, 0, kSelHigh);
      RecSet<uint32_t>(r, 0, heldBits);
      held = true;
    }
    if (pins) RecClear<uint32_t>(r, 0, 0x10000u);
  });
  return held;
}

bool ChildTexts(DataPH* p) {
  bool held = false;
  ForFixedRecords(p, 200, [&](char* r) {
    if (RecGet<uint32_t>(r, 0) & 0x20000000u) {
      RecClear<uint32_t>(r, 0, kSelHigh);
      RecSet<uint32_t>(r, 0, 0x80010000u);
      held = true;
    }
  });
  return held;
}

bool ChildPlane(DataPH* p) {
  if (p->status & 0x2000u) {
    p->status = (p->status & ~0x6000u) | 0x8400u;
  }
  p->status &= ~0x800u;
  return false;
}

// A held signal record: bits 1 and 2 cleared, deleted and held set.
template <typename T>
void HoldSig(char* r, size_t at) {
  RecClear<T>(r, at, static_cast<T>(0x6u));
  RecSet<T>(r, at, static_cast<T>(kDelHeldSig));
}

bool ChildRats(DataPH* p) {
  bool held = false;
  ForSigRecords(p, [&](char* r, uint32_t len) {
    if (len < 8) return;
    RecPut<uint16_t>(r, 2, 3);
    uint32_t s = RecGet<uint32_t>(r, 4);
    if (s & 1u) {
      RecClear<uint32_t>(r, 4, 0x6u);
    } else if (s & 4u) {
      HoldSig<uint32_t>(r, 4);
      held = true;
    }
  });
  return held;
}

bool ChildStrings(DataPH* p) {
  bool held = false;
  ForSigRecords(p, [&](char* s, uint32_t len) {
    if (len < 8 || (RecGet<uint32_t>(s, 4) & 1u)) return;
    bool hadBit2 = (RecGet<uint32_t>(s, 4) & 4u) != 0;
    if (hadBit2) {
      HoldSig<uint32_t>(s, 4);
      held = true;
    }
    ForStringPoints(s, len, [&](char* pt) {
      if (RecGet<uint16_t>(pt, 2) & 4u) {
        held = true;
        HoldSig<uint16_t>(pt, 2);
        if (!hadBit2) HoldSig<uint32_t>(s, 4);
      }
      RecClear<uint16_t>(pt, 2, 0x200u);
    });
  });
  return held;
}

bool ChildSigVias(DataPH* p) {
  bool held = false;
  ForSigRecords(p, [&](char* r, uint32_t len) {
    if (len < 8) return;
    if (RecGet<uint32_t>(r, 4) & 4u) {
      HoldSig<uint32_t>(r, 4);
      held = true;
    }
    RecClear<uint32_t>(r, 4, 0x200u);
  });
  return held;
}

}  // namespace

int DDM_ResetPageMarks(DDMContext*, DataPH* p) {
  if (!p) return 1;
  switch (p->dataCode) {
    case 0x14000: case 0x24010: ResetFigures(p); break;
    case 0x34020: ForFixedRecords(p, 200, [](char* r) { RecClear<uint32_t>(r, 0, kSelHigh); }); break;
    case 0x44030: p->status &= ~0x6800u; break;
    case 0x740A0: ResetPinFigures(p); break;
    case 0xA5020: ResetRats(p); break;
    case 0xA5030: ResetStrings(p); break;
    case 0xA5040: ResetSigVias(p); break;
    default: break;
  }
  return 1;
}

int DDM_ResetPageMarksChild(DDMContext*, DataPH* p) {
  if (!p) return 0;
  switch (p->dataCode) {
    case 0x14000: case 0x24010: return ChildFigures(p, kDelHeldFig, false);
    case 0x34020: return ChildTexts(p);
    case 0x44030: return ChildPlane(p);
    case 0x740A0: return ChildFigures(p, kDelHeldFig, true);
    case 0xA5020: return ChildRats(p);
    case 0xA5030: return ChildStrings(p);
    case 0xA5040: return ChildSigVias(p);
    default: return 0;
  }
}

int DDM_ResetRecordMarks(DDMContext* ctx) {
  if (!ctx) return 0;
  DDM_WalkDesign(
      ctx,
      [&](DataPH* part) {
        if (DDM_WalkPartGone(ctx, part)) {
          // Through its symbol record, whose key finds this placed part: the
          // placed-part page is no symbol record, and its own key names
          // another part (the design's first, key 0).
          if (DataPH* rec = DDM_WalkPartRecordPage(ctx, part)) DDM_SymbolDeleteQN(ctx, rec, 1);
          return false;
        }
        if (char* r = DDM_WalkPartRecord(ctx, part)) {
          RecClear<uint32_t>(r, 0, 0x70000000u);
          if (RecGet<uint32_t>(r, 0) & 0x800u) RecClear<uint32_t>(r, 0, kDelHeldFig);
        }
        return true;
      },
      [](DataPH* net, bool) {
        if (PageDataBytes(net) >= 4) RecClear<uint32_t>(PageDataOf(net), 0, 0x4000u);
      },
      [&](DataPH* p) { return DDM_ResetPageMarks(ctx, p) && false; });
  return 1;
}

int DDM_ResetRecordMarksChild(DDMContext* ctx) {
  if (!ctx) return 0;
  DDM_WalkDesign(
      ctx,
      [&](DataPH* part) {
        if (DDM_WalkPartGone(ctx, part)) return false;
        if (char* r = DDM_WalkPartRecord(ctx, part)) {
          if (RecGet<uint32_t>(r, 0) & 0x20000000u) {
            RecClear<uint32_t>(r, 0, 0x20000000u);
            RecSet<uint32_t>(r, 0, kDelHeldFig);
          }
        }
        return true;
      },
      [](DataPH* net, bool held) {
        if (held && PageDataBytes(net) >= 4) RecSet<uint32_t>(PageDataOf(net), 0, 0x4000u);
      },
      [&](DataPH* p) { return DDM_ResetPageMarksChild(ctx, p) != 0; });
  return 1;
}
