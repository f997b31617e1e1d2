// The steps of the pack that change the design in place, the lists they
// work on, and the pack's test hook.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"

// A list of page numbers inside a page: {capacity, count} words and the
// entries. Slots are bounded by the capacity and by the page's bytes; a
// page-number list is re-located after any call that can move its page.
struct PackList {
  char* data = nullptr;      // the page's data; null: no list
  uint32_t countAt = 0;      // i32 count
  uint32_t entriesAt = 0;    // first entry
  int32_t room = 0;          // entries the list can hold
};

// The root's list 0 (parts), 1 (nets) or 2 (level pages); the shape-library
// root's list 0 (shapes) or 1 (shape information).
PackList PACK_RootList(DDMContext* ctx, int list);
PackList PACK_ShapeLibList(DDMContext* ctx, int list);
// The list inside a part page, net group, level page or shape index page.
PackList PACK_PageList(DataPH* page);

// Appends every page-number list the page carries: the table-page list, the
// roots' lists, the list inside a part page, net group, level page, shape
// index page or code-12/13 root (lists without room come out empty).
void PACK_ListsOf(DataPH* page, std::vector<PackList>* out);

int32_t PACK_Count(const PackList& l);
DAMPageNo PACK_At(const PackList& l, int32_t i);
void PACK_Set(const PackList& l, int32_t i, DAMPageNo no);
// Removes every number that names no page of the store: later numbers move
// down, freed slots get the empty number, the count is set. The new count.
int32_t PACK_Compact(DDMContext* ctx, const PackList& l);
// Orders the list by key(page header), ascending, by exchange: for each
// position, every later entry with a smaller key is swapped in. Equal keys
// therefore keep no stable order; the file's page order depends on this one.
using PackKey = int64_t (*)(const DataPH* page);
void PACK_ExchangeSort(DDMContext* ctx, const PackList& l, PackKey key);

// Steps 3 to 6 of the pack: deleted parts, nets, level pages, unused shapes,
// with progress steps 1 to 4 of 4.
void PACK_Parts(DDMContext* ctx);
void PACK_Nets(DDMContext* ctx);
void PACK_Levels(DDMContext* ctx);
void PACK_Shapes(DDMContext* ctx);

// Tests: called with the temporary design file's path once it is written and
// before the store is cleared; null turns the hook off.
void PACK_TestAfterWrite(void (*hook)(const std::string& nativePath));
