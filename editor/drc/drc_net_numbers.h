// Net number assignment of the design rule check: after the copper has been
// merged into physical nets (drc_nets), each physical net gets its final
// number (with net comparison, the logical net most of its pins carry), the
// numbers are written back into the design's records, and the net comparison
// files are written. Also the small net steps of the run: the reset of the
// physical-net fields before the conversion, the logical-net update after a
// clean check and the count of logical nets; and the net-file command's
// numbering of the pins by their logical nets.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DDMLHead;
struct DRCParam;

// The number the next physical net that wins no logical net gets; it rises
// by one with every use.
int32_t& DrcNet_NewNetNo();

// The run's signal-via list (the run hands it over before the conversion;
// null: none). The reset and the write-back change its physical nets.
void DrcNet_SetSignalViaList(DDMLHead* list);

// ---- The table's closing operations (states as in drc_nets.h) ----------------

// Group and state of a number: 0, or -1 with group -1 and state 0 for no net.
int16_t DrcNet_GetGroup(int32_t n, int32_t* group, int16_t* state);
// Every entry in 'state' is closed with group 'value'.
void DrcNet_CloseState(int16_t state, int16_t value);
// Closes e's group (entries in 'state' with e's group) as 'value'; -1 when
// e has no group or another state, else 0.
int DrcNet_RenumberGroup(int16_t state, int32_t e, int32_t value);
// Closes every entry in 'state' with e's logical net as that net; -1 when e
// has no logical net or another state, else 0.
int DrcNet_GroupByLogicNet(int16_t state, int32_t e, int32_t ignored);
// Closes e's group as the logical net most of its pins carry (ties: the one
// met first; none: *newNetNo, which then rises) and takes that net from every
// other open entry; -1 when e has no group or another state, else 0.
int DrcNet_VoteLogicNet(int16_t state, int32_t e, int32_t* newNetNo);

// Close the table and turn the first 'count' per-record nets into final
// numbers: by logical net (net-file command) or by physical net (the run).
int DrcNet_AssignLogicNets(int32_t count);
// With 'compare' a physical net takes its pins' majority logical net, else
// the physical nets are numbered from 1000 in the order of their first record.
int DrcNet_AssignPhysNets(int32_t count, bool compare);

// ---- The design's records -------------------------------------------------------

// Replaces the table numbers in the physical-net fields of pins, figure vias,
// the run's signal vias, figure lines and arcs, signal lines and fills of the
// check levels by the final numbers.
void DrcNet_ApplyNetNumbers(DDMContext* ctx);
// Sets the physical-net fields of figure vias, signal vias and the figure
// lines and arcs of the check levels from 1 up to -1.
void DrcNet_ClearPhysNets(DDMContext* ctx);
// After a check without errors: the logical nets of figure vias, lines and
// arcs become their physical nets; always: the net key of the fills of the
// check levels becomes their physical net. 1.
int DrcNet_UpdateLogicNets(DDMContext* ctx, int32_t errorCount);
// Steps no run takes (kept with the others):
// the physical net holding a fill of the check levels from 1 up takes the
// fill's net key (key 1 or more): its group is closed as that number in the
// states "numbered" (16) and "one pin with copper" (4). 1.
int DrcNet_ApplyPlaneNets(DDMContext* ctx);
// The number of distinct nets among the first 'count' per-record nets,
// compared as their numbers' texts.
int32_t DrcNet_CountPhysNets(plat::Hwnd owner, int32_t count);
// The greatest width of the line table's rows in use; 0 without rows.
int32_t DrcNet_MaxLineWidth(DDMContext* ctx);
// The number of distinct logical nets of the live pins (at most 10000); 0
// when its list cannot be had (after the heap's message).
int32_t Drc_LogicNetCount();

// ---- The files -----------------------------------------------------------------

// The run's net files by the check parameters; the pin-record file is
// removed afterwards. 1, or 0 when no pin record was written.
int DrcNet_OutputRunFiles(DDMContext* ctx, plat::Hwnd view, int ignored, const DRCParam* param);

// The net-file command: numbers every live pin as its own net of state 8
// (state 1 for a negative pin number) for DrcNet_OutNetFile.
int DrcNet_SetPinTable();
// The number DrcNet_SetPinTable gave the pin record; -1 when none.
int32_t DrcNet_PinTableNumber(const QNFigRec* pin);
// Writes the logical netlist as a net file (stored path), one unwrapped line
// per logical net; the pin-record file is removed afterwards. 1, or 0 when
// no pin record was written.
int DrcNet_OutNetFile(plat::Hwnd owner, const char* path);

// Tests: a count above 0 stands in for Drc_LogicNetCount's answer; 0 counts
// the design again.
void Drc_SetLogicNetCountForTest(int32_t count);
