// Values the pair checks and their recorders of the design rule check share
// outside the pair record: the clearances that apply when a pad is measured
// by its drill hole, and the two options that make overlaps inside one net
// findings. They live as long as the program (DrcKept_Get().params): a hole
// clearance keeps the value the last pair check stored, across levels and
// runs; the same-net flags change only through their setters.
#pragma once
#include <cstdint>

struct DRCParam;

// The hole clearances, by the check number the recorder writes with them.
enum DrcHoleClrSlot : int {
  kDrcHoleHoleSamePin,  // check 22: two holes of pins of one part
  kDrcHolePin,          // check 21: a hole and a pin of the same part
  kDrcViaHole,          // check 3: a VIA pad and a hole
  kDrcLineHole,         // check 9: a line and a hole
  kDrcFillHole,         // check 16: a fill and a hole
  kDrcHoleText,         // check 23: a hole and a text
  kDrcHoleOtherPin,     // check 25: a hole and a pin of another part
  kDrcHoleHoleOther,    // check 27: two holes of different parts or VIAs
  kDrcHoleClrCount
};

struct DrcParams {
  int32_t holeClr[kDrcHoleClrCount] = {-1, -1, -1, -1, -1, -1, -1, -1};  // -1 not set
  int32_t sameNetPinVia = 0;  // "同ネットPIN/VIAをﾁｪｯｸする"
  int32_t sameNetFill = 0;    // "同ネット塗り込みをﾁｪｯｸする"
};

void DrcHoleClr_SetHoleHoleSamePin(int32_t v);
int32_t DrcHoleClr_GetHoleHoleSamePin();
void DrcHoleClr_SetHolePin(int32_t v);
int32_t DrcHoleClr_GetHolePin();
void DrcHoleClr_SetViaHole(int32_t v);
int32_t DrcHoleClr_GetViaHole();
void DrcHoleClr_SetLineHole(int32_t v);
int32_t DrcHoleClr_GetLineHole();
void DrcHoleClr_SetFillHole(int32_t v);
int32_t DrcHoleClr_GetFillHole();
void DrcHoleClr_SetHoleText(int32_t v);
int32_t DrcHoleClr_GetHoleText();
void DrcHoleClr_SetHoleOtherPin(int32_t v);
int32_t DrcHoleClr_GetHoleOtherPin();
void DrcHoleClr_SetHoleHoleOther(int32_t v);
int32_t DrcHoleClr_GetHoleHoleOther();

// 1 when the page's flag 0x40000 (same-net PIN/VIA check) is set, else 0.
void DrcOpt_SetSameNetPinVia(const DRCParam* param);
// 1 when the page's flag 0x200000 (same-net fill check) is set, else 0.
void DrcOpt_SetSameNetFill(const DRCParam* param);
int32_t DrcOpt_SameNetPinVia();
int32_t DrcOpt_SameNetFill();
