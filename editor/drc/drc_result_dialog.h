// The result list of the design rule check over Qt: dialog 255 (the entries
// of the report's error section, their done marks, the count lines, the
// run log) and dialog 314 (the hatching section). Control ids are the
// widgets' object names; the dialogs' own names are their template numbers.
#pragma once
#include "platform/msgbox.h"

// Opens dialog 255 modally over the owner on the UI thread, whichever thread
// asks, on the open design's report; 1.
int DrcResultDlg_Run(plat::Hwnd owner);

// Control ids of dialog 255 (314 uses 1, 1617 and 1623).
enum : int {
  kDrcResultTemplate = 255,
  kDrcHatchTemplate = 314,
  kDrcResultClose = 1,
  kDrcResultLogClose = 2,
  kDrcResultList = 1617,
  kDrcResultLog = 1618,
  kDrcResultCheck = 1620,
  kDrcResultDoneCount = 1621,
  kDrcResultCount = 1622,
  kDrcResultGroup = 1623,
  kDrcResultLogButton = 1624,
  kDrcResultLogGroup = 1625,
  kDrcResultHatchButton = 1626,
  kDrcResultInfo = 1709,
  kDrcResultCounts = 1710,
  kDrcResultUncheckedOnly = 1731,
};
