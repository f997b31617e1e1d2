// Checks of the design rule check whose work is not built yet: each compares
// nothing and records nothing, so a run goes through every step.
#include "editor/drc/drc_wiring_checks.h"

void DrcChk_ViaLine(DDMContext*, ProgressPort*, int16_t, int) {}
void DrcChk_PinLine(DDMContext*, ProgressPort*, int16_t, int) {}
void DrcChk_PinOtherPartLine(DDMContext*, ProgressPort*, int16_t) {}
void DrcChk_ViaFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*, int) {}
void DrcChk_PinFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*) {}
void DrcChk_PinPartFill(DDMContext*, ProgressPort*, int16_t, int) {}

void DrcChk_LineLine(DDMContext*, ProgressPort*, int16_t) {}
void DrcChk_PartLineLine(DDMContext*, ProgressPort*, int16_t, int) {}
void DrcChk_PartLineOtherPartLine(DDMContext*, ProgressPort*, int16_t) {}
void DrcChk_LineFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*) {}
void DrcChk_PartLineFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*, int) {}
void DrcChk_PartLineOtherPartFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*) {}
void DrcChk_PartFillLine(DDMContext*, ProgressPort*) {}

