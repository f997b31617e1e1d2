// The physical net display: the data of one physical net shown with
// everything else flagged away, chosen by name in its panel (85) from the
// list of the board's physical nets; on request the logical net of the same
// name highlighted beside it.
#pragma once
#include <cstdint>
#include <memory>

#include "editor/common/net_name_model.h"
#include "editor/shell/panel_proc.h"

struct DDMContext;

inline constexpr int kPhysNetPanelNo = 85;
inline constexpr int kPhysNetTemplate = 306;
enum : int { kPhysNetName = 1729, kPhysNetPick = 1730 };

// Fills the list with the names of every physical net in order of
// discovery, each name once: the name of the net of that number, else the
// number in decimal.
void PhysNetNameList(DDMContext* ctx, NetNameList* list);
// The physical net number a listed name stands for: the number of the net
// of that name (*ask 1: the logical net of the same name may be shown too),
// else the name read as a decimal number (*ask 0).
int32_t PhysNetNumberOfName(DDMContext* ctx, const char* name, int* ask);
// Shows one physical net (asking about the logical net of the same number
// when 'ask' is set): 1 when it has data, else 0 after the message.
int PhysNetShow(DDMContext* ctx, int32_t netNo, int ask);
// The net's text in the panel's field; empty for a number below 1.
void PhysNetPanel_SetNetName(int32_t netNo);
std::string PhysNetPanel_NetName();

std::unique_ptr<PanelProc> PhysNetPanelProc();
void PhysNetPanelWindow_Register();
