// Ids of the clearance checks' texts in the core library's string table.
#pragma once

enum : int {
  kIdsDrcBadFillArc = 2560,         // "%d", four "%.3lf": level, start and end in mm
  kIdsDrcBadFillArcCaption = 2561,
  kIdsDrcViaLayerBroken = 2562,
  kIdsDrcFatalCaption = 2563,
  kIdsDrcFillOffsetFailed = 2564,   // followed by one kIdsDrcFillOffsetEdge line per edge
  kIdsDrcFillOffsetEdge = 2565,     // four "%.4lf"
  kIdsDrcPinFillOffsetFailed = 2566,  // "%s", two "%.4lf": part name and origin in mm
  kIdsDrcCaption = 2567,
  kIdsDrcFillGarbled = 2568,
  kIdsDrcNoRuleNumbers = 2569,
  kIdsDrcNoRuleNumbersCaption = 2570,
  kIdsDrcRealTimeCaption = 2571,
  kIdsDrcNoClearance = 2572,
};
