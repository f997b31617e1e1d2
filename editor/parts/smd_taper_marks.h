// The pad and part marks of the SMD taper commands: a pad search marks the
// pin of each pad it takes (pin mark 0x4000) and the part holding it (part
// mark 2); the runs then visit only marked parts and pins, and the marks are
// taken off again when a run or a step ends. The manual void command shares
// them.
#pragma once
#include <cstdint>
#include <vector>

struct DataPH;

inline constexpr uint32_t kSmdPinMark = 0x4000;  // on a part's pin record
inline constexpr uint32_t kSmdPartMark = 0x4;    // on a placed part's status

// The first live pin of the part (key partKey) with that pin number gets the
// mask (set: its bit 2 cleared as well) or loses it. 0.
int PdpPinSetMark(int32_t pinNo, int set, uint32_t mask, int32_t partKey);
// The mask taken off every live pin of the part.
void PdpPinClearMarks(uint32_t mask, int32_t partKey);
// PdpPinClearMarks for every live part carrying the part mark.
void PdpMarkedPartsClearPins(uint32_t mask);
// Every live part loses the pin marks of its pins; a part carrying the part
// mark loses it too and the view repaints the part (with the pads standing
// out of its body).
void PdpRedrawMarkedParts();

// The serials of the live placed parts, oldest first. Runs that insert
// look each part up again by its serial (an insertion may move pages).
std::vector<int16_t> PdpLivePartSerials();
// The part of the serial, or null.
DataPH* PdpPartBySerial(int16_t serial);
// The placed part's key (its pin pages carry it).
int32_t PdpPartKey(const DataPH* part);
