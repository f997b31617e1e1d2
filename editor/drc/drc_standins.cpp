// Stand-ins for the design rule check's parts that come later: each answers
// as a design with nothing to find, so the run can be driven end to end.
#include "editor/drc/drc_standins.h"

#include "core/base/progress/progress.h"

namespace {

int PassResult(ProgressPort* window) { return PROGRESS_Send(window, WM_DOING_ISCANCEL, 0, 0) ? 0 : 1; }

}  // namespace

int DrcPass_SilkResist(DDMContext*, ProgressPort* window, int, int16_t, int16_t, const char*) {
  return PassResult(window);
}
int DrcPass_SilkText(ProgressPort* window, int, int16_t, int16_t, const char*) { return PassResult(window); }
int DrcPass_SilkSilk(ProgressPort* window, int, int16_t, int16_t, const char*) { return PassResult(window); }
int DrcPass_KeepOut(DDMContext*, ProgressPort* window, int, int16_t, const char*, const DrcFillSet*, int32_t,
                    int32_t, int32_t, int32_t) {
  return PassResult(window);
}
int DrcPass_Height(DDMContext*, ProgressPort* window, int, int16_t, const char*, const DrcFillSet*,
                   const DrcFillSet*, int32_t) {
  return PassResult(window);
}
int DrcPass_PlaneContinuity(DDMContext*, ProgressPort* window, int, int16_t, int16_t, const char*) {
  return PassResult(window);
}


int DrcSig_Check(const char*) { return 0; }
int DrcSig_Convert(int, const DRCParam*) { return 0; }
int DrcFloat_Check(DDMContext*, const DRCParam*) { return 1; }
