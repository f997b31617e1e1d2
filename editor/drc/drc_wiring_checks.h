// The pair checks of the wiring layer that compare pads with lines and
// fills, lines with lines and fills, fills with fills, and the layer's texts
// with its copper. The wiring-layer pass (editor/drc/drc_pass_wiring.h) calls
// them in its order; the pad pair checks are in editor/drc/drc_check_pads.h.
//
// 'level' is the level the clearances of holes are read at (the pad level,
// or a fill set's level); modes are those of each check's header comment.
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/check/drc_records.h"

struct DDMContext;
class ProgressPort;
struct DrcFlashRec;
struct DrcFillSet;
struct DrcRunState;

// Pads against lines and fills. Mode 0 lines, mode 1 part lines.
void DrcChk_ViaLine(DDMContext* ctx, ProgressPort* window, int16_t level, int mode);
// Mode 0 lines, mode 1 the part lines of the pin's own part.
void DrcChk_PinLine(DDMContext* ctx, ProgressPort* window, int16_t level, int mode);
void DrcChk_PinOtherPartLine(DDMContext* ctx, ProgressPort* window, int16_t level);
// Mode 0 a fill set of the layer, mode 1 the part-fill set.
void DrcChk_ViaFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set, int mode);
void DrcChk_PinFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set);
// Mode 0 part fills of the pin's own part, mode 1 of other parts.
void DrcChk_PinPartFill(DDMContext* ctx, ProgressPort* window, int16_t level, int mode);

// Lines against lines and fills.
void DrcChk_LineLine(DDMContext* ctx, ProgressPort* window, int16_t level);
// Mode 0 part lines against lines, mode 1 part lines of one part.
void DrcChk_PartLineLine(DDMContext* ctx, ProgressPort* window, int16_t level, int mode);
void DrcChk_PartLineOtherPartLine(DDMContext* ctx, ProgressPort* window, int16_t level);
void DrcChk_LineFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set);
// Mode 0 a fill set of the layer, mode 1 the part-fill set (same part).
void DrcChk_PartLineFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set, int mode);
void DrcChk_PartLineOtherPartFill(DDMContext* ctx, ProgressPort* window, int16_t level, DrcFillSet* set);
void DrcChk_PartFillLine(DDMContext* ctx, ProgressPort* window);

// Fills against fills. Mode 1 part fills of one part, mode 0 part fills
// against a fill set of the layer.
void DrcChk_PartFillFill(DrcRunState& run, ProgressPort* window, int16_t level, DrcFillSet* set, int mode);
void DrcChk_PartFillOtherPartFill(DrcRunState& run, ProgressPort* window, int16_t level, DrcFillSet* set);
void DrcChk_FillGroup(DrcRunState& run, ProgressPort* window, DrcFillSet* set);
void DrcChk_FillFill(DrcRunState& run, ProgressPort* window, DrcFillSet* set1, DrcFillSet* set2);

// Texts of the layer against its copper: c the level clearance of the pair
// (negative: unset), T the widest text line, the copper list, the text's
// line primitives, and the largest size of the list's items. 1 or 0.
int DrcChk_TextVia(DDMContext* ctx, ProgressPort* window, int32_t c, int32_t t, int32_t viaCount,
                   DrcFlashRec* vias, int32_t textCount, DRCLA* text, int32_t largestVia);
int DrcChk_TextLine(DDMContext* ctx, ProgressPort* window, int32_t c, int32_t t, int32_t lineCount,
                    int32_t figureCount, DRCLA* lines, int32_t textCount, DRCLA* text, int32_t widestLine);
int DrcChk_TextFill(DDMContext* ctx, ProgressPort* window, int32_t c, int32_t t, std::vector<DrcFillSet>* sets,
                    int32_t textCount, DRCLA* text, int32_t widestLine);
int DrcChk_TextPin(DDMContext* ctx, ProgressPort* window, int32_t c, int32_t t, int32_t pinCount,
                   DrcFlashRec* pins, int32_t textCount, DRCLA* text, int32_t largestPad);
int DrcChk_TextPartLine(DDMContext* ctx, ProgressPort* window, int32_t c, int32_t t, int32_t partLineCount,
                        DRCLA* partLines, int32_t textCount, DRCLA* text, int32_t largestPad);
int DrcChk_TextPartFill(DDMContext* ctx, ProgressPort* window, int32_t c, int32_t t, DrcFillSet* partFills,
                        int32_t textCount, DRCLA* text, int32_t largestPad);
