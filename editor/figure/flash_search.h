// Flashes (free and part flashes, kind-1344 records of the flash pages) under
// a point or in a box: the hit tests, the cycling search over the flash pages
// through the environment's one flash cursor, the pick lists it builds and
// the edits of such a list, and the drawing of one flash on the view.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DataPH;
struct QNFigRec;

// Test types of the search.
enum : int { kFlashTestAny = 0, kFlashTestPoint = 1, kFlashTestBox = 4 };

// 1 when the point lies on the flash (round codes: within half the outer
// width X of the centre; rectangular: in its w x h rectangle, h 0 or less
// taken as w; other codes: anywhere), else 0. A flash of no width is never
// hit. The first argument is unused.
int PdvFlashSize(int32_t unused, FmtXY point, const QNFigRec* flash);
// 1 when the flash's rectangle (round flashes as their square) is not
// separate from the bounding box of the n points, else 0.
int PdfFlashInBox(int32_t unused, int32_t n, const FmtXY* points, const QNFigRec* flash);

// The next flash of the data kind (free or part flashes) after the cursor
// that is on the level (0: any), shown when visibleOnly, and passes the test
// (point: the exact centre or PdvFlashSize; box: PdfFlashInBox over four
// points; others: any flash). Deleted, selected and highlighted flashes are
// skipped. Restart begins a pick sequence; the sequence ends (null) when it
// comes round to its first hit or, from no position, at the last page.
// *outLevel gets key 1 of each page looked at, *outPage the hit's page.
QNFigRec* PdfFlashSearch(int kind, int restart, int16_t level, int visibleOnly, int exactCentre, int test,
                         const FmtXY* points, DataPH** outPage, int16_t* outLevel);
// Forgets the first hit of the pick sequence (a design load starts afresh).
void PdfSearchResetMarks();

// Entry states.
enum : int32_t { kFlashPickCollected = 0, kFlashPickMoved = 2, kFlashPickDeleted = 3 };

struct FlashPickEntry {
  int32_t kind;    // the data kind of the page
  int16_t serial;  // the page
  int32_t index;   // the record in it
  int32_t state;
};
// Freed with MemFree.
struct FlashPickList {
  int32_t count;
  FlashPickEntry entries[1];  // count of them
};
// Entry i's record, with its page in *page; null when it is gone.
QNFigRec* FlashPickRecord(const FlashPickList* list, int32_t i, DataPH** page);

// Every flash of the kind at the point on any level, in search order; null
// when none, or when the list cannot grow.
FlashPickList* PdfCollectAt(int kind, int32_t unused, int visibleOnly, int exactCentre, FmtXY point);
// Every listed flash centred on (x, y), state 2.
void PdfListMoveTo(FlashPickList* list, int32_t x, int32_t y);
// Every listed flash deleted, state 3.
void PdfListDelete(FlashPickList* list);
// n rounds of copies of the entries at state 0 present at the call, round j
// shifted by j times (to - from), stored as free flashes on the level of the
// entry's page and listed at the end. The grown list (MemFree it). Stops at
// a copy that cannot be stored or listed, keeping what was made.
FlashPickList* PdfListCopy(FlashPickList* list, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t n);
// Sets or clears the selected and highlighted bits of every listed flash.
void PdfListSetSelect(FlashPickList* list, int select, int highlight);
// PdvDrawFlash of every listed flash.
void PdfListDraw(const FlashPickList* list, int mode);
// One flash on the view (records of other kinds are ignored). The level is
// the page's key 1 when a page is given. mode 0: deleted or selected flashes
// in colour 0 (painted out), others in the level colour, merged; other modes:
// highlighted in colour 2, others in the level colour, copied. Shape codes
// outside 0..7 draw the w x h rectangle.
void PdvDrawFlash(const DataPH* page, const QNFigRec* rec, int16_t level, int mode);
