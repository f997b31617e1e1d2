// The net-input log and the net-input parameters the ratsnest creation reads.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Netlist-file slots of the net input (files are indexed from 0).
inline constexpr int32_t kNetinFileSlots = 8;
// Result codes the ratsnest creation leaves in NetInParam::resultCode.
inline constexpr int32_t kNetinResultTooShort = 7;     // a rats was too short and was logged
inline constexpr int32_t kNetinResultLogFailed = -99;  // the log could not be written

// What the ratsnest creation reads of the editor's net-input settings.
struct NetInParam {
  int16_t ratsLevel[kNetinFileSlots];  // rats level of each netlist file
  int32_t flashAperture;               // aperture of the rats flash on the pins' vias
  int32_t resultCode;
};

// Writes the text (CP932 bytes, up to its terminator) to the log file; 1, and
// 1 without writing for no file (-1). A failed or short write sounds the stop
// beep, shows "Netin Log Write Error." with the stop icon and gives 0.
QNT_API int PDS_Netin_WriteLogData(plat::Hwnd owner, int logFd, const char* text);
// The rats level of a netlist file; 0 for an index outside the slots.
int16_t NetinFileRatsLevel(const NetInParam* param, int32_t fileIdx);
