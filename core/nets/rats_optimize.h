// Spanning connections of a net's pins and of free points as blocks of
// entries: each entry holds its pin or point, a work word and a group, and
// the edge found k-th is kept in entry k (entries 0 to n - 2 after a run).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/netin_log.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

class RatsPinPoints;

inline constexpr uint32_t kOptiEntryDone = 0x10000;  // work word: done in the current pass

// A pin of a net: its pin reference by page and slot, its part pin.
struct NetinOptiPin {
  int32_t refIndex;      // the pin reference's slot in its page
  DAMPageNo refPage;     // the pin-reference page
  DAMPageNo partPage;    // the placed part
  int32_t pinIndex;      // the part pin's index
};
struct NetinOptiPinEntry {
  NetinOptiPin pin;
  uint32_t workFlags;
  int32_t group;  // 0: none yet
  NetinOptiPin edgeStart, edgeEnd;
};
// A block: the count, then the entries (NetinOptiEntries).
struct NetinOptiPinObj {
  int32_t count;
  int32_t reserved;
};
inline NetinOptiPinEntry* NetinOptiEntries(NetinOptiPinObj* obj) {
  return reinterpret_cast<NetinOptiPinEntry*>(obj + 1);
}

inline constexpr uint32_t kRatsPntNetinMark = 0x80000;  // cleared in every entry before a run
// A point: status, position, the pin-reference index (0 for no pin).
struct RatsPnt {
  int32_t status, x, y, pinIndex;
};
struct RatsPntEntry {
  RatsPnt pnt;
  uint32_t workFlags;
  int32_t group;
  RatsPnt edgeStart, edgeEnd;
};
struct RatsPntObj {
  int32_t count;
  int32_t reserved;
};
inline RatsPntEntry* RatsPntEntries(RatsPntObj* obj) { return reinterpret_cast<RatsPntEntry*>(obj + 1); }
// A zeroed point block with room for n entries (count 0), or null.
RatsPntObj* RatsPntObjCreate(plat::Hwnd owner, int32_t n);
// Appends a point (the block has room); returns its index.
int32_t RatsPntObjAdd(RatsPntObj* obj, int32_t x, int32_t y, int32_t pinIndex);

// A zeroed pin block for n entries (count 0), or null when the heap fails.
QNT_API NetinOptiPinObj* DDM_NetinOptiPinObjCreate(plat::Hwnd owner, DDMContext* ctx, int32_t n);
// Frees the block; 0 for null.
QNT_API int DDM_NetinOptiPinObjDelete(plat::Hwnd owner, DDMContext* ctx, NetinOptiPinObj* obj);
// Refills the block with the live pin references of the net (only those with
// the net-input mark when onlyMarked), in the net's page order; the block
// is sized to the pins and may move. The block (count 0 when the net is
// missing), or null when the heap fails (the block passed in is then freed).
QNT_API NetinOptiPinObj* pDS_Netin_RatsOpti_PinCollect(DDMContext* ctx, int32_t netNo, NetinOptiPinObj* obj,
                                                       int onlyMarked);
// Collects the pins first when given < 1, clears the net-input mark of every
// entry's pin reference and, for two or more entries, makes the spanning
// connection. *status: 0 done, 1 the collection failed (null result), -1
// fewer than two pins. The block, which may have moved. A run over many nets
// hands in the pin points it keeps for all of them (see rats_pin_points.h).
QNT_API NetinOptiPinObj* pDS_Netin_RatsOptimaize(plat::Hwnd owner, DDMContext* ctx, int logFd, NetInParam* param,
                                                 int32_t netNo, int16_t level, int32_t lineNo, int given,
                                                 NetinOptiPinObj* obj, int onlyMarked, int* status,
                                                 RatsPinPoints* points = nullptr);
// Clears the mark 0x80000 of every entry, then the spanning connection of the
// points. *status 0, or -1 for fewer than two points (nothing changed).
QNT_API RatsPntObj* DDM_RatsPntOptimaize(DDMContext* ctx, RatsPntObj* obj, int* status);
// Stores the n - 1 edges of an optimised point block as rats of the net (the
// first rats page, or for the second form any rats page with room), each
// reported and painted; rats shorter than the minimum line length are
// dropped. 1 (also for a net number without net group: nothing is stored).
QNT_API int DDM_RatsPntOptimaize_RatsAdd(plat::Hwnd owner, DDMContext* ctx, int32_t netNo, int16_t level,
                                         int32_t lineNo, RatsPntObj* obj);
QNT_API int DDM_RatsPntOptimaize_RatsAdd2(plat::Hwnd owner, DDMContext* ctx, int32_t netNo, int16_t level,
                                          int32_t lineNo, RatsPntObj* obj);

// The pin reference and the position of an optimisation pin, null / (0, 0)
// when it does not resolve.
struct PinRef;
PinRef* NetinOptiPinRef(DDMContext* ctx, const NetinOptiPin& pin);
