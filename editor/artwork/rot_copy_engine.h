// The rotated copies of the fan and mirror copies: the marks that tie the
// design's elements to a running copy command, the rotation of one point, the
// rotated copies of each element kind, the pass over every selected element
// and the undo of the copies it made.
//
// Two marks live in the low byte of every element's status word: the
// selection mark (the copy's sources) and the new-copy mark (what the last
// pass made). Every copy takes a new element number and is registered with
// the member client; an undo reports the copies' own numbers deleted.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/editops/edit_batch.h"
#include "editor/edit/sel_mark.h"
#include "platform/msgbox.h"

struct DDMContext;

// The same marks as the generic selection's, so its selectors serve here.
inline constexpr uint32_t kCopySelMark = kSelMark;
inline constexpr uint32_t kCopyNewMark = kSelNewMark;

// (x, y) rotated about (cx, cy) by degrees, counter-clockwise for positive.
FmtXY RotCopyPoint(int32_t x, int32_t y, int32_t cx, int32_t cy, double degrees);

// Where a copy puts each point of its source: a turn or a mirror.
using CopyPointMap = std::function<FmtXY(FmtXY)>;
// A copy's status: its source's without the marks and the in-use and held
// bits, with the new-copy mark.
uint32_t CopyStatus(uint32_t status);
// One copy of a source through the map, with a new element number and
// registered; 0 (nothing stored) when a point or the via's pad, the arc's box
// or the plane's area would leave the work area, or nothing could be stored.
// 'reversed' (a mirror) swaps an arc's ends so that it keeps its kind, and
// makes a plane's arcs run the other way with their centres held inside too.
int CopyViaMapped(DDMContext* ctx, const QNFigRec& via, const CopyPointMap& map);
QNFigRec* CopyLineMapped(int16_t level, const QNFigRec& line, const CopyPointMap& map, bool reversed);
int CopyPlaneMapped(int16_t serial, const CopyPointMap& map, bool reversed);

// The copies k = 1..count of one source, copy k rotated about (cx, cy) by
// step * k / 1000 degrees (step in thousandths of a degree), each with the
// new-copy mark and without the selection mark. 1 when all were made; 0 when
// a copy would leave the work area or could not be stored (copies made
// before stay, carrying the new-copy mark, for the caller's undo).
int RotCopyVia(DDMContext* ctx, const QNFigRec& via, int32_t cx, int32_t cy, int32_t step, int32_t count);
// Lines and arcs; with tapers the source's figure tapers follow each copy.
int RotCopyLine(DDMContext* ctx, int16_t level, const QNFigRec& line, int32_t cx, int32_t cy, int32_t step,
                int32_t count, int tapers);
int RotCopyText(int16_t level, const TextRec& text, int32_t cx, int32_t cy, int32_t step, int32_t count);
// The plane of page serial 'serial'; a page that cannot be appended fails.
int RotCopyPlane(int16_t serial, int32_t cx, int32_t cy, int32_t step, int32_t count);
// The part of page serial 'serial' with its pins (new element numbers, no
// nets); a part page that cannot be had fails.
int RotCopyPart(DDMContext* ctx, int16_t serial, int32_t cx, int32_t cy, int32_t step, int32_t count);

// The copy operation of each kind; an empty one leaves the kind out. Each
// answers 1 when its copies were made, 0 when one failed.
struct CopyKindOps {
  std::function<int(const QNFigRec& via)> via;
  std::function<int(int16_t level, const QNFigRec& line)> line;
  std::function<int(int16_t level, const TextRec& text)> text;
  std::function<int(int16_t serial)> plane;
  std::function<int(int16_t serial)> part;
};
// Every live element holding the selection mark handed to its kind's
// operation, kinds in the order vias, lines, texts, planes, parts. 0, or -1
// at the first failure. Elements stored during the walk are not visited.
int CopyMarkedAll(const CopyKindOps& ops);

// Every element of the enabled kinds holding the selection mark copied by
// the kind's operation: first the sources are released (mark mode 1), at
// the end the copies (mode 3). 0, or -1 at the first failed copy (the
// caller takes the pass back, CopyRecordTakeBack). Copies are never copied
// again.
int RotCopyAll(DDMContext* ctx, plat::Hwnd view, int viaOn, int lineOn, int textOn, int planeOn, int partOn,
               int32_t cx, int32_t cy, int32_t step, int32_t count);

// In-use and held bits of every marked element, each change reported, and
// the elements repainted: 1 releases the selection, 2 holds it, 3 releases
// the new copies, 4 puts them in use. Other modes do nothing.
void CopyMarkSetAll(DDMContext* ctx, plat::Hwnd view, int mode);
// 1 clears the selection mark and the work words everywhere, 2 the
// new-copy mark.
void CopyMarkClearAll(int type);
// The selection mark on every element of the switched-on kinds inside the
// polygon of *list (closed on the list; the pointer may change), counted into
// counts (zeroed first with reset); the Any form takes locked levels, vias
// and parts too. 1 when any count is non-zero afterwards.
int CopyPolySelect(DDMContext* ctx, RubberList** list, int reset, int viaOn, int lineOn, int textOn, int planeOn,
                   int partOn, SelKindCounts& counts);
int CopyPolySelectAny(DDMContext* ctx, RubberList** list, int reset, int viaOn, int lineOn, int textOn,
                      int planeOn, int partOn, SelKindCounts& counts);
// The polygon list with the point as a plain line-to in place of the cursor
// step, which is not put back (a fixed figure, drawn without the cursor);
// on a list already fixed the line-to is added. Null, the list left as it
// was, when it cannot grow; a null list starts a fixed one at the point.
RubberList* CopyPolyPointAppend(RubberList* list, int32_t x, int32_t y);
// Releases the selection, clears it and zeroes the counts.
void CopySelReset(DDMContext* ctx, plat::Hwnd view, SelKindCounts& counts);
// A copy pass's way back recorded in the batch: its take back deletes every
// element then holding the new-copy mark (the pass's copies), each reported.
void CopyRecordTakeBack(EditBatch& batch, plat::Hwnd view);
