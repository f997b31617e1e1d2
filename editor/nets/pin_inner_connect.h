// Connecting the pins of chosen nets to chosen inner via layers with a thermal
// land, or clearing that connection, in designs that use defined vias: the
// command's dialog without its window (the rows it shows, the selections it
// allows, the run and its end message) and the hook tests answer it through.
#pragma once
#include <string>
#include <vector>

#include "core/tables/via_numbers.h"

struct DDMContext;

inline constexpr char kPinInnCaption[] = "内層接続";

// One row of the net list and of the via-layer list (CP932).
std::string PinInnConn_NetRow(const PinInnNetEntry& e);
std::string PinInnConn_LayerRow(const PinInnViaLayerEntry& e);

// The net rows the user selected: each entry's flag follows its row, except a
// locked net's, which stays clear (and its row is cleared in 'selected').
// True when a locked row was refused.
bool PinInnConn_SelectNets(DDMContext* ctx, PinInnConnParam* p, std::vector<bool>& selected);
void PinInnConn_SelectLayers(PinInnConnParam* p, const std::vector<bool>& selected);
// OK: the pins changed and the end message of the mode (UTF-8).
std::string PinInnConn_Ok(DDMContext* ctx, PinInnConnParam* p);

// The dialog as the command runs it, on the UI thread: replaced by tests
// (null puts the window back).
using PinInnConnDialogFn = void (*)(DDMContext* ctx, PinInnConnParam* p);
void PinInnConn_SetDialogHook(PinInnConnDialogFn fn);
