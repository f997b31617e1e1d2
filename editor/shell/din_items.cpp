// The contents of input requests: the point items the view enters and the
// value records the keyboard boxes fill.
//
// Point items go through the request lock (the view adds them on the UI
// thread while the command thread may read its other requests). The value
// records take no lock: the command thread reads its own request, the view
// writes it only while the command thread waits.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/base/heap/heap.h"
#include "editor/shell/din_internal.h"
#include "platform/sjis.h"

namespace {

// The layer's one critical section, for the span of one call.
struct StackLock {
  StackLock() { DIN_LockStack(); }
  ~StackLock() { DIN_UnlockStack(); }
};

// Item n (from 1) of a request that holds at least n items, else null.
const DinPointItem* ItemAt(const DinRequest* req, int n) {
  if (!req || !req->items || n < 1 || n > req->itemCount || n > DIN_MaxItems(req->type)) return nullptr;
  return static_cast<const DinPointItem*>(req->items) + (n - 1);
}

template <typename Pick>
void ReadItem(const DinRequest* req, int n, int* x, int* y, Pick pick) {
  StackLock lock;
  const DinPointItem* item = ItemAt(req, n);
  if (!item) {
    *x = *y = 0;
    return;
  }
  pick(*item, x, y);
}

}  // namespace

int DIN_AddItem(DinRequest* req, int x, int y, int snap_x, int snap_y, int press_x, int press_y, int lock_x,
                int lock_y, int snap_code) {
  StackLock lock;
  if (!req || !req->items || req->itemCount >= DIN_MaxItems(req->type)) return 0;
  auto* item = static_cast<DinPointItem*>(req->items) + req->itemCount;
  *item = DinPointItem{x, y, snap_x, snap_y, press_x, press_y, lock_x, lock_y, snap_code};
  return ++req->itemCount;
}

void DIN_GetItemPoint(const DinRequest* req, int n, int* x, int* y) {
  ReadItem(req, n, x, y, [](const DinPointItem& i, int* px, int* py) { *px = i.x, *py = i.y; });
}
void DIN_GetItemSnapPoint(const DinRequest* req, int n, int* x, int* y) {
  ReadItem(req, n, x, y, [](const DinPointItem& i, int* px, int* py) { *px = i.snapX, *py = i.snapY; });
}
void DIN_GetItemRawPoint(const DinRequest* req, int n, int* x, int* y) {
  ReadItem(req, n, x, y, [](const DinPointItem& i, int* px, int* py) { *px = i.pressX, *py = i.pressY; });
}
void DIN_GetItemLockPoint(const DinRequest* req, int n, int* x, int* y) {
  ReadItem(req, n, x, y, [](const DinPointItem& i, int* px, int* py) { *px = i.lockX, *py = i.lockY; });
}

int DIN_GetItemSnapKind(const DinRequest* req, int n) {
  StackLock lock;
  if (!req) return 4;
  const DinPointItem* item = ItemAt(req, n);
  return item ? item->snapCode : 4;
}

int DIN_DropLastItem(DinRequest* req) {
  StackLock lock;
  if (!req) return 0;
  if (req->itemCount > 0) {
    --req->itemCount;
    std::memset(static_cast<DinPointItem*>(req->items) + req->itemCount, 0, sizeof(DinPointItem));
  }
  return req->itemCount;
}

// ---- Value records -------------------------------------------------------------

IntegerIORec* IntegerIO(int value, int minimum, int maximum, int show_initial) {
  auto* rec = static_cast<IntegerIORec*>(MemAlloc(nullptr, sizeof(IntegerIORec), "IntegerIO"));
  if (rec) *rec = IntegerIORec{minimum, maximum, show_initial, value};
  return rec;
}

FloatIORec* FloatIO(double value, double minimum, double maximum, int show_initial) {
  auto* rec = static_cast<FloatIORec*>(MemAlloc(nullptr, sizeof(FloatIORec), "FloatIO"));
  if (rec) *rec = FloatIORec{minimum, maximum, show_initial, value};
  return rec;
}

StringIORec* StringIO(const char* text, int max_length, int check_mode, int show_initial) {
  if (max_length < 0) max_length = 0;
  auto* rec = static_cast<StringIORec*>(
      MemAlloc(nullptr, sizeof(StringIORec) + static_cast<size_t>(max_length) + 1, "StringIO"));
  if (!rec) return nullptr;
  *rec = StringIORec{max_length, check_mode, show_initial};
  // A longer text is cut at the limit, never inside a double-byte character.
  size_t n = 0, limit = static_cast<size_t>(max_length);
  while (text && text[n]) {
    size_t w = plat::SjisIsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
    if (n + w > limit) break;
    n += w;
  }
  if (n) std::memcpy(StringIOText(rec), text, n);
  return rec;
}

ZahyouIORec* ZahyouIO(int x, int y, int minimum, int maximum, int show_initial) {
  auto* rec = static_cast<ZahyouIORec*>(MemAlloc(nullptr, sizeof(ZahyouIORec), "ZahyouIO"));
  if (rec) *rec = ZahyouIORec{minimum, maximum, show_initial, x, y};
  return rec;
}

int DIN_GetIntegerAnswer(const DinRequest* req) {
  if (!req || !req->items || req->type != DIN_REQ_INTEGER) return 0;
  return static_cast<const IntegerIORec*>(req->items)->value;
}

double DIN_GetFloatAnswer(const DinRequest* req) {
  if (!req || !req->items || req->type != DIN_REQ_REAL) return 0.0;
  return static_cast<const FloatIORec*>(req->items)->value;
}

const char* DIN_GetStringAnswer(const DinRequest* req) {
  if (!req || !req->items || req->type != DIN_REQ_STRING) return "";
  return StringIOText(static_cast<const StringIORec*>(req->items));
}

void DIN_GetZahyouAnswer(const DinRequest* req, int* x, int* y) {
  *x = *y = 0;
  if (!req || !req->items || req->type != DIN_REQ_ZAHYOU) return;
  const auto* rec = static_cast<const ZahyouIORec*>(req->items);
  *x = rec->x;
  *y = rec->y;
}
