// Checks of the design rule check whose work is not built yet: each compares
// nothing and records nothing, so a run goes through every step.
#include "editor/drc/drc_wiring_checks.h"

void DrcChk_PartFillFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*, int) {}
void DrcChk_PartFillOtherPartFill(DDMContext*, ProgressPort*, int16_t, DrcFillSet*) {}
void DrcChk_FillGroup(DDMContext*, ProgressPort*, DrcFillSet*) {}
void DrcChk_FillFill(DDMContext*, ProgressPort*, DrcFillSet*, DrcFillSet*) {}

int DrcChk_TextVia(DDMContext*, ProgressPort*, int32_t, int32_t, int32_t, DrcFlashRec*, int32_t, DRCLA*, int32_t) {
  return 1;
}
int DrcChk_TextLine(DDMContext*, ProgressPort*, int32_t, int32_t, int32_t, int32_t, DRCLA*, int32_t, DRCLA*,
                    int32_t) {
  return 1;
}
int DrcChk_TextFill(DDMContext*, ProgressPort*, int32_t, int32_t, std::vector<DrcFillSet>*, int32_t, DRCLA*,
                    int32_t) {
  return 1;
}
int DrcChk_TextPin(DDMContext*, ProgressPort*, int32_t, int32_t, int32_t, DrcFlashRec*, int32_t, DRCLA*, int32_t) {
  return 1;
}
int DrcChk_TextPartLine(DDMContext*, ProgressPort*, int32_t, int32_t, int32_t, DRCLA*, int32_t, DRCLA*, int32_t) {
  return 1;
}
int DrcChk_TextPartFill(DDMContext*, ProgressPort*, int32_t, int32_t, DrcFillSet*, int32_t, DRCLA*, int32_t) {
  return 1;
}
