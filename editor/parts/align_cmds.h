// Aligned placement: parts are marked as alignment targets by box (and the
// mark taken off the same way), then placed in rows into boxes the user
// draws, smallest first, one pitch apart. The handlers are declared in
// parts_commands.h; here is the list the placement works through.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/page_store.h"
#include "editor/shell/func_table.h"

// Alignment-target bit of the part status word.
inline constexpr uint32_t kPdpAlignTarget = 0x08000000u;

// One part to place, by its part page.
struct AlignTargetEntry {
  int32_t placed;  // 0 or 1
  int32_t serial;  // order of listing, from 0
  DAMPageNo page;
  int32_t index;   // of the record in the page (always 0: one part a page)
};

// The parts not deleted, not locked and carrying the target bit, in page
// order, sorted by extent height, then width; equal sizes keep page order.
std::vector<AlignTargetEntry> AlignTargetList_Build();

// The one body of the target set (function number 341) and release rows.
int CMD_AlignTargetMark(const FuncTblRec* row, int flag, DinRequest* req);
