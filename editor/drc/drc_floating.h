// The floating-pattern and break check at the end of a check run: copper
// that the net numbering left on physical net -1 (connected to no pin) or 0
// (connected to one pin only) is marked with error figures on the
// error-output level, and the counts go into the "@UD" section of the
// report.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "editor/files/pcb_format.h"

struct DDMContext;
struct DataPH;
struct DRCParam;

// Status words of the error figures.
inline constexpr uint32_t kDrcFloatMark = 0x84000;
inline constexpr uint32_t kDrcBreakMark = 0x82000;
// Figures with this status bit are passed over.
inline constexpr uint32_t kDrcFloatSkip = 0x8000000;

// Marks the floating patterns (parameter flag 0x4000) and breaks (0x8000) of
// the check levels other than resist, silk, dimension, outline, area and
// part levels, and of the VIAs, then appends the section to the report the
// parameters name. 1; 0 when an error figure could not be inserted (no
// section is written then) or a section line could not be written.
int DrcFloat_Check(DDMContext* ctx, const DRCParam* param);
// Whether every level the check marks on has an error-output level: each
// examined check level, and the active level for the VIAs. True when neither
// check is chosen. A run without them is refused before it starts: a mark
// on level 0 would never be cleared.
bool DrcFloat_ErrorLevelsGiven(DDMContext* ctx, const DRCParam* param);

// The error figure of a line or arc: a copy with the status and line number
// given, no taper page and work 0. 1.
int DrcFloat_MakeLineMark(uint32_t status, int32_t lineNo, const QNFigRec* source, QNFigRec* out);
// The error figure of a VIA: a full circle of radius padX / 2 about it. 1.
int DrcFloat_MakeViaMark(uint32_t status, int32_t lineNo, const QNFigRec* via, QNFigRec* out, int32_t padX,
                         int32_t padY);
// One error figure per outline side of a plane, each inserted on the error
// level of its side's level (in the level table) and drawn. 0 when an
// insertion failed, else 1.
int DrcFloat_MakePlaneMarks(DataPH* levels, uint32_t status, int32_t lineNo, int32_t count, const PcbLineRec* sides,
                            const DRCParam* param);
