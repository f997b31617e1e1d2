// What the signal corner commands (add, move, delete) share: their panel,
// the edge catch while they run, the angle-locked point, the texts of their
// refusals, the via numbers at the ends of picked segments, and the via
// number a pin or via takes again after a corner went back.
#pragma once
#include <cstdint>
#include <string>

#include "platform/msgbox.h"

struct DDMContext;
struct SelectObj;

// Shows option panel n from the command thread.
void CornerPanelShow(int n);
// The environment's edge catch mode while a corner command runs (1) or not.
void CornerEdgeCatch(int32_t on);
// The environment's angle lock is on.
bool CornerLockOn();

// The text (CP932) of a refusal code of the corner add (move false) or the
// corner move; empty for a code that only beeps.
std::string CornerErrorText(DDMContext* ctx, int code, bool move);
// An error beep and the code's text in the message strip.
void CornerRefused(DDMContext* ctx, int code, bool move);

// With defined vias in use, the via numbers at the start and end of every
// segment the selection names on a string page are derived again. 1, or 0
// at the first refusal; 1 for a missing or empty selection.
int SigSelDefViaCheck(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int32_t net);

// After a corner went back: the pin (element number) takes a via number
// derived again and gives it to its part pin, reported to the members (the
// pin as it was, then its point under the new number). False, with the pin
// left as it was and nothing reported, when the part's pin page cannot be
// found; true otherwise (also for element 0 or no such pin).
bool CornerRestorePinViaNo(DDMContext* ctx, int32_t net, int32_t element);
// The same for a signal via (the via as it was reported).
void CornerRestoreViaViaNo(DDMContext* ctx, int32_t net, int32_t element);
