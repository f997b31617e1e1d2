// The print dialog's rules.
#include "editor/files/print_dialog_model.h"

#include <algorithm>

#include "editor/shell/editor_strings.h"
#include "platform/msgbox.h"

// Limits apply to the result: 49.5 goes up to 50.0, 1.0 goes down to 0.1, and a typed 60 jumps to
// 50.0 on up.
double PrintScaleArrow(double scale, bool up) {
  return up ? std::min(scale + 1.0, 50.0) : std::max(scale - 1.0, 0.1);
}

int32_t PrintMarginArrow(int32_t margin, bool up) {
  return up ? std::min(margin + 1, 100) : std::max(margin - 1, 0);
}

bool PrintFillCheck(PrintSettings* s, int control, bool on) {
  // A control other than 1701 is taken as the CAM style.
  int32_t& self = control == 1701 ? s->pdfFill : s->camFill;
  int32_t& other = control == 1701 ? s->camFill : s->pdfFill;
  self = on ? 1 : 0;
  if (on) other = 0;
  return !on;
}

bool PrintGridCheck(PrintSettings* s, bool on, bool gridVisible, plat::Hwnd owner) {
  if (on && !gridVisible) {
    plat::MessageBox(owner, EDT_LoadString(EDS_PRINT_GRID_OFF), EDT_LoadString(EDS_PRINT_CAPTION),
                     plat::MB_OK | plat::MB_ICONINFORMATION);
    on = false;
  }
  s->printGrid = on ? 1 : 0;
  return on;
}

int32_t PreviewStep(int32_t page, int32_t total, int step) {
  // The upper limit is at least 1, since clamp needs its limits in order; with 0 pages the result
  // is 1.
  return std::clamp(page + step, 1, std::max(total, 1));
}
