// The editable copy of the inner-layer table that the table editor and
// outside tools work on, and its write-back.
//
// NOTES ON THE DESIGN
//
// (1) A design may hold more than one page of the table; the copy gathers the
//     rows of all of them in list order, skipping head rows, and the
//     write-back spreads them out again: from row 1 of the first page (its
//     head row stays) and from row 0 of every further page.
// (2) Counts come from design files and callers: a page gives at most its
//     count of rows and never more than it holds; the write-back never writes
//     past a page or reads past the copy's block.
// (3) The context owns the copy from open to close; a second open returns it.
#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/inner_table.h"
#include "core/db/pages/table_page_find_internal.h"

namespace {

// Rows the page holds (0..65).
int32_t RowsHeld(const InnerTable* t) {
  uint32_t bytes = PGS_DataBytes(t);
  int64_t rows = bytes > 4 ? (bytes - 4) / sizeof(InnerTableRow) : 0;
  return static_cast<int32_t>(rows < kInnerRows + 1 ? rows : kInnerRows + 1);
}

int32_t CountOf(const InnerTable* t) {
  int32_t held = RowsHeld(t);
  return t->rowCount < 0 ? 0 : (t->rowCount < held ? t->rowCount : held);
}

std::vector<InnerTable*> Pages(DDMContext* ctx) {
  std::vector<InnerTable*> pages;
  int32_t pos = 0;
  while (void* p = PGS_NextTablePage(ctx, kPageCodeInnerTable, &pos)) pages.push_back(static_cast<InnerTable*>(p));
  return pages;
}

// For each position, every later row with a smaller number is swapped in.
void ExchangeSort(InnerTableRow* rows, int32_t n) {
  for (int32_t i = 0; i + 1 < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (rows[j].rowNo < rows[i].rowNo) std::swap(rows[i], rows[j]);
}

}  // namespace

InnerTableCopy* DDM_OpenInnerTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (ctx->copies[kDdmCopyInner]) return static_cast<InnerTableCopy*>(ctx->copies[kDdmCopyInner]);
  std::vector<InnerTable*> pages = Pages(ctx);
  int64_t total = 0;
  for (const InnerTable* t : pages) total += CountOf(t);
  if (total == 0) return nullptr;
  auto* copy = static_cast<InnerTableCopy*>(
      MemAlloc(DDM_GetOwnerWnd(ctx), offsetof(InnerTableCopy, rows) + total * sizeof(InnerTableRow),
               "DDM_OpenInnerTable"));
  if (!copy) return nullptr;
  int32_t n = 0;
  for (const InnerTable* t : pages) {
    int32_t taken = 0, count = CountOf(t), held = RowsHeld(t);
    for (int32_t r = 0; r < held && r <= count && taken < count && n < total; ++r) {
      if (t->rows[r].rowNo == 0) continue;
      copy->rows[n++] = t->rows[r];
      ++taken;
    }
  }
  ExchangeSort(copy->rows, n);
  copy->rowCount = copy->rowCount2 = n;
  ctx->copies[kDdmCopyInner] = copy;
  return copy;
}

int DDM_UpdateInnerTable(DDMContext* ctx, const InnerTableCopy* copy) {
  if (!ctx || !copy) return 1;
  int64_t inBlock = (static_cast<int64_t>(MemSize(copy)) - static_cast<int64_t>(offsetof(InnerTableCopy, rows))) /
                    static_cast<int64_t>(sizeof(InnerTableRow));
  int32_t rows = copy->rowCount < 0 ? 0 : copy->rowCount;
  if (rows > inBlock) rows = static_cast<int32_t>(inBlock);
  int32_t written = 0;
  bool first = true;
  for (InnerTable* t : Pages(ctx)) {
    if (written >= rows) break;
    t->rowCount = 0;
    for (int32_t r = first ? 1 : 0; r < RowsHeld(t) && written < rows; ++r) {
      t->rows[r] = copy->rows[written++];
      ++t->rowCount;
    }
    first = false;
  }
  return 1;
}

int DDM_CloseInnerTable(DDMContext* ctx, InnerTableCopy* copy) {
  if (ctx && ctx->copies[kDdmCopyInner] == copy) ctx->copies[kDdmCopyInner] = nullptr;
  return MemFree(ctx ? DDM_GetOwnerWnd(ctx) : nullptr, copy, "DDM_CloseInnerTable");
}
