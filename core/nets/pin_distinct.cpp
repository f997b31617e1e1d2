/*
 * Maps pin figure records to distinct pin indexes and back, and uses that link to carry a pin name
 * from a figure record to its part pin.
 */
#include "core/nets/pin_distinct.h"

#include <cstring>

#include "core/db/parts/part_records.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

int32_t DDM_GetSymPinIdx_QnPin(DDMContext* ctx, void* pinFigurePage, int32_t index, void*) {
  return PinRecDistinctIndex(ctx, pinFigurePage, index);
}

char* DDM_GetUniquePinRec(DDMContext* ctx, void*, int32_t n, void* pinFigurePage, int32_t* index) {
  const int32_t i = PinRecOfDistinct(ctx, pinFigurePage, n);
  // On failure *index is left untouched.
  if (i < 0) return nullptr;
  if (index) *index = i;
  return PinRecAt(ctx, pinFigurePage, i);
}

int DDM_SetSymPinPinName_FromQnPin(DDMContext* ctx, PinPair pair) {
  if (!ctx || !pair.page || !pair.record) return 0;
  char* data = static_cast<char*>(DAM_GetPageData(pair.page));
  // The record's number comes from its byte distance to the page data, so the pointer must lie at
  // a whole multiple of the record size.
  const int64_t offset = pair.record - data;
  if (offset < 0 || offset % kPinRecBytes != 0) return 0;
  void* pins = DDM_GetSymPinPage_QnPinPage(ctx, data);
  SymPin* pin = DDM_GetSymPinAdr_QnPin(ctx, data, int32_t(offset / kPinRecBytes), pins);
  if (!pin) return 0;
  // Clearing the whole field first keeps the tail of a longer old name from surviving a shorter
  // new one.
  std::memset(pin->pinName, 0, sizeof pin->pinName);
  std::memcpy(pin->pinName, pair.record + kPinRecName, strnlen(pair.record + kPinRecName, size_t(kPinNameBytes)));
  return 1;
}
