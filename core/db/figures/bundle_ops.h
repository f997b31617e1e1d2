// Bundles of figure lines: the lines picked as one bundle, the vias at their
// ends, the unpicked lines that join them (stretched by a move), and the
// route of every picked chain (straightened by a corner delete). They talk to
// the commands through status bits of the figure records and through two heap
// objects the commands own (MemFree them); they draw and report nothing.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/work_area.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Figure-record bits of the bundle operations (besides the caller's mark).
inline constexpr uint32_t kBundleMade = 0x10;       // made here (straightened or replacing line)
inline constexpr uint32_t kBundleStretchA = 0x20;   // start touches a moved end
inline constexpr uint32_t kBundleStretchB = 0x40;   // end touches a moved end
inline constexpr uint32_t kBundleVisited = 0x80;    // visited by the route walk
inline constexpr uint32_t kBundleRouteOn = 0x20000; // lets the route walk take one unmarked line

struct BundleTanRec {
  int32_t x, y;
  int16_t level;
  int32_t viaNo;  // 0: no via at this end
};
struct BundleTanObj {
  int32_t count;
  BundleTanRec rec[1];  // count of them
};
struct BundleRouteRec {
  int32_t lineNo;
  int16_t level;
  int32_t sx, sy, ex, ey;
};
struct BundleRouteObj {
  int32_t count;
  BundleRouteRec rec[1];
};

// Marks the figure lines (kinds 1 lines, 2 arcs, else both) on level (0: any
// shown, unlocked level) with an end inside the polygon or an edge crossing
// them; not deleted, selected or highlighted ones only. Their number.
QNT_API int32_t DDM_Bundle_CatchLineInTakaku(DDMContext* ctx, plat::Hwnd owner, uint32_t mark, int kinds,
                                             int16_t level, int32_t n, const FmtXY* points);
// The figure vias at exactly p (not deleted; filter 1 marked only, 2
// unmarked only, else any) counted by the levels (of a 1001-entry table by
// level; an entry neither 0 nor -1 takes part) they share with the table;
// *page and *rec name the first that shares one, null when none does.
QNT_API int32_t DDM_Bundle_CatchViaFromPntFls(DDMContext* ctx, uint32_t mark, int filter, FmtXY p,
                                              const int32_t* levels, DataPH** page, QNFigRec** rec);
// One entry per end of every marked line, sorted by x then y, with the via
// standing there on that level (marked with 'mark' when marking is set; the
// unmarked vias are looked at then, the marked ones otherwise). Null when no
// line is marked or memory is short.
QNT_API BundleTanObj* DDM_Bundle_MakeTanObj(DDMContext* ctx, plat::Hwnd owner, int marking, uint32_t mark);
// Marks the unmarked lines touching a moved end (0x20 start, 0x40 end); 1
// when every one stays in the work area and keeps the minimum line length.
QNT_API int DDM_Bundle_CheckRubberLine(DDMContext* ctx, const BundleTanObj* ends, uint32_t mark, int32_t dx,
                                       int32_t dy);
// 1 when no marked line (with stretch, no stretched line) carries a taper.
QNT_API int DDM_Bundle_LineTaperCheck(DDMContext* ctx, uint32_t mark, int stretch);
// Moves the touching ends of the stretched lines; an arc is replaced by a
// straight line (0x10). 0 when a line cannot be stored.
QNT_API int DDM_Bundle_MoveRubberLine(DDMContext* ctx, uint32_t mark, int32_t dx, int32_t dy);
// Takes the stretch back.
QNT_API void DDM_Bundle_ObackRubberLine(DDMContext* ctx, int32_t dx, int32_t dy);
// The chains of marked lines, each from end to end; a line standing alone
// loses its mark. Null with *error 0 (no chain), -1 (a via at a joint), -2 (a
// fork), -3 (memory) or -4 (a chain shorter than the minimum line length).
QNT_API BundleRouteObj* DDM_Bundle_CatchRouteLine(DDMContext* ctx, plat::Hwnd owner, uint32_t mark, int* error);
// Replaces every chain by one straight line (0x10) and deletes the marked
// lines. 0 when a line cannot be stored.
QNT_API int DDM_Bundle_CDelete(DDMContext* ctx, const BundleRouteObj* route, uint32_t mark);
// Takes the corner delete back.
QNT_API void DDM_Bundle_CDeleteOback(DDMContext* ctx, uint32_t mark);

// One record of a bundle chain: a figure line (kind 82) or via (kind 83) by
// page serial and index, and which of a line's ends face the previous and
// the next entry (0 start, 1 end).
struct BundleChainRec {
  int32_t kind;
  int16_t serial;
  int32_t index;
  int8_t ends[2];
};
// Entries 0 and 1 (given by the caller, *count 2, the first marked) are the
// first and second picked lines; the lines (and vias) between them are added
// in walking order and marked. The same line picked twice is a chain of one
// (*count 1). With endVias the vias at the chain's two outer ends are added
// (unmarked). The chain is grown with MemReAlloc (*chain may move). 1 when
// the chain was completed, 0 when not (entries walked keep their mark).
QNT_API int DDM_Bundle_CatchChainViaLine(DDMContext* ctx, plat::Hwnd owner, uint32_t mark, int endVias,
                                         int32_t* count, BundleChainRec** chain);
