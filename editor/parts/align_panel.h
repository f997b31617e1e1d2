// The aligned placement's pitch panel: one value field of the pitch in mm,
// reset to 1.27 whenever the panel is shown, edited in the keyboard value
// box. The pitch is kept in the panel's record, where the placement reads it.
#pragma once
#include <memory>

#include "editor/shell/panel_proc.h"

inline constexpr int kAlignPanelNo = 41, kAlignTemplate = 234, kAlignPitchField = 1501;
inline constexpr double kAlignPitchDefault = 1.27;

// The pitch in the record (words 0 and 1 as one double).
double AlignPitch(const PanelRecord* record);
void AlignPitch_Set(PanelRecord* record, double mm);
// The pitch of the main window's panel record; the default without one.
double AlignPitch_Current();

std::unique_ptr<PanelProc> AlignPitchPanelProc(PanelRecord* record);
void AlignPanelWindow_Register();
