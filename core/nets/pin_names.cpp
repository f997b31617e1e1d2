/*
 * Turns a pin reference into readable names or a via number, and finds the reference that names a
 * given part pin. The assign name comes from the part's record page and the pin name from the
 * part's pin page, each read by its own helper, so one can fail without the other. Names are read
 * from the first pin page of the part, but the via number from the last one.
 */
#include "core/nets/pin_names.h"

#include <cstdio>
#include <cstring>

#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_records.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Copies a field that may lack its zero into out (bytes + 1 long) and cuts
// its trailing blanks.
void CopyCut(char* out, const char* field, size_t bytes) {
  std::memcpy(out, field, strnlen(field, bytes));
  out[strnlen(field, bytes)] = '\0';
  Moji_spacecut(out);
}

// The part's assign name (uncut; false when the part or its record page does
// not resolve) and its pin name (false when no pin page or no such pin).
bool ReadAssign(DDMContext* ctx, const PinRef& ref, char* assign) {
  SymPlace* part = SymPartOfPageNo(ctx, ref.partPage);
  DataPH* rec = part && !IsPagenoEmpty(part->partRecordPage) ? dAM_GetPage(ctx->dam, part->partRecordPage) : nullptr;
  if (!rec || rec->dataCode != kPageCodeSymbol) return false;
  const SymbolRec* sym = PdpRecords<SymbolRec>(rec);
  // The field may fill all its 18 bytes without a zero, so the length is bounded and the zero is
  // added here.
  std::memcpy(assign, sym->assignName, strnlen(sym->assignName, kAssPinAssignBytes));
  assign[strnlen(sym->assignName, kAssPinAssignBytes)] = '\0';
  return true;
}

bool ReadPin(DDMContext* ctx, const PinRef& ref, char* pin) {
  SymPlace* part = SymPartOfPageNo(ctx, ref.partPage);
  void* pins = part ? DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin) : nullptr;
  const SymPin* p = pins ? SymPinAt(pins, ref.pinIndex) : nullptr;
  if (!p) return false;
  CopyCut(pin, p->pinName, kAssPinPinBytes);
  return true;
}

}  // namespace

PinRef* DDM_GetPinRefRec(DDMContext* ctx, DAMPageNo partPage, int32_t pinIndex) {
  if (!ctx) return nullptr;
  PinRef* found = nullptr;
  ForEachNetPage(ctx, kPageCodePinRef, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* r = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
      if (!r || r->kind != kSigKindPinRef) break;
      if (!(r->status & kSigStsDeleted) && IsEqualPageNo(r->partPage, partPage) && r->pinIndex == pinIndex) {
        // The pointer leads into the page itself, so a change made through it changes the stored
        // reference.
        found = r;
        return true;
      }
    }
    return false;
  });
  return found;
}

int dDM_GetAssPinName(DDMContext* ctx, PinRef ref, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  char assign[kAssPinAssignBytes + 1] = {};
  char pin[kAssPinPinBytes + 1] = {};
  // The test for an empty name looks at the field before its blanks are cut.
  if (!ctx || !ReadAssign(ctx, ref, assign) || assign[0] == '\0') return 0;
  Moji_spacecut(assign);
  if (!ReadPin(ctx, ref, pin)) return 0;
  // The longest result is 18 + 1 + 32 characters and a zero, which is exactly the 52 bytes of
  // kAssPinNameBytes.
  std::snprintf(out, kAssPinNameBytes, "%s-%s", assign, pin);
  return 1;
}

int dDM_GetAssPinNameSplit(DDMContext* ctx, PinRef ref, char* assign, char* pin) {
  if (!ctx || !assign || !pin) return 0;
  assign[0] = pin[0] = '\0';
  // A part record that does not resolve leaves assign empty but does not fail the call; the result
  // depends on the pin name alone.
  if (ReadAssign(ctx, ref, assign)) Moji_spacecut(assign);
  return ReadPin(ctx, ref, pin) ? 1 : 0;
}

int32_t DDM_GetSymPinViaNo(DDMContext* ctx, PinRef ref) {
  const SymPin* pin = SymPinOfLastPage(ctx, ref);
  return pin ? pin->viaNo : 0;
}
