// Calls from the main window and the view into shell parts that are not
// there yet, and the dialog library's hint box. Each is
// recorded (tests read the record) and does nothing else until its part
// replaces it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct SeamCall {
  std::string name;
  int a = 0;
  int b = 0;
  intptr_t c = 0;
};

// The hint box of the dialog library (shows nothing yet).
void SEAM_HintPcbDlg(plat::Hwnd owner);
// Any other call, by name.
void SEAM_Record(const char* name, int a = 0, int b = 0, intptr_t c = 0);

std::vector<SeamCall> SEAM_Calls();
void SEAM_ClearCalls();
