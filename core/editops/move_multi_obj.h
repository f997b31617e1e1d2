// The work object of the multi-part move: the lists of everything a box move
// carries (parts, figure lines and vias, signal points and vias, rats, planes,
// texts), the rectangle they cover, and the split table the minimum-length
// step hands back. Lives in memory only, for the length of one command; the
// lists name records by {page number, index}, so pages may move between calls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct DDMContext;
struct SelectObj;

// Kind-word bits of the figure-line and rats entries.
inline constexpr int32_t kMoveMultiLineStart = 0x1;  // figure line start / rats first end caught
inline constexpr int32_t kMoveMultiLineEnd = 0x2;    // figure line end / rats second end caught
inline constexpr int32_t kMoveMultiArcStart = 0x4;   // figure arc start caught
inline constexpr int32_t kMoveMultiArcEnd = 0x8;     // figure arc end caught
inline constexpr int32_t kMoveMultiShortDeleted = 0x10;  // deleted by the minimum-length step

// Held (moved by the running command) and in-use (being changed now) marks
// of signal records, string segments and tapers.
inline constexpr uint32_t kMoveSigHeld = 0x4;
inline constexpr uint32_t kMoveSigInUse = 0x2;

// Move work word of a part record (SymbolRec::moveWork).
inline constexpr int32_t kMoveMultiWholeTaken = 1;

// Copy of an arc caught at one end only.
#pragma pack(push, 1)
struct ArcSaveRec {
  int16_t kind;
  int32_t radius;
  int32_t cx, cy;
  int32_t sx, sy;
  int32_t ex, ey;
};
#pragma pack(pop)
static_assert(sizeof(ArcSaveRec) == 30);

struct MoveSymMultiObj {
  SelectObj* symList;      // parts: placement page, owner empty
  SelectObj* qnLineList;   // figure lines and arcs with end bits; owner the level page
  SelectObj* qnViaList;    // figure vias; owner the level page
  SelectObj* planeList;    // one entry per plane page; owner the level page
  SelectObj* sigLineList;  // one entry per string point (index, point index); owner the net page
  SelectObj* sigViaList;   // signal vias; owner the net page
  SelectObj* ratsList;     // rats with end bits; owner the net page
  SelectObj* textList;     // texts; owner the level page
  // Copies of arcs caught at one end; such an arc's QNFigRec::work holds its
  // copy's index + 1. Null after a catch that succeeded.
  ArcSaveRec* arcSave;
  int32_t arcSaveCount;
  int32_t rect[4];  // left, top (largest y), right, bottom (smallest y)
};

// One (page, string index) pair of a split-table entry.
struct SplitLinePair {
  DAMPageNo page;
  int32_t index;
};

// One entry of the split table: a caught string and the strings that took
// its place. Unsplit, the only pair is the old string itself.
struct SplitLineRec {
  int32_t netNo;
  DAMPageNo oldPage;
  int32_t oldIndex;
  int32_t count;          // pairs in use
  SplitLinePair* pairs;   // MemFree'd by the owner of the table
  int32_t split;          // 1 when the pairs are new strings
};

// Sets the nine pointers (and the copy count) to null; rect is left as it
// is. The object, or null for null.
QNT_API MoveSymMultiObj* DDM_MoveSymMulti_InitObj(MoveSymMultiObj* obj);
// Frees every list and the arc copies, then initialises the object.
QNT_API void DDM_MoveSymMulti_DeleteObj(DDMContext* ctx, MoveSymMultiObj* obj);
