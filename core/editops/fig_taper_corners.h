// The tapers of figure lines under corner edits (move, add, delete, fillet
// and chamfer) and under the figure make-up: a check before the edit, and the
// update of the tapers after it.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SigPlaceTmp;

// Whether the line's tapers stay valid when its first (firstEnd) or second
// end moves to the point: 1 yes, 0 no.
QNT_API int DDM_PDL_CMoveTaperCheck(DDMContext* ctx, const QNFigRec* line, int firstEnd, FmtXY to);
// Moves the tapers along (the line still has its old ends); each told to
// the sink and shown. Returns 1.
QNT_API int DDM_PDL_CMoveTaper(DDMContext* ctx, EditSink& sink, QNFigRec* line, int firstEnd, FmtXY to);
// Whether each taper stays valid with its far end at the new corner.
QNT_API int DDM_LinCAdd_TaperCheck(DDMContext* ctx, const QNFigRec* line, FmtXY corner);
// The old line's first-point taper goes to half 1 (first point to corner),
// its second-point taper to half 2, each aimed at the corner with a new
// element number; registers and deletes told to the sink. Returns 1.
QNT_API int DDM_LinCAdd_Taper(DDMContext* ctx, EditSink& sink, QNFigRec* old, QNFigRec* half1, QNFigRec* half2,
                              FmtXY corner);
// Lines 1 and 2 meet at the corner; the new line runs from p (line 1's far
// end) to q (line 2's far end). The corner tapers are dropped; each far-end
// taper moves to the new line's end when valid there (line 1's row and
// width), else it is dropped. Every change told to the sink. Returns 1.
QNT_API int DDM_FigCDelTaper(DDMContext* ctx, EditSink& sink, int ignored, QNFigRec* line1, QNFigRec* line2,
                             QNFigRec* joined, FmtXY p, FmtXY q, FmtXY corner);
// The members' side of the same change: each far-end taper valid on the
// joined line is changed in place on its old line as DDM_FigCDelTaper would
// store it, with a new element number, and told registered on the
// joined line; nothing is taken off or stored. Returns 1.
QNT_API int DDM_FigCDelTaper_tzm(DDMContext* ctx, EditSink& sink, int ignored, QNFigRec* line1, QNFigRec* line2,
                                 QNFigRec* joined, FmtXY p, FmtXY q, FmtXY corner);
// 1 when neither line has a taper at the corner, else 0.
QNT_API int DDM_PDL_CEdit_CornerTDCheck(DDMContext* ctx, int ignored, const QNFigRec* line1, const QNFigRec* line2,
                                        int32_t x, int32_t y);
// Whether the line's tapers stay valid on the shortened line (new ends in
// either order); 0 also when neither new end is an old one.
QNT_API int DDM_PDL_CEdit_TaperUpdateCheck(DDMContext* ctx, const QNFigRec* line, int32_t x1, int32_t y1,
                                           int32_t x2, int32_t y2);
// Moves the old line's tapers onto its shortened copy (whose ends are first
// put in the old line's order, extents and length with them); each stored
// with a new element number, told registered and shown. 1; 0 when the lines share no
// end or a store fails.
QNT_API int DDM_PdlLinChamfer_Taper(DDMContext* ctx, EditSink& sink, QNFigRec* old, QNFigRec* shortened);
// Inserts the make-up path of the work list in place of the old line and
// hands the old line's tapers on: its first-point taper to the path's first
// line, its second-point taper to each line ending at the end point (the
// other way round for a direction other than 1), each change told to the
// sink and closed with its redraw request. 1; -10 when a taper cannot
// be stored.
QNT_API int DDM_PDL_MakeupDataDecision(DDMContext* ctx, EditSink& sink, QNFigRec* old, int direction,
                                       const PdlWorkList* work, int32_t endX, int32_t endY);
// The preview of the make-up: the outline of the line's taper at the start
// end (sideFlag set: the taper at the start, its far end moving to (x2, y2);
// else the taper at the other end, its far end moving to (x1, y1)) on the
// given level and row, appended to the preview buffer (made when null).
// *status: 1 appended, 0 no such taper, -1 no line, -5 no outline, -7 no
// buffer could be made, -6 the buffer could not grow (it is returned as it
// was). Returns the buffer, possibly moved.
QNT_API SigPlaceTmp* DDM_Makeup_FigTDUpdate(DDMContext* ctx, const QNFigRec* line, int startEnd, int sideFlag,
                                            int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2,
                                            int32_t y2, SigPlaceTmp* buffer, int* status);
