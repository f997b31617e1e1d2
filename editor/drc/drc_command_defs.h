// The definitions of the design-rule check commands
// (editor/shell/command_def.h), each beside the others of its area.
// editor/command_table.cpp puts every area's definitions together in the order
// of their places, the first number of a definition.
#pragma once
#include "editor/drc/drc_commands.h"
#include "editor/shell/command_def.h"
#include "editor/shell/menu_ids.h"

inline constexpr CommandDef kDrcCommands[] = {
    {2950, MENU_DRC_SETTING, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DRC設定", CMD_DrcSetting, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2370, 14, "設定", "DRC設定"}, {35, 10, "  設  定", MEMBER_DIM}},
};
