// Reconciling a design just read from a file with the pages really loaded.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/files/design_reader.h"
#include "core/db/files/pack_internal.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store_internal.h"

// What a load into an empty store notes of each page while it is at hand:
// the page and its key links, and the page-number lists it carries.
struct TpwLoadNotes {
  DamLoadedPages pages;
  std::vector<PackList> lists;
  void Clear() {
    pages.Clear();
    lists.clear();
  }
};
void TPW_NoteLoaded(TpwLoadNotes* notes, DataPH* page);

// Claims every page number the design's lists name, drops list entries that
// name no loaded page or repeat one, and repairs the key chains. 'notes'
// cover every page of the store (it was empty before the load). The number
// of entries dropped. The notes are used up.
int32_t TPW_ReconcileLoaded(DDMContext* ctx, TpwLoadNotes* notes);
// The same for pages read into a design that had pages before: list entries
// naming no page of the store go, and the key chains of the whole store are
// repaired.
int32_t TPW_ReconcileAdded(DDMContext* ctx, TpwLoadNotes* notes);
// One box with the load's caption when a design file's entries were dropped
// (a template names pages it does not carry: those go silently).
void TPW_ReportReconciled(const TpwReadOptions& o, int32_t dropped);
