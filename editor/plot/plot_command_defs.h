// The definitions of the photoplot and plot outputs
// (editor/shell/command_def.h), each beside the others of its area.
// editor/command_table.cpp puts every area's definitions together in the order
// of their places, the first number of a definition.
#pragma once
#include "editor/plot/drill_data.h"
#include "editor/plot/gb_in_param.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/hp_commands.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/plot_commands.h"
#include "editor/shell/command_def.h"
#include "editor/shell/menu_ids.h"

inline constexpr CommandDef kPlotCommands[] = {
    {560, MENU_GERBER_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ガーバーデータ作成", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {210, 0, "ＧＢ", "ガーバーデータ作成"}, {1, 70, " ＧＢ作成", MEMBER_DIM}, Ui(Owner<GbOutMain>)},
    {570, MENU_PLOT_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "プロットデータ作成", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {220, 0, "ＨＰ", "プロットデータ作成"}, {1, 80, " ＨＰ作成", MEMBER_DIM}, Ui(Owner<HpOutMain>)},
    {580, MENU_GERBER_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ガーバーデータＩＮ", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {230, 0, "GBｲﾝ", "ガーバーデータＩＮ"}, {1, 90, " ＧＢイン", MEMBER_DIM}, Ui(Owner<GbInMain>)},
    {590, MENU_DRILL_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ドリルデータ作成", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY, {}, {},
     Ui(Owner<DrillDataMain>)},
};
