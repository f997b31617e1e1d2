// Accessors of the page header fields that the kinds maintain: count, max,
// status, area and keys, each taking the page's data pointer.
#include <cstring>

#include "core/db/store/page_store.h"

namespace {
// Reads and writes page header fields in place. Each accessor steps from the data pointer to the
// header and ignores its DAMHandle, so the pointer alone decides which page is touched. The count,
// max and status setters return the value now stored, not the earlier one.
DataPH* H(const void* data) { return DAM_GetPageHeader(data); }
}  // namespace

int32_t DAM_GetCount(DAMHandle*, const void* data) { return H(data)->cnt; }
int32_t DAM_SetCount(DAMHandle*, void* data, int32_t v) { return H(data)->cnt = v; }
int32_t DAM_AddCount(DAMHandle*, void* data, int32_t v) { return H(data)->cnt += v; }
int32_t DAM_GetMax(DAMHandle*, const void* data) { return H(data)->max; }
int32_t DAM_SetMax(DAMHandle*, void* data, int32_t v) { return H(data)->max = v; }
int32_t DAM_AddMax(DAMHandle*, void* data, int32_t v) { return H(data)->max += v; }
uint32_t DAM_GetStatus(DAMHandle*, const void* data) { return H(data)->status; }
uint32_t DAM_SetStatus(DAMHandle*, void* data, uint32_t v) { return H(data)->status = v; }

// An op other than the three leaves the status alone, so the call is then a plain read. With
// status 6 and v 3, '&' gives 2, '^' 5 and '|' 7.
uint32_t DAM_OpStatus(DAMHandle*, void* data, char op, uint32_t v) {
  uint32_t& s = H(data)->status;
  switch (op) {
    case '&': s &= v; break;
    case '^': s ^= v; break;
    case '|': s |= v; break;
    default: break;
  }
  return s;
}

int DAM_GetArea(DAMHandle*, const void* data, int32_t rect[4]) {
  std::memcpy(rect, H(data)->area, sizeof H(data)->area);
  return 1;
}

// rect receives the new area, not the previous one.
int DAM_SetArea(DAMHandle*, void* data, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy, int32_t rect[4]) {
  int32_t* a = H(data)->area;
  a[0] = minx;
  a[1] = miny;
  a[2] = maxx;
  a[3] = maxy;
  if (rect) std::memcpy(rect, a, 4 * sizeof(int32_t));
  return 1;
}

// Keys are numbered from 1. An n outside 1 to 4 gives 0, which looks the same as a stored 0.
int32_t DAM_GetKey(DAMHandle*, const void* data, int n) {
  return (n >= 1 && n <= 4) ? H(data)->key[n - 1].value : 0;
}
