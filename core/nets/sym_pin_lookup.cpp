// Finding part pins by part and pin name. Each lookup hands back a new
// selection list: parts by their page, pins by their pin page (or pin figure
// page) and record index, with the part as the owner.
#include <cstring>

#include "core/db/store/record_bytes.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

// How many bytes of assign names the pin lookups compare.
constexpr size_t kAssignCompareBytes = 17;
// The name field runs up to the physical net word, so its width follows from the two offsets.
constexpr size_t kPinRecNameBytes = kPinRecPhysNet - kPinRecName;

// Appends one entry to group 0; a null list starts a new one. On failure the list passed in is
// already freed, so callers must replace their pointer with the result and not touch the old one.
SelectObj* Add(DDMContext* ctx, SelectObj* list, DAMPageNo page, int32_t index, DAMPageNo owner, int32_t ownerIndex) {
  SelectObj* grown = DDM_SelectObj_AddData(ctx, list, 0, static_cast<int32_t>(page), index, 0, 0, 0,
                                           static_cast<int32_t>(owner), ownerIndex, 0, 0, 0);
  if (!grown && list) DDM_SelectObjFree(ctx, list);  // no half list is handed out
  return grown;
}

// The part's pins of that name (the first only unless 'all'), in pin-page
// and record order, as a new list; an empty list when none matches.
SelectObj* CollectPins(DDMContext* ctx, SymPlace* part, const char* pinName, DAMPageNo owner, int32_t ownerIndex,
                       bool all) {
  SelectObj* list = DDM_SelectObjCreate(ctx);
  if (!list) return nullptr;
  bool done = false;
  ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* pinPage) {
    DAMPageNo no = DAM_GetPageNo(ctx->dam, pinPage);
    // The callback cannot stop the page walk, so 'done' lives outside it and turns the visits to
    // the remaining pages into no-ops.
    for (int32_t k = 0; !done; ++k) {
      SymPin* pin = SymPinAt(pinPage, k);
      if (!pin) break;
      if (!NetNamesEqual(pin->pinName, sizeof pin->pinName, pinName, std::strlen(pinName), false,
                         sizeof pin->pinName))
        continue;
      list = Add(ctx, list, no, k, owner, ownerIndex);
      // A failed add must also end the search: with list null, the next match would start a fresh
      // list that lacks the earlier pins.
      done = !list || !all;
    }
  });
  return list;
}

// The page code is checked before the cast, so an entry owned by some other kind of page gives
// null and is not read as a part.
SymPlace* PartOfOwner(DDMContext* ctx, const SelectGrpData* e) {
  if (!e) return nullptr;
  void* page = DAM_GetPage(ctx->dam, e->ownerPageNo);
  return page && DAM_GetPageCode(page) == kPageCodeSymPlace ? static_cast<SymPlace*>(page) : nullptr;
}

// The part list only carries the part's page number to the pin search and is freed here on both
// paths; the caller owns just the pin list.
SelectObj* AssignPins(DDMContext* ctx, const char* assign, const char* pinName, bool all) {
  SelectObj* parts = DDM_GetSymSelFromAssign(ctx, assign);
  if (!parts) return nullptr;
  SelectObj* pins = all ? DDM_GetSymPinSelAll(ctx, parts, pinName) : DDM_GetSymPinSel(ctx, parts, pinName);
  DDM_SelectObjFree(ctx, parts);
  return pins;
}

// Here the part is the page of entry 0 itself, not its owner as in PartOfOwner, and that page
// becomes the owner of the pins found.
SelectObj* PartPins(DDMContext* ctx, SelectObj* partList, const char* pinName, bool all) {
  const SelectGrpData* e = SelEntry(partList, 0, 0);
  if (!e || !pinName) return nullptr;
  void* page = DAM_GetPage(ctx->dam, e->pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeSymPlace) return nullptr;
  return CollectPins(ctx, static_cast<SymPlace*>(page), pinName, e->pageNo, 0, all);
}

}  // namespace

