// The database side of the analog fillet and the line join: the figure lines
// a cut line crosses, sorted along it, and the join of two lines at their
// crossing (its records, length checks and the move of the near ends).
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// The crossing list: a heap block (owner window, caption "フィレット") of a
// count and one entry per crossing line.
struct FilletCross {
  int32_t x, y;      // the crossing
  int32_t distance;  // from the cut line's first point
};
struct FilletCrossList {
  int32_t count;
  FilletCross entries[1];
};
inline constexpr const char* kFilletCaption = "フィレット";

// One pair of lines to join; the lines are named by page and index (the
// join is taken back after the command has inserted records).
struct FilletJoinLine {
  DAMPageNo page;  // its figure page
  int32_t index;
  int32_t nearFirst;  // 1: its first point is the end nearer the crossing
};
struct FilletJoinRec {
  int32_t near1[2];  // line 1's near end before the join
  int32_t near2[2];
  FilletJoinLine line[2];
  int32_t callers;
  int32_t point[2][2];  // candidate points 0 and 1 (the caller's)
};

// The live, unselected, unheld straight lines without tapers of the active,
// unlocked level that the cut line crosses: a selection (figure page, record,
// point 0, the level page listing it) and the crossing list in the same
// order, or null (and *list null) when there are none or memory runs out.
QNT_API SelectObj* DDM_Anl_Fillet_Catch(plat::Hwnd owner, DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2,
                                        int32_t y2, FilletCrossList** list);
// Sorts the list and the selection in step, nearest crossing first (an
// exchange sort: equal distances may change order). Returns the selection.
QNT_API SelectObj* DDM_Anl_Fillet_CatchDataSort(FilletCrossList* list, SelectObj* sel);
// Pair 'index': line 1 from entry index of sel1, line 2 of sel2.
QNT_API void DDM_Anl_Fillet_MakeJoinDataFromSelObj(DDMContext* ctx, const SelectObj* sel1, const SelectObj* sel2,
                                                   int32_t index, FilletJoinRec* joins);
// Pair 'index': each line's near flag and near end for the crossing (a tie
// takes the second point).
QNT_API void DDM_Anl_Fillet_MakeJoinDataFromKouten(DDMContext* ctx, int32_t x, int32_t y, int32_t index,
                                                   FilletJoinRec* joins);
// The page header, record and level of entry 'index' of the selection, into
// the outputs given. Returns 1 when the record was found.
QNT_API int DDM_Anl_Fillet_GetAdr(DDMContext* ctx, const SelectObj* sel, int32_t index, DataPH** page,
                                  QNFigRec** rec, int16_t* level);
// 1 when line 'line' (0 or 1), its near end moved to candidate 'point',
// keeps at least the minimum line length (arcs along their circle).
QNT_API int DDM_PdlJoinLine_CheckLength(DDMContext* ctx, const FilletJoinRec* join, int point, int line);
// 1 when the line's near end already lies on the candidate point.
QNT_API int DDM_PdlJoinLine_CheckSamePnt(DDMContext* ctx, const FilletJoinRec* join, int point, int line);
// Point -1 puts both near ends back; 0 or 1 moves the flagged lines' near
// ends to that candidate. Straight lines get their extents and length
// again. 1; 0 for another point index (nothing changed).
QNT_API int DDM_PdlJoinLine_ChangePoint(DDMContext* ctx, FilletJoinRec* join, int point, int move1, int move2);
