// The parallel move's geometry and checks: where the two ends of each picked
// segment go for an offset (dx, dy), how the segments joined at its ends
// follow (shortened, lengthened, folded over or collapsed to nothing), and
// whether the move is allowed. The move (parallel_move.h) runs the same
// geometry again after a successful check with the same offset.
//
// Functions taking a "per-net" selection see entry 0 as the picked segment
// and the rest as its connected entries (the split of parallel_move_split).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Result codes of the checks.
inline constexpr int kPmvAllowed = 1;
inline constexpr int kPmvRefused = 0;
inline constexpr int kPmvOutsideWorkArea = -1;
inline constexpr int kPmvOtherNet = -2;
inline constexpr int kPmvViaOverlap = -3;
inline constexpr int kPmvTooShort = -4;
inline constexpr int kPmvShortAtVia = -10;


// Checks the n picked segments, each with its own net's entries; the code of
// the first that does not pass, 1 when all pass, 0 for n 0.
QNT_API int DDM_ParallelMoveLine_Check(DDMContext* ctx, plat::Hwnd owner, int32_t n, SelectObj* lines,
                                       SelectObj* vias, int32_t dx, int32_t dy);
// Checks one picked segment; its new ends through newFirst and newSecond.
QNT_API int DDM_ParallelMoveLine_CheckOne(DDMContext* ctx, SelectObj* lines, SelectObj* vias, int32_t dx,
                                          int32_t dy, FmtXY* newFirst, FmtXY* newSecond);
// The new ends S' and E' of the picked segment. *free1 (*free2) becomes 0
// when a segment joined at that end collapses to nothing; *tooShort 1 when
// one would be left shorter than the minimum line length. 1, or 0 when the
// move is impossible (and for a missing string). Sets the straight-run flag
// on entry 0 where both ends continue the segment's line.
QNT_API int DDM_ParallelMoveLine_NewEnds(DDMContext* ctx, SelectObj* lines, int32_t dx, int32_t dy, int32_t* free1,
                                         int32_t* free2, FmtXY* newFirst, FmtXY* newSecond, int32_t* tooShort);
// The far points of the segments joined at one end (firstEnd 1: point k,
// 0: point k + 1), at most two; *count -1 when there are more.
QNT_API void DDM_ParallelMoveLine_GetFarPoints(DDMContext* ctx, const SelectObj* lines, int firstEnd,
                                               int32_t* count, FmtXY points[2]);
// The new joint on the segment from joint p to far point f for the moved
// line q1-q2: kept in direction, or folded over when the moved line passes
// beyond f.
QNT_API FmtXY DDM_ParallelMoveLine_JointPoint(FmtXY q1, FmtXY q2, FmtXY p, FmtXY f);
// With x the crossing of line q1-q2 and line p-f: 0 when x is nearer to p
// than to f, 1 at equal distances, else 2 when x lies beyond f (0 when not).
QNT_API int DDM_ParallelMoveLine_CrossSide(FmtXY q1, FmtXY q2, FmtXY p, FmtXY f);
// The mirror image of p in the line through a and b.
QNT_API FmtXY DDM_ParallelMoveLine_MirrorPoint(FmtXY p, FmtXY a, FmtXY b);
// 1 when the fillet corners next to the picked segment still fit with its
// ends at S' and E', else 0.
QNT_API int DDM_ParallelMoveLine_FilletCheck(DDMContext* ctx, const SelectObj* lines, FmtXY newFirst,
                                             FmtXY newSecond);
// The new segment S'-E' of the net: 1, -1 outside the work area, -2 meeting
// another net's element, -4 shorter than the minimum line length.
QNT_API int DDM_ParallelMoveLine_LineCheck(DDMContext* ctx, FmtXY newFirst, FmtXY newSecond, int32_t net,
                                           int16_t level, int32_t lineNo);
// J when the new position of point J of the string coincides with point J-1
// or J+1 (the point to drop), else -1; *distance the last distance measured;
// *notFound 1 for a missing or deleted string.
QNT_API int32_t DDM_ParallelMoveLine_CollapsedPoint(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t j,
                                                    FmtXY at, int32_t* distance, int32_t* notFound);
// 1 when every taper on the two segments at point J of the string could
// still be drawn with point J at the new position, else 0.
QNT_API int DDM_ParallelMoveLine_TaperCheck(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t j, FmtXY at);
// Via numbers at the first and second end (-1 where none).
QNT_API void DDM_ParallelMoveLine_GetViaNo(DDMContext* ctx, const SelectObj* vias, int32_t* first, int32_t* second);
// Sets (set 1) or clears the status bits of the via of one entry, or of all
// for entry -1.
QNT_API void DDM_ParallelMoveLine_SetViaStatus(DDMContext* ctx, const SelectObj* vias, int32_t entry, uint32_t bits,
                                               int set);
// The joint of connected entry c (its point j when flag agrees with its own
// point bit, else j + 1); (0, 0) and *notFound 1 for a missing string.
QNT_API FmtXY DDM_ParallelMoveLine_GetEntryPoint(DDMContext* ctx, const SelectObj* lines, int32_t c, int flag,
                                                 int32_t* notFound);
