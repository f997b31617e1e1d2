// Searches of figure lines and arcs: the next record after the environment's
// figure-line search cursor that passes a set of filters and a hit test at a
// point or in a box. Repeated picks at one place cycle through the records
// there; a collection walk (first flag 1, then 0 until null) gives every hit
// once and ends when it comes back to its first hit. Seven variants differ in
// their level rule, lock rule and mark test; each keeps its own tolerance and
// first-hit mark. The catch routines wrap one search for the commands.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/geometry/geometry_types.h"
#include "core/display/display_context.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;

// Kind filters.
enum : int { kPdlKindBoth = 0, kPdlKindLines = 1, kPdlKindArcs = 2 };
// Highlight modes: no test, skip highlighted records, report them and go on.
enum : int { kPdlHighlightAny = 0, kPdlHighlightSkip = 1, kPdlHighlightReport = 2 };
// Test kinds: point (geometry one point), box (geometry four corners in
// order around the box); any other value tests nothing.
enum : int { kPdlTestPoint = 1, kPdlTestBox = 4 };

// The status bits the searches read besides the selection bits.
inline constexpr uint32_t kFigArcTaperArc = 0x100000u;
inline constexpr uint32_t kFigSignalArcTaper = 0x2000u;
inline constexpr uint32_t kFigArcTaperAtStart = 0x400000u;
inline constexpr uint32_t kFigArcTaperAtEnd = 0x200000u;
inline constexpr uint32_t kFigDrcErrorMark = 0x80000u;

// The arguments every search variant takes. ctx is read by the taper check
// only; sc (the view's mapping) only on a first call, for the tolerance of
// three pixels (without one the tolerance is one design unit). outPage, when
// given, receives the hit's page.
struct PdlSearchArgs {
  DDMContext* ctx;
  const DisplaySC* sc;
  int first;
  int kind;
  int16_t level;  // 0: every level
  int highlight;
  int skipSelected;
  int displayedOnly;
  int test;
  const FmtXY* geometry;
  int taperCheck;
  DataPH** outPage;
};

QNFigRec* PDL_QnLineSearch(const PdlSearchArgs& a);
// Every hit of PDL_QnLineSearch's collection walk (a first call, then calls
// with first 0 until null) in the order those calls give them, found in one
// pass over the records instead of a pass and a part; the cursor and the
// first-hit mark are left as those calls leave them (a.first is taken as 1).
// fn gets each hit and its page; false stops there, as a caller of the
// repeated calls that stops after that hit. For callers that write nothing
// to the design between hits.
using PdlSearchEachFn = std::function<bool(QNFigRec* hit, DataPH* page)>;
void PDL_QnLineSearchEach(const PdlSearchArgs& a, const PdlSearchEachFn& fn);
// Locked levels searched.
QNFigRec* PDL_QnLineSearchAll(const PdlSearchArgs& a);
// Levels of the same layer and data type match too; locked levels searched;
// no mark test.
QNFigRec* PDL_QnLineSearchVoid2(const PdlSearchArgs& a);
// As Void2 with the level read from *level (0 is a level here, not "every
// level"); a hit's page level is written back through it.
QNFigRec* PDL_QnLineSearchVoid(const PdlSearchArgs& a, int16_t* level);
// Locked levels searched, no mark test; a hit's record gets its page level in
// its work word.
QNFigRec* PDL_QnLineSearchOne(const PdlSearchArgs& a);
// Only records of the line number (0: any); no mark test.
QNFigRec* PDL_QnLineSearchLineNo(const PdlSearchArgs& a, int32_t lineNo);
// Skips records with an arc taper at either end instead of the arc-taper arcs.
QNFigRec* PDL_QnLineSearchUnmarked(const PdlSearchArgs& a);

// The view's mapping without a device context, for the tolerance: a pick
// never waits for the view's surface. get() is null without a view.
struct PdlViewMapping {
  DisplaySC sc{};
  bool ok;
  PdlViewMapping();
  const DisplaySC* get() const { return ok ? &sc : nullptr; }
};

// Clears the first-hit marks and tolerances of every variant.
void PdlSearchResetMarks();

// ---- Catches --------------------------------------------------------------------
// Each takes the view's mapping for the tolerance and searches with highlighted
// and selected records skipped, shown levels only, point test.

QNFigRec* PdlCatchLine(DDMContext* ctx, int16_t level, int kind, FmtXY point, int taperCheck, DataPH** outPage);
QNFigRec* PdlCatchLineAll(DDMContext* ctx, int16_t level, int kind, FmtXY point, int taperCheck, DataPH** outPage);
QNFigRec* PdlCatchLineOne(DDMContext* ctx, int16_t level, int kind, FmtXY point, int taperCheck, DataPH** outPage);
// The next record under the point carrying the check's error mark (no taper
// check), or null.
QNFigRec* PdlCatchDrcMark(DDMContext* ctx, int16_t level, int kind, FmtXY point, DataPH** outPage);
// The first hit, in walk order, whose status holds every bit of mask (0: the
// first hit); continues with the first flag 0. Opens nothing.
QNFigRec* PdlSearchMasked(const PdlSearchArgs& a, uint32_t mask);

// Every hit of a box in the order found, as {page serial, index}; entries[count]
// is the empty entry that ended the walk. Freed with MemFree.
struct PdlCatchList {
  int32_t count;
  by_flag::Found entries[1];  // count + 1 of them
};
// Collects what 'next' gives (false ends the walk) into a new list under the
// caption: null when nothing was given or nothing could be allocated; when
// the list cannot grow the walk ends with what it holds.
PdlCatchList* PdlCatchCollect(const char* caption, const std::function<bool(by_flag::Found*)>& next);
// The box of corners (x1, y1), (x2, y2): every line or arc of the kind on the
// level (0: all) whose status holds the mask, highlighted and selected ones
// skipped, shown levels only. Null when none (no block left). When the list
// cannot grow the walk ends with what it holds.
PdlCatchList* PdlCatchToList(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int kind,
                             int16_t level, uint32_t mask, int taperCheck);
// The record of entry i, or null when its page is gone or too short.
QNFigRec* PdlCatchListRecord(const PdlCatchList* list, int32_t i);