// Walks the part list in order and stops at the first live part that agrees, so of two parts with
// the same name the earlier one wins. The single entry has an empty owner, since the part is named
// by the entry's own page.
SelectObj* DDM_GetSymSelFromAssign(DDMContext* ctx, const char* assign) {
  if (!ctx || !assign) return nullptr;
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part || !SymIsLive(ctx, part)) continue;
    if (!NetNamesEqual(part->assignName, sizeof part->assignName, assign, std::strlen(assign), true,
                       kAssignCompareBytes))
      continue;
    return Add(ctx, nullptr, DAM_GetPageNo(ctx->dam, part), 0, MakeDAMPageNo(0, 0), 0);
  }
  return nullptr;
}

SelectObj* DDM_GetSymPinSel(DDMContext* ctx, SelectObj* partList, const char* pinName) {
  return ctx ? PartPins(ctx, partList, pinName, false) : nullptr;
}

SelectObj* DDM_GetSymPinSelAll(DDMContext* ctx, SelectObj* partList, const char* pinName) {
  return ctx ? PartPins(ctx, partList, pinName, true) : nullptr;
}

// Neither the page code nor liveness is tested here; the caller must pass a live part page.
SelectObj* DDM_GetSymPinSelOfPart(DDMContext* ctx, SymPlace* part, const char* pinName, bool all) {
  if (!ctx || !part || !pinName) return nullptr;
  return CollectPins(ctx, part, pinName, DAM_GetPageNo(ctx->dam, part), 0, all);
}

SelectObj* DDM_GetSymPinDataFromPinName2(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c,
                                         const char* pinName) {
  if (!ctx || !pinName) return nullptr;
  // Two entries play different roles: (g, c) tells which part to search, while entry (0, 0)
  // supplies the owner words of the result. With g = 0 and c = 2, the pins come from the part
  // owning entry 2, but the result carries the page and index of entry 0.
  SymPlace* part = PartOfOwner(ctx, SelEntry(sel, g, c));
  const SelectGrpData* first = SelEntry(sel, 0, 0);
  if (!part || !first) return nullptr;
  return CollectPins(ctx, part, pinName, first->pageNo, first->index, false);
}

SelectObj* DDM_GetSymPinDataFromAssignPin(DDMContext* ctx, const char* assign, const char* pinName) {
  return ctx && pinName ? AssignPins(ctx, assign, pinName, false) : nullptr;
}

SelectObj* DDM_GetSymPinDataFromAssignPin3(DDMContext* ctx, const char* assign, const char* pinName) {
  return ctx && pinName ? AssignPins(ctx, assign, pinName, true) : nullptr;
}

SelectObj* DDM_GetPinQnDataFromPinName(DDMContext* ctx, SelectObj* sel, const char* pinName, int16_t c) {
  const SelectGrpData* e = SelEntry(sel, 0, c);
  // A null entry also ends as a null part, so e can be read without a further test in the walk
  // below.
  SymPlace* part = ctx && pinName ? PartOfOwner(ctx, e) : nullptr;
  if (!part) return nullptr;
  SelectObj* list = DDM_SelectObjCreate(ctx);
  ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
    DAMPageNo no = DAM_GetPageNo(ctx->dam, page);
    // Every match is collected, so the list itself is the only stop: once creation or an add has
    // failed it is null, and the remaining records and pages are skipped.
    for (int32_t i = 0; list; ++i) {
      char* rec = PinRecAt(ctx, page, i);
      if (!rec) break;
      if (NetNamesEqual(rec + kPinRecName, kPinRecNameBytes, pinName, std::strlen(pinName), false, kPinRecNameBytes))
        list = Add(ctx, list, no, i, e->ownerPageNo, e->words[0]);
    }
  });
  return list;
}

// The part comes from the owner of entry c in sel; the assign name has no influence on the result.
SelectObj* DDM_GetPinQnDataFromAssignPin(DDMContext* ctx, const char*, const char* pinName, SelectObj* sel,
                                         int16_t c) {
  return DDM_GetPinQnDataFromPinName(ctx, sel, pinName, c);
}
