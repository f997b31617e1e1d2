// Line, fill and text conversion of the design rule check: the figure lines,
// signal lines, fills, keep-out areas and texts of a level as check shapes.
// Line primitives are appended to a line item table the caller owns (from
// its count on); fills and keep-out areas become fill sets of
// DrcRun_State().shapes; texts become boxes (fill pieces of four primitives)
// for the silk checks, or the strokes of the stroke font for the checks that
// need the text's real shape.
//
// A conversion that stops gives 0; the run then ends on the fill or line
// failure (its phase line is the driver's to write).
#pragma once
#include <cstdint>

#include "core/base/check/drc_records.h"
#include "core/db/figures/text_record.h"
#include "core/db/store/design_context.h"
#include "editor/drc/drc_shapes.h"
#include "platform/msgbox.h"

struct DrcRunState;

// The fills of the level into DrcRun_State().shapes.levelFills. With
// 'clearNet' each fill's physical net in the design becomes -1. A fill that
// could not be shrunk or converted is left out, its place in the report's
// message lines (DrcRun_AddMessage). 1.
int DrcPZbConv_DrcPln(DDMContext* ctx, int16_t level, int clearNet);
// The keep-out areas of the level into shapes.keepOutFills, likewise; 1.
int DrcKeepOutConv_Pln(DDMContext* ctx, int16_t level);

// The figure lines of the level and their tapers. With 'skipDashed' dashed
// lines are left out; with 'noTaper' tapers are. 1; 0 when the taper shape
// buffer is full (after its box).
int DrcZLinConv_Lin(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items, int skipDashed, int noTaper);
// The same for the wiring and keep-out checks: a dashed line sets *warning to
// 1 and is converted; a bad arc is reported in the report file, sets
// *warning to 2 and stays. 1; 0 when the taper shape buffer is full (after
// its box) or a report line could not be written.
int DrcZLinConv_Lin2(DDMContext* ctx, plat::Hwnd owner, int32_t* warning, int16_t level, DrcTable<DRCLA>* items,
                     const char* reportPath);
// The signal strings and signal tapers of every net on the level. 1.
int DrcSLinConv_Lin(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items);

// The silk texts of the layer (texts of levels of data type 5 on it) as
// boxes widened by half their stroke width, into the run's shapes.textBoxes,
// each on 'level'. The number of boxes in the list.
int32_t DrcTextConv_Pln(DrcRunState& run, int16_t level, int16_t layer);
// The placed parts' texts on the level as boxes placed by their part, into
// the run's shapes.partTextBoxes. The number of boxes in the list.
int32_t DrcSymTextConv_Pln(DrcRunState& run, int16_t level);

// One text's strokes, one primitive per stroke segment, on 'level'.
void DrcText_ToLines(DDMContext* ctx, int16_t level, const TextRec& text, DrcTable<DRCLA>* items);
// The strokes of the placed parts' texts on the level, placed by their part.
void DrcPartText_ToLines(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items);
// The strokes of the board texts of the level.
void DrcLevelText_ToLines(DDMContext* ctx, int16_t level, DrcTable<DRCLA>* items);
