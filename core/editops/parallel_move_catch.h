// The parallel move's catches: the straight segments to shift sideways (one
// under a point, or every one a pick line crosses) and, for each picked
// segment, the segments, rats lines and vias that meet its two ends. All of
// it goes into group 0 of selection lists the command owns and hands on to
// the check and the move (parallel_move_check.h, parallel_move.h).
//
// A line selection holds the picked segments first (entries 0 to n-1), then
// the connected segments in the order found, then the replacement strings a
// move appends. Every entry names a string (data page, record index, point
// index k: the segment from point k to k+1) or a rats or via record, with
// its net group page as owner.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct NetGrpData;
struct SelCondition;
struct SelectObj;

// Entry flags of the parallel move's selections.
// Picked segment: picked by the command. Connected segment: the first
// segment of another string found at this joint.
inline constexpr int32_t kPmvFirstOfString = 0x01;
// Connected segment, rats or via at the picked segment's first end (point
// k); clear: at its second end (point k + 1).
inline constexpr int32_t kPmvAtFirstEnd = 0x02;
// Connected segment: its own point index is the joint (clear: the next
// point is). Rats: its first end is the one at the joint.
inline constexpr int32_t kPmvOwnPointAtJoint = 0x04;
// The entry's string was replaced by a rebuilt string (it stays, deleted).
inline constexpr int32_t kPmvReplaced = 0x08;
// The entry is a replacement string appended by the move.
inline constexpr int32_t kPmvReplacement = 0x10;
// Picked entries of the last move, which can be taken back (the command's).
inline constexpr int32_t kPmvMoved = 0x20;
// Entry 0: every connected segment lies on the picked segment's line.
inline constexpr int32_t kPmvStraightRun = 0x40;

// Per-level table of one end of a picked segment (levels 0 to 1000): where a
// via lies at the end, its apertures; else only -1 at the picked level.
inline constexpr int32_t kConnectLevelEntries = 1001;
using ConnectLevelTable = int32_t[kConnectLevelEntries];

// The segment under the point (the condition names the string page code),
// or null; null too when an end of it lies on a pin of its net with a land
// on its level.
QNT_API SelectObj* DDM_ParallelMoveLine_LineCatchFromPoint(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                           int32_t rx, int32_t ry);
// Every straight segment of a shown, unlocked, unmarked string that the pick
// line crosses (their strings' check-work words cleared on the way); null for
// none, or when one of them ends on a pin of its net.
QNT_API SelectObj* DDM_ParallelMoveLine_LineCatchFromLine(DDMContext* ctx, SelCondition* cond, int32_t x1, int32_t y1,
                                                          int32_t x2, int32_t y2);
// 1 when every entry has a net of 1 or more and no two share a net, else 0.
QNT_API int DDM_ParallelMoveLine_CatchLineCheck(DDMContext* ctx, const SelectObj* sel);
// Reads the segment entry e of group g names; every output may be null. 1,
// or 0 for a missing selection, group, entry, page or a deleted string.
QNT_API int DDM_ParallelMoveLine_ConnectLineGetObjInf(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t e,
                                                      NetGrpData** net, void** page, int32_t* index,
                                                      int32_t* pointIndex, int32_t* netNo, int16_t* level,
                                                      int32_t* lineNo, FmtXY* p1, FmtXY* p2);
// Live vias of the net within 99 units of an end of segment e, counted where
// they have a land on the level; their apertures fill the end's table. The
// via selection (created when null), or null when it holds no entry.
QNT_API SelectObj* DDM_ParallelMoveLine_ConnectViaCatch(DDMContext* ctx, const SelectObj* lines, int32_t e,
                                                        int16_t level, SelectObj* vias, int32_t* count1,
                                                        int32_t* count2, int32_t* table1, int32_t* table2);
// Live rats of the net with an end exactly on an end of segment e. The rats
// selection (created when null), or null when it holds no entry.
QNT_API SelectObj* DDM_ParallelMoveLine_ConnectRatsCatch(DDMContext* ctx, const SelectObj* lines, int32_t e,
                                                         SelectObj* rats, int32_t* count1, int32_t* count2);
// The segments meeting the ends of every entry present, appended. 0 when a
// third segment meets one end, or one lies on a hidden level (*hidden = 1).
QNT_API int DDM_ParallelMoveLine_ConnectLineCatch(DDMContext* ctx, SelectObj* lines, int32_t g, int32_t* count1,
                                                  int32_t* count2, int32_t* table1, int32_t* table2, int32_t* hidden);
// Vias, rats and segments at the ends of every picked entry. 1 when each end
// of each picked segment meets a segment or a rats line, else 0.
QNT_API int DDM_ParallelMoveLine_ConnectCatch(DDMContext* ctx, SelectObj* lines, int32_t g, SelectObj** rats,
                                              SelectObj** vias);
// Always 1: the entries need no further test.
QNT_API int DDM_ParallelMoveLine_SelectDataCheck(DDMContext* ctx, const SelectObj* lines, int32_t first);
