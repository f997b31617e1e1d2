// The whole-design operations on part pins that the net input runs: clearing
// status, physical and logical net words of every pin of every live part, and
// refreshing the part pins' via numbers and points from the pin figure
// records.
//
// NOTES ON THE DESIGN
// (1) The pin page holds one SymPin per distinct pin, built by the same rule
//     the refresh uses (a pin number counted once, pin numbers 0 and below not
//     at all), so the k-th distinct record updates the k-th SymPin; nothing is
//     written past the pin page's end marker.
#include "core/db/store/record_bytes.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_shape_seam.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Calls fn on every SymPin of every live part; the number visited.
template <typename Fn>
int32_t EveryPin(DDMContext* ctx, Fn fn) {
  int32_t visited = 0;
  ForEachLivePart(ctx, [&](SymPlace* part) {
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      ForEachSymPin(page, [&](SymPin* pin) {
        fn(pin);
        ++visited;
      });
    });
  });
  return visited;
}

// Calls fn on every pin figure record of every live part; the number visited.
template <typename Fn>
int32_t EveryPinRec(DDMContext* ctx, Fn fn) {
  int32_t visited = 0;
  ForEachLivePart(ctx, [&](SymPlace* part) {
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0; char* rec = PinRecAt(ctx, page, i); ++i) {
        fn(rec);
        ++visited;
      }
    });
  });
  return visited;
}

void RefreshPart(DDMContext* ctx, SymPlace* part) {
  void* recs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
  void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
  if (!recs || !pins) return;
  int32_t n = PinRecCount(ctx, recs);
  for (int32_t i = 0; i < n; ++i) RecPut<int32_t>(PinRecAt(ctx, recs, i), kPinRecWork, 0);
  for (int32_t i = 0; i < n; ++i) {
    char* rec = PinRecAt(ctx, recs, i);
    if (RecGet<int32_t>(rec, kPinRecWork) == 1) continue;
    int16_t pinNo = RecGet<int16_t>(rec, kPinRecPinNo);
    if (pinNo <= 0) {
      RecPut<int32_t>(rec, kPinRecWork, 1);
      continue;
    }
    for (int32_t j = i + 1; j < n; ++j) {
      char* later = PinRecAt(ctx, recs, j);
      if (RecGet<int16_t>(later, kPinRecPinNo) == pinNo) RecPut<int32_t>(later, kPinRecWork, 1);
    }
  }
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    char* rec = PinRecAt(ctx, recs, i);
    if (RecGet<int32_t>(rec, kPinRecWork) == 1) continue;
    SymPin* pin = SymPinAt(pins, k++);
    if (!pin) return;
    pin->viaNo = RecGet<int32_t>(rec, kPinRecViaNo);
    pin->x = RecGet<int32_t>(rec, kPinRecX);
    pin->y = RecGet<int32_t>(rec, kPinRecY);
  }
}

}  // namespace

int32_t DDM_OneSymPinStsClear(DDMContext* ctx, SymPlace* part, uint32_t bits) {
  if (!ctx || !part) return 0;
  int32_t visited = 0;
  ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
    ForEachSymPin(page, [&](SymPin* pin) {
      pin->status &= ~bits;
      ++visited;
    });
  });
  return visited;
}

int32_t DDM_AllSymPinStsClear(DDMContext* ctx, uint32_t bits) {
  if (!ctx) return 0;
  int32_t visited = 0;
  ForEachLivePart(ctx, [&](SymPlace* part) { visited += DDM_OneSymPinStsClear(ctx, part, bits); });
  return visited;
}

int32_t DDM_AllSymPinPHNetnoClear(DDMContext* ctx, int32_t value) {
  return ctx ? EveryPin(ctx, [&](SymPin* pin) { pin->physNet = value; }) : 0;
}

int32_t DDM_AllSymPinLGNetPagenoClear(DDMContext* ctx, int32_t slot) {
  if (!ctx || slot >= kSymPinNetSlots) return 0;
  return EveryPin(ctx, [&](SymPin* pin) {
    for (int32_t s = 0; s < kSymPinNetSlots; ++s)
      if (slot < 0 || s == slot) pin->netPages[s] = MakeDAMPageNo(0, 0);
  });
}

int32_t DDM_AllPinQnNetinStsClear(DDMContext* ctx) {
  if (!ctx) return 0;
  return EveryPinRec(ctx, [](char* rec) {
    RecPut<uint32_t>(rec, kPinRecStatus, RecGet<uint32_t>(rec, kPinRecStatus) & ~kPinRecNetinMarks);
  });
}

int32_t DDM_AllPinQnPHNetnoClear(DDMContext* ctx, int32_t value) {
  return ctx ? EveryPinRec(ctx, [&](char* rec) { RecPut<int32_t>(rec, kPinRecPhysNet, value); }) : 0;
}

int32_t DDM_AllPinQnLGNetnoClear(DDMContext* ctx, int32_t value) {
  return ctx ? EveryPinRec(ctx, [&](char* rec) { RecPut<int32_t>(rec, kPinRecLogNet, value); }) : 0;
}

int DDM_UpdateAllSymPinPnt_QnPin(DDMContext* ctx) {
  if (!ctx) return 1;
  ForEachLivePart(ctx, [&](SymPlace* part) { RefreshPart(ctx, part); });
  return 1;
}

int DDM_SymPinNetInfCheck(DDMContext* ctx, const DataPH* partRecordPage) {
  SymPlace* part = SymSeamPartOfRecordPage(ctx, partRecordPage);
  if (!part) return 0;
  int found = 0;
  ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
    ForEachSymPin(page, [&](SymPin* pin) {
      for (int32_t s = 0; s < kSymPinNetSlots; ++s)
        if (!IsPagenoEmpty(pin->netPages[s])) found = 1;
    });
  });
  return found;
}
