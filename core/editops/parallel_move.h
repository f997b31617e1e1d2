// The parallel move itself: the picked segments go to their new ends, the
// joints of the connected strings follow (a string in which a segment
// collapses to nothing is replaced by a rebuilt one), rats ends and vias at
// the joints move, generated via numbers are derived again, the moved
// segments are checked for clearance at once or collected for the command,
// and the last move can be taken back. Also the in-use marks and redraws of
// the selections while the command shows them.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Checks (moveSwitch 0) or moves the n picked segments, each with its own
// net's entries; the ends of the last one handled through newFirst and
// newSecond. The first result other than 1 stops it; else 1.
QNT_API int DDM_ParallelMoveLine_CheckOrMove(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, int moveSwitch,
                                             int32_t n, SelectObj* lines, SelectObj* vias, int32_t dx, int32_t dy,
                                             FmtXY* newFirst, FmtXY* newSecond, int realTime, int operationBack);
// Moves the n picked segments with their rats and vias; with realTime the
// moved segments are collected (DDM_ParallelMoveLineDrcDataGet).
QNT_API int DDM_ParallelMoveLine_Move(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, int32_t n, SelectObj* lines,
                                      SelectObj* rats, SelectObj* vias, int32_t dx, int32_t dy, int realTime,
                                      int operationBack);
// One picked segment (per-net selections): 1, 0, -3, -4, -10 or a code of
// the line check. A real-time finding beeps.
QNT_API int DDM_ParallelMoveLine_CheckOrMoveOne(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, int moveSwitch,
                                                SelectObj* lines, SelectObj* vias, int32_t dx, int32_t dy,
                                                FmtXY* newFirst, FmtXY* newSecond, int realTime, int operationBack);
// One picked segment of the multi-line move: 1, 0 or -4.
QNT_API int DDM_ParallelMoveLine_MoveOne(DDMContext* ctx, EditSink& sink, plat::Hwnd owner, SelectObj* lines,
                                         SelectObj* vias, int32_t dx, int32_t dy, FmtXY* newFirst, FmtXY* newSecond,
                                         int realTime, int operationBack);
// The ends of the live rats of the selection at the joints go to S' or E';
// 0 when the first entry's rats cannot be read (nothing moves).
QNT_API int DDM_ParallelMoveLine_ConnectRatsMove(DDMContext* ctx, SelectObj* rats, int32_t sx, int32_t sy, int32_t ex,
                                                 int32_t ey);
// The live vias of the selection go to S' or E'; generated via numbers are
// derived again for their new places (a failure keeps the old number and
// shows its box once); with realTime each is checked for clearance.
QNT_API void DDM_ParallelMoveLine_ConnectViaMove(plat::Hwnd owner, DDMContext* ctx, SelectObj* vias, int32_t sx,
                                                 int32_t sy, int32_t ex, int32_t ey, int realTime);
// Moves point c of a live string, with the lengths and tapers of its two
// segments. 1, or 0 for a missing or deleted string.
QNT_API int DDM_ParallelMoveLine_SetPoint(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t c, int32_t x,
                                          int32_t y);
// Marks (set 1) or unmarks the strings of the entries whose flags share a
// bit with the mask as deleted, each told to the sink as changing and
// changed; the entry indexes through indexes (room for every entry) and
// their number through count.
QNT_API int DDM_ParallelMoveLine_MarkStrings(DDMContext* ctx, EditSink& sink, SelectObj* lines, int32_t mask, int set,
                                             int32_t* count, int32_t* indexes);
// A new string in place of the string: its points without the dropped ones,
// point a (and b, -1 for none) at its new place, its own copies of the
// tapers, each and then the string told added to the sink. 1 with its page
// and record index, 0 when fewer than 2 points would be left, -1 on failure.
QNT_API int DDM_ParallelMoveLine_RebuildString(DDMContext* ctx, EditSink& sink, DAMPageNo page, int32_t index,
                                               int32_t dropCount, const int32_t* drops, int32_t a, int32_t ax,
                                               int32_t ay, int32_t b, int32_t bx, int32_t by, int32_t net,
                                               int32_t physNet, DAMPageNo* newPage, int32_t* newIndex);
// Releases every taper of the replaced strings of the selection, each told
// deleted to the sink. 1.
QNT_API int DDM_ParallelMoveLine_DeleteStringTapaer(DDMContext* ctx, EditSink& sink, SelectObj* lines);
// Clears the check-work word of the live entries' strings; the entry count.
QNT_API int32_t DDM_ParallelMoveLine_DrcWorkClear(DDMContext* ctx, plat::Hwnd owner, int32_t n, SelectObj* lines);
// The collected line list of the multi-line move and its record count; the
// caller frees the block (MemFree) and then clears the list.
QNT_API DDMLHead* DDM_ParallelMoveLineDrcDataGet(int32_t* count);
QNT_API void DDM_ParallelMoveLineDrcDataClear();
// A one-record line list of the segment a-b (level, line number, net), or
// null when the heap refuses; freed with MemFree.
QNT_API DDMLHead* DDM_ParallelMoveLine_MakeLineRec(DDMContext* ctx, FmtXY a, FmtXY b, int16_t level, int32_t lineNo,
                                                   int32_t net);
// Clears (clear 1) or sets bit 0x80 of point c of a live string; the old bit.
QNT_API int DDM_ParallelMoveLine_SetPointMark(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t c, int clear);

// In-use marks and redraws: inUse sets (1) or clears bit 0x2, highlight bit
// 0x4; deleted elements are redrawn only with redrawDeleted.
QNT_API void DDM_ParallelMoveLine_Disp(DDMContext* ctx, plat::Hwnd owner, int32_t n, SelectObj* lines, int inUse,
                                       int highlight, int redrawDeleted);
QNT_API void DDM_ParallelMoveLine_SelInuse(DDMContext* ctx, plat::Hwnd owner, SelectObj* sel, int inUse,
                                           int highlight, int redrawDeleted);
QNT_API void DDM_ParallelMoveLine_GrpInuse(DDMContext* ctx, plat::Hwnd owner, SelectObj* sel, int32_t group,
                                           int inUse, int highlight, int redrawDeleted);
QNT_API void DDM_ParallelMoveLine_TaperPageInuse(DDMContext* ctx, plat::Hwnd owner, void* taperPage, uint32_t side,
                                                 int inUse, int highlight, int redrawDeleted);
