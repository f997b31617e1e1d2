// Texts in a pick list: an entry names the text's page (its header gives the
// level in key 1) and the text record. The list is the parts' pick list
// (elem_pick_list.h); a text entry keeps its record in the second word.
#pragma once
#include <cstdint>

#include "core/db/figures/text_record.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/elem_pick_list.h"

inline DataPH* PdtEntryPage(const ElemPickEntry& e) { return e.part; }
inline TextRec* PdtEntryRecord(const ElemPickEntry& e) { return reinterpret_cast<TextRec*>(e.pins); }
inline int16_t PdtEntryLevel(const ElemPickEntry& e) {
  return e.part ? static_cast<int16_t>(dam_Get_key_of_DataPH(e.part, 1)) : int16_t{0};
}

// Bytes of a list block of n entries (one entry's room at least).
inline size_t PdtListBytes(int32_t n) {
  return sizeof(ElemPickList) + size_t(n > 1 ? n - 1 : 0) * sizeof(ElemPickEntry);
}

// Grows the list (a new one of count 0 when null) by one zeroed entry naming
// the page and record, and counts it. The grown list, or null when the heap
// fails (the old list is then freed).
ElemPickList* PdtListAppend(ElemPickList* list, DataPH* page, TextRec* rec, const char* caption);
