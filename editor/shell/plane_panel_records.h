// The records of the plane and void option panels, kept in the panel part of
// the main window's record: the plane panels' shared record, one record per
// void panel, the hatching display's record, and the net-name panel's two
// radio states. The panels write them on the UI thread and the commands read
// them on theirs, every field as a relaxed atomic (SigLoad, SigStore); the
// net name is written only while its command waits. Zero-filled is the state
// before a panel's initialisation.
#pragma once
#include <cstddef>
#include <cstdint>

struct PlanePanelParam {
  int32_t editMode;       // control of the plane edit panel's mode button
  double filletMm;
  double chamferMm;
  double hatchAngle;      // degrees, 0 or 90
  double circleRadiusMm;  // radius of the true-circle plane
};

// The automatic-void settings of the plane class page (its bytes 20-115).
#pragma pack(push, 4)
struct VoidPanelParam {
  double clearances[5];  // pins, VIAs, lines, planes, holes (mm, -1 not voided)
  char netName[32];      // CP932, "設定なし" none
  int32_t maxFigures;
  double minPerimeter;   // mm
  double carried;
  int32_t nonTargetBits;  // bit 0 lines, 1 VIAs, 2 pins, 3 planes, 4 holes
};
#pragma pack(pop)
static_assert(sizeof(VoidPanelParam) == 96);
static_assert(offsetof(VoidPanelParam, netName) == 40);
static_assert(offsetof(VoidPanelParam, maxFigures) == 72);
static_assert(offsetof(VoidPanelParam, nonTargetBits) == 92);

// A void panel's record as kept: the bytes of a VoidPanelParam in 32-bit
// words, each read and written as a relaxed atomic, since its doubles lie at
// offsets no 64-bit atomic may take (VoidPanels_Read gives the typed copy).
struct VoidPanelWords {
  uint32_t w[sizeof(VoidPanelParam) / 4];
};

#pragma pack(push, 1)
struct HatchDispPanelParam {
  int16_t level;  // 1-based
  int32_t outline;
  int32_t hatching;
};
#pragma pack(pop)

struct PlanePanelRecords {
  PlanePanelParam plane;
  VoidPanelWords autoVoid;
  VoidPanelWords manualVoid;
  HatchDispPanelParam hatchDisp;
  int32_t netNameAdd;     // panel 88: 1 add, 0 delete
  int32_t netNameSingle;  // panel 88: 1 single, 0 box
};
