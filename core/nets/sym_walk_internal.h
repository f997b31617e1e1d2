// Walking part pages, their pin pages and pin figure pages, and resolving the
// selection entries that name pins. Pages may come from design files: every
// walk stays inside the page's bytes.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/page_number_list_internal.h"
#include "core/nets/sym_place.h"

struct SelectObj;
struct SelectGrpData;

// The page list of a part page.
inline constexpr PageNumberList kSymPageList{kPageCodeSymPlace, kSymPlaceListOffset, offsetof(SymPlace, capacity),
                                            offsetof(SymPlace, count), kSymPlaceDefaultCapacity};

// The list slots a part page really holds, and entry i of its list.
int32_t SymListRoom(const SymPlace* part);
DAMPageNo SymPageAt(const SymPlace* part, int32_t i);
// Position i of the root's placed-part list when it resolves to a part page.
SymPlace* SymPartAt(DDMContext* ctx, int32_t i);
int32_t SymPartCount(DDMContext* ctx);
// Whether the part counts as present (not reported gone by the element check).
bool SymIsLive(DDMContext* ctx, const SymPlace* part);

// SymPin k of a pin page, walking to the end marker; null beyond it.
SymPin* SymPinAt(void* pinPage, int32_t k);
// Pin figure record i of a pin figure page (below its count), or null.
char* PinRecAt(DDMContext* ctx, void* page, int32_t i);
int32_t PinRecCount(DDMContext* ctx, const void* page);

// Entry (g, c) of a list, or null.
const SelectGrpData* SelEntry(const SelectObj* sel, int32_t g, int32_t c);
// The SymPin an entry names (its page a pin page), or null; *wrongKind is set
// when the page exists but is not a pin page.
SymPin* SelSymPin(DDMContext* ctx, const SelectGrpData* e, bool* wrongKind);
// The pin figure record an entry names, or null (wrong kind included).
char* SelPinRec(DDMContext* ctx, const SelectGrpData* e, void** page);

// Every live part of the design, in list order, walked with a fresh cursor.
template <typename Fn>
void ForEachLivePart(DDMContext* ctx, Fn fn);
// Every SymPin of a pin page, in one pass over the page, ending where
// SymPinAt would first give null.
template <typename Fn>
void ForEachSymPin(void* pinPage, Fn fn) {
  ForEachSigVarRecord(pinPage, [&](int32_t, char* rec) {
    if (RecGet<int16_t>(rec, 0) < kSymPinBytes) return false;
    fn(reinterpret_cast<SymPin*>(rec));
    return true;
  });
}
// The part's pages of one page code, in list order.
template <typename Fn>
void ForEachPartPage(DDMContext* ctx, SymPlace* part, uint32_t pageCode, Fn fn) {
  for (int32_t i = 0; i < part->count && i < SymListRoom(part); ++i) {
    DAMPageNo no = SymPageAt(part, i);
    if (IsPagenoEmpty(no)) continue;
    void* page = DAM_GetPage(ctx->dam, no);
    if (page && DAM_GetPageCode(page) == pageCode) fn(page);
  }
}

#include "core/nets/sym_walk_impl.h"
