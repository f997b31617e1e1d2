// Pin names shown part by part: the part status bit the drawing reads and
// the command that sets it, on every part or on the parts the user picks.
#pragma once
#include <cstdint>

#include "editor/shell/func_table.h"
#include "platform/msgbox.h"

// A placed part's status bit: its pins' names are drawn while the design's
// pin-name display is on.
inline constexpr uint32_t kPartPinNamesShown = 0x1000000u;

// Clears the bit on every part that has it, repainting them.
void PdpSymPinNamesOff(plat::Hwnd view);
// Sets it on every live part whose pins lie on a displayed level, repainting
// them.
void PdpSymPinNamesOn(plat::Hwnd view);
