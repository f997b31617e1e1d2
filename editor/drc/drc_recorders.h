// Conflict recorders of the design rule check's pair checks. A pair check
// fills a pair record with both sides, the level, the clearance, the
// connection allowance, the rule and the check number, and hands it with the
// two shapes to a recorder, which measures the pair with the clearance
// kernel, turns the kernel's result into a conflict class under the check
// options and appends it (editor/drc/drc_records.h).
//
// Copper recorders serve the wiring-layer checks: conducting shapes that
// overlap connect their physical nets, and after a merge each side's shape
// takes the merged number where it carried no pin net (DrcNet_WriteBack...).
// They return 1 after a merge, else 0. Plain recorders serve the silk,
// resist and text checks: every finding is appended and nothing merges; they
// return 0.
//
// Where a pad is measured by its drill hole, the recorder replaces the
// clearance by the hole clearance of the pair (editor/drc/drc_params.h, or the
// rule table for the plain ones) and writes that clearance's check number; a
// negative hole clearance leaves the pair unmeasured. A fill side's shape in
// the pair record becomes the outline element the walk found.
#pragma once
#include <cstdint>

#include "editor/drc/drc_records.h"

struct DrcFlashRec;
struct DrcFillPiece;

// Two pads; check numbers for two holes and for one hole (3, 21 or 25).
int DrcCopper_PadPad(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p, int32_t twoHoleCheck, int32_t oneHoleCheck);
// A pin pad and a VIA pad; check numbers for two holes, for the VIA measured
// by its hole and for the pin measured by its hole.
int DrcCopper_PinVia(DrcFlashRec* pin, DrcFlashRec* via, DrcPairRec* p, int32_t twoHoleCheck,
                     int32_t viaHoleCheck, int32_t pinHoleCheck);
// A pad and a line item (mode 0) or a part line (mode 1); the check number
// of the pad measured by its hole.
int DrcCopper_PadLine(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p, int mode, int32_t checkNo);
// A pad and a fill of the layer (mode 0) or a part fill (mode 1).
int DrcCopper_PadFill(DrcFlashRec* pad, DrcFillPiece* fill, DrcPairRec* p, int mode, int32_t checkNo);

// DrcCopper_PadLine and DrcCopper_PadFill in two steps, so that pair loops
// can measure on worker threads and record in order on their own. The
// measure reads the shapes, the options and the hole clearances 'holes'
// (indexed by DrcHoleClrSlot), never a net, and writes only *p; the line is
// put in order as the kernel measures it, so workers pass a copy. The record
// takes the measure's result with the nets as they are then, and puts the
// line itself in order as the measure did its copy.
struct DrcPadMeasure {
  bool recorded = false;        // false: the pair ends without a record
  bool linePutInOrder = false;  // the kernel measured the line
  int cls = 0;
};
DrcPadMeasure DrcCopper_PadLineMeasure(const DrcFlashRec& pad, DRCLA* line, DrcPairRec* p, int mode, int32_t checkNo,
                                       const int32_t* holes);
int DrcCopper_PadLineRecord(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p, int mode, const DrcPadMeasure& m);
DrcPadMeasure DrcCopper_PadFillMeasure(const DrcFlashRec& pad, DrcFillPiece* fill, DrcPairRec* p, int mode,
                                       int32_t checkNo, const int32_t* holes);
int DrcCopper_PadFillRecord(DrcFlashRec* pad, DrcFillPiece* fill, DrcPairRec* p, int mode, const DrcPadMeasure& m);
int DrcCopper_LineLine(DRCLA* a, DRCLA* b, DrcPairRec* p);
// DrcCopper_LineLine after the kernel: 'r' is drcCheck_LinLin's result and
// *p carries what it wrote (the pair loop measured the pair elsewhere).
int DrcCopper_LineLineMeasured(DRCLA* a, DRCLA* b, DrcPairRec* p, int r);
int DrcCopper_LineFill(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p);
// DrcCopper_LineFill in its two steps: the measure of a copy of the line,
// which reads the outline, the line's ends and the record's clearances only
// (any thread) and returns whether the kernel measured the line; then the
// record, with the nets as they are then, which puts the line itself in
// order where the kernel did the copy.
bool DrcCopper_LineFillMeasure(const DRCLA& line, DrcFillPiece* fill, DrcPairRec* p);
int DrcCopper_LineFillRecord(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p, bool lineMeasured);
int DrcCopper_FillFill(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p);
// DrcCopper_FillFill in its two steps: the measure, which reads the pieces'
// outlines and the record's clearances only (any thread), then the record.
void DrcCopper_FillFillMeasure(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p);
int DrcCopper_FillFillRecord(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p);

int DrcPlain_PadFill(DrcFlashRec* pad, DrcFillPiece* fill, DrcPairRec* p);
int DrcPlain_PadLine(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p);
// DrcCopper_PadPad with the hole clearances from the rule table (two holes
// 19/19 under twoHoleCheck; one hole 19/17 under check 21 when a part pin
// takes part, else 18/19 under check 3), no test for identical pads, and the
// finding added to the error list without joining nets. No check calls it. 0.
int DrcPlain_PadPad(DrcFlashRec* a, DrcFlashRec* b, DrcPairRec* p, int32_t twoHoleCheck);
// A pad and a text stroke; 'onWiring' 1 in the text checks of the wiring
// layers, 0 in the silk checks.
int DrcPlain_PadText(DrcFlashRec* pad, DRCLA* line, DrcPairRec* p, int onWiring);
int DrcPlain_LineFill(DRCLA* line, DrcFillPiece* fill, DrcPairRec* p);
int DrcPlain_FillFill(DrcFillPiece* a, DrcFillPiece* b, DrcPairRec* p);
int DrcPlain_LineLine(DRCLA* a, DRCLA* b, DrcPairRec* p);
