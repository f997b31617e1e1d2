// The hatched-fill form of the design rule check: fills are checked not as
// solid areas but as their hatch lines. Every hatch line of every fill of a
// wiring layer is measured against the pins, part lines, part fills, other
// fills' hatching, lines and VIAs of that layer; every contact is a finding
// (nothing merges nets), written into a section of its own at the end of the
// ".drc" report. No command of the editor starts it.
//
// It works on the run's shape tables and error array like the ordinary run
// (editor/drc/drc_run.h), one layer at a time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/drc/drc_collect.h"
#include "editor/drc/drc_records.h"
#include "editor/drc/drc_shapes.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DRCParam;
struct SymbolRec;
class ProgressPort;

// The whole pass on the open design: the report named by the parameters is
// appended to (never emptied), *errorTotal gets the lines of its section.
// 0 when the report cannot be opened, else 1 (also after a stop on bad data
// or a cancel, which write no section).
int DrcHatch_Run(plat::Hwnd view, const DRCParam* param, int32_t* errorTotal, ProgressPort* window,
                 int32_t* figureLineWarning);

// The hatch lines of one fill (or, with 'part', of a shape fill placed by
// that part): the fill's hatching, each segment a straight line that takes
// the level, plane-line number, width and aperture of the fill's first check
// shape, and 'net'. Empty when the fill has no hatching (or no offset copy
// while the offset method is on).
std::vector<DRCLA> DrcHatch_FillLines(DDMContext* ctx, const DrcFillPiece& fill, int32_t net, const SymbolRec* part);

// All checks of the layer in the shape tables (current level: the layer's
// first level). 0 when the progress window asked to stop, else 1.
int DrcHatch_CheckLayer(DDMContext* ctx, plat::Hwnd owner, int16_t layer, int16_t viaLevel, const char* reportPath);

// Records one finding (class 1-7) in the level's list and at once in the
// run's error array; a pair inside one set net (not 0 or -1) is passed over.
// 1 recorded, 0 passed over, -1 when the error array is already past its
// capacity (the finding is dropped; the box was shown when it filled).
int DrcHatch_Record(DrcPairRec* pair);

// The report's hatching section for the first 'count' records of the error
// array, with their markers; *written gets the numbered lines. Returns the
// number of numbered lines, 0 when the section's closing lines could not
// be written.
int DrcHatch_WriteReport(const DRCParam* param, int32_t count, const DrcErrArray& errors, int32_t* written);

// The text of one numbered line after its number (CP932).
std::string DrcHatch_PairText(DDMContext* ctx, const DrcErrRec& rec);
