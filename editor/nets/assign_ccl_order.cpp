// The renumbering's geometry and order: grid, cells, sweep comparison, comb
// sort and prefixes.
//
// NOTES ON THE DESIGN
// (1) Cell sizes reach the int32 range, so the grid and the cell arithmetic
//     run in 64 bits; a board box always fits.
// (2) The comb sort is kept (not std::sort) because parts with equal keys
//     keep the order the sort leaves them in, and that order is what users
//     get numbered.
#include "editor/nets/assign_ccl_order.h"

#include <cstring>
#include <utility>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool RowsFirst(int d) { return d >= 1 && d <= 4; }
bool FromLeft(int d) { return d == 1 || d == 3 || d == 5 || d == 6; }
bool FromTop(int d) { return d == 1 || d == 2 || d == 5 || d == 7; }

// Within one cell: the vertical key (higher maximum y first from the top,
// smaller minimum y first from the bottom) and the horizontal key (smaller
// minimum x first from the left, larger maximum x first from the right),
// each as a value that sorts ascending.
int64_t VerticalKey(const CclBox& b, int d) { return FromTop(d) ? -int64_t(b.maxY) : int64_t(b.minY); }
int64_t HorizontalKey(const CclBox& b, int d) { return FromLeft(d) ? int64_t(b.minX) : -int64_t(b.maxX); }

}  // namespace

CclGrid CclGridMake(const CclBox& board, int64_t w, int64_t h, int direction) {
  CclGrid g{};
  g.cellW = w < 1 ? 1 : w;
  g.cellH = h < 1 ? 1 : h;
  const int64_t spanX = int64_t(board.maxX) - board.minX, spanY = int64_t(board.maxY) - board.minY;
  g.columns = spanX / g.cellW + (spanX % g.cellW ? 1 : 0);
  g.rows = spanY / g.cellH + (spanY % g.cellH ? 1 : 0);
  if (FromLeft(direction)) {
    g.left = board.minX;
    g.right = g.left + g.cellW * g.columns;
  } else {
    g.right = board.maxX;
    g.left = g.right - g.cellW * g.columns;
  }
  if (FromTop(direction)) {
    g.top = board.maxY;
    g.bottom = g.top - g.cellH * g.rows;
  } else {
    g.bottom = board.minY;
    g.top = g.bottom + g.cellH * g.rows;
  }
  return g;
}

void CclCellOf(const CclGrid& g, const CclBox& p, int d, int64_t* column, int64_t* row) {
  if (FromLeft(d))
    *column = p.minX > g.left ? (p.minX - g.left) / g.cellW : 0;
  else
    *column = p.maxX < g.right ? (g.right - p.maxX) / g.cellW : 0;
  if (FromTop(d))
    *row = p.maxY < g.top ? (g.top - p.maxY) / g.cellH : 0;
  else
    *row = p.minY > g.bottom ? (p.minY - g.bottom) / g.cellH : 0;
}

bool CclAfter(const CclItem& a, const CclItem& b, int d) {
  const bool rows = RowsFirst(d);
  const int64_t ka[4] = {rows ? a.row : a.column, rows ? a.column : a.row,
                         rows ? VerticalKey(a.pins, d) : HorizontalKey(a.pins, d),
                         rows ? HorizontalKey(a.pins, d) : VerticalKey(a.pins, d)};
  const int64_t kb[4] = {rows ? b.row : b.column, rows ? b.column : b.row,
                         rows ? VerticalKey(b.pins, d) : HorizontalKey(b.pins, d),
                         rows ? HorizontalKey(b.pins, d) : VerticalKey(b.pins, d)};
  for (int i = 0; i < 4; ++i)
    if (ka[i] != kb[i]) return ka[i] > kb[i];
  return false;
}

void CclCombSort(CclItem* items, size_t count, int direction) {
  if (!items || count < 2) return;
  size_t gap = count;
  for (;;) {
    gap = size_t(double(gap) / 1.3);
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    bool swapped = false;
    for (size_t i = 0; i + gap < count; ++i)
      if (CclAfter(items[i], items[i + gap], direction)) {
        std::swap(items[i], items[i + gap]);
        swapped = true;
      }
    if (gap == 1 && !swapped) return;
  }
}

std::string CclPrefixOf(const char* assign) {
  std::string out;
  for (const char* c = assign; c && *c && *c != ' ' && !IsDigit(*c); ++c) out += *c;
  return out;
}

int CclPrefixIndex(const char* assign, const CclPrefixEntry* table, int count) {
  if (!assign || !assign[0] || !table) return -1;
  char text[17];
  std::memset(text, ' ', 16);
  text[16] = '\0';
  const size_t n = strnlen(assign, 16);
  std::memcpy(text, assign, n);
  size_t cut = 0;
  while (cut < 16 && text[cut] != ' ' && !IsDigit(text[cut])) ++cut;
  text[cut] = '\0';
  for (int i = 0; i < count; ++i)
    if (table[i].selected && std::strncmp(text, table[i].prefix, kCclPrefixBytes) == 0) return i;
  return -1;
}
