// What the exchange interface's files share: the condition and the put
// context behind the opaque handles, the layout checks of the records, and the
// small text helpers of the records' slots.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/db/store/page_store.h"
#include "core/exchange/dcv.h"

static_assert(sizeof(dcv_i16) == 2 && sizeof(dcv_i32) == 4 && sizeof(dcv_i64) == 8);
static_assert(sizeof(DcvDispGrid) == 92 && offsetof(DcvDispGrid, kind) == 8 && offsetof(DcvDispGrid, name) == 12 &&
              offsetof(DcvDispGrid, sub) == 28);
static_assert(sizeof(DcvInpGrid) == 20 && offsetof(DcvInpGrid, dispGrid) == 16);
static_assert(sizeof(DcvGridGroup) == 44 && offsetof(DcvGridGroup, current) == 20 &&
              offsetof(DcvGridGroup, grids) == 24);
static_assert(sizeof(DcvRule) == 1080 && offsetof(DcvRule, number) == 16 && offsetof(DcvRule, perLevel) == 20 &&
              offsetof(DcvRule, codes) == 24 && offsetof(DcvRule, values) == 568);
static_assert(sizeof(DcvLine) == 136 && offsetof(DcvLine, net1) == 24 && offsetof(DcvLine, net2) == 56 &&
              offsetof(DcvLine, pin) == 88 && offsetof(DcvLine, zero120) == 120 && offsetof(DcvLine, pinNo) == 128 &&
              offsetof(DcvLine, status) == 132);
static_assert(sizeof(DcvArc) == 148 && offsetof(DcvArc, radius) == 8 && offsetof(DcvArc, x1) == 20 &&
              offsetof(DcvArc, net1) == 36 && offsetof(DcvArc, pin) == 100 && offsetof(DcvArc, pinNo) == 140 &&
              offsetof(DcvArc, status) == 144);
static_assert(sizeof(DcvVia) == 124 && offsetof(DcvVia, net1) == 12 && offsetof(DcvVia, net2) == 44 &&
              offsetof(DcvVia, name) == 76 && offsetof(DcvVia, defViaNo) == 108 && offsetof(DcvVia, pinNo) == 120);
static_assert(sizeof(DcvText) == 116 && offsetof(DcvText, angle) == 16 && offsetof(DcvText, mirrorY) == 20 &&
              offsetof(DcvText, mirrorX) == 24 && offsetof(DcvText, height) == 28 && offsetof(DcvText, width) == 32 &&
              offsetof(DcvText, count) == 40 && offsetof(DcvText, text) == 48 && offsetof(DcvText, zero112) == 112);
static_assert(sizeof(DcvPlane) == 120 && offsetof(DcvPlane, word) == 8 && offsetof(DcvPlane, vertices) == 12 &&
              offsetof(DcvPlane, net) == 16 && offsetof(DcvPlane, physNet) == 48 && offsetof(DcvPlane, pin) == 80 &&
              offsetof(DcvPlane, pinNo) == 116);
static_assert(sizeof(DcvPoint) == 12);
static_assert(sizeof(DcvSymbol) == 216 && offsetof(DcvSymbol, mirrorY) == 12 && offsetof(DcvSymbol, mirrorX) == 16 &&
              offsetof(DcvSymbol, x) == 20 && offsetof(DcvSymbol, partName) == 28 &&
              offsetof(DcvSymbol, shapeName) == 100 && offsetof(DcvSymbol, assign) == 172 &&
              offsetof(DcvSymbol, pins) == 204);
static_assert(sizeof(DcvShape) == 128 && offsetof(DcvShape, name) == 4 && offsetof(DcvShape, pins) == 80 &&
              offsetof(DcvShape, word84) == 84 && offsetof(DcvShape, minX) == 88 &&
              offsetof(DcvShape, pinRecords) == 104 && offsetof(DcvShape, lines) == 108 &&
              offsetof(DcvShape, arcs) == 112 && offsetof(DcvShape, planes) == 116 && offsetof(DcvShape, texts) == 120 &&
              offsetof(DcvShape, shapeNo) == 124);

// The enumeration cursor. Pages are held by number, never by address, so a
// walk survives pages that move.
struct DcvCondition {
  int32_t pageCursor;
  int32_t dataPageCursor;
  int32_t recordCursor;
  int32_t componentStart;
  DAMPageNo shape;       // shape index page of the current shape
  DAMPageNo part;        // part page of the current part
  DAMPageNo plane;       // current plane page
  int32_t componentHead;  // record index of the current void head, -1 the outline
  DAMPageNo pinPage;     // pin page of the current shape, for pin names
  uint32_t pageCode;
  int16_t levelFilter;
  int32_t numberFilter;
};

// What the insertion collects between calls.
struct DcvPutCtx {
  int16_t planeLevel;
  int32_t capacity;   // records the buffer in use holds
  int32_t count;      // records collected; a plane: index of the last record written
  int32_t headIndex;  // the current plane component head
  void* planeBuf;     // 40-byte plane records
  void* lineBuf;      // 148-byte slots
  void* viaBuf;       // 124-byte slots
  void* textBuf;      // 116-byte slots
  DAMPageNo shape;    // shape index page of the shape being built
};

// Copies 'src' into a slot of n bytes: at most n - 1 bytes, terminated.
inline void DcvPutText(char* slot, size_t n, const char* src) {
  size_t len = src ? strnlen(src, n - 1) : 0;
  std::memcpy(slot, src, len);
  slot[len] = '\0';
}

// The text of a caller's slot of n bytes, at most 'limit' bytes, with
// trailing spaces cut; 'out' has room for limit + 1 bytes.
inline void DcvTakeName(char* out, const char* slot, size_t n, size_t limit) {
  size_t len = strnlen(slot, n < limit ? n : limit);
  while (len > 0 && slot[len - 1] == ' ') --len;
  std::memcpy(out, slot, len);
  out[len] = '\0';
}

struct DDMContext;

// Plane building shared by board and shape planes.
// Starts a plane in the put context: a buffer for (vertices * 2 + 2)
// records and the head record. False without a context or memory.
bool DcvPlaneStart(DcvPutCtx* put, const DcvPlane* plane, int16_t pinNo);
// Adds a vertex by mode (0 next vertex, 1 first vertex of a new void, 2 last
// vertex). False without a started plane or memory.
bool DcvPlaneVertex(DcvPutCtx* put, int32_t mode, const DcvPoint* point);
// Stores the collected plane as a board plane page (shapeNo 0) or a page of
// the shape whose index page is shapeNo, and frees the buffer. False when no
// page could be made.
bool DcvPlaneStore(DDMContext* ctx, DcvPutCtx* put, DAMPageNo shapeNo);
void DcvFreeBuffer(void** buffer);

// The part-library file of a shape: the folder (a backslash added when it is
// longer than one character and has none at its end), the shape name cut at
// its first space, ".chi". "" for an empty folder or a name that is not a
// plain file name.
std::string DcvChildPath(const char* folder, const char* shapeName);
