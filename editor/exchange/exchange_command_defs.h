// The definitions of the exchange formats and list outputs
// (editor/shell/command_def.h), each beside the others of its area.
// editor/command_table.cpp puts every area's definitions together in the order
// of their places, the first number of a definition.
#pragma once
#include "editor/exchange/dxf_in_cmd.h"
#include "editor/exchange/dxf_out_cmd.h"
#include "editor/exchange/exchange_commands.h"
#include "editor/exchange/idf_out.h"
#include "editor/exchange/table_print_dialog.h"
#include "editor/exchange/table_print_launch.h"
#include "editor/shell/command_def.h"
#include "editor/shell/dialog_commands.h"
#include "editor/shell/menu_ids.h"

// The rows stand in ascending order of their place, 600 to 3110, and a new row must keep that
// order. A row takes one of two shapes. Those on FUNC_ROUTE_D have a null handler and
// FUNC_NO_SHARED, and what they start is given only by the Ui(...) entry at the end. Those on
// FUNC_ROUTE_T or FUNC_ROUTE_P name a CMD_ handler and carry a number in place of FUNC_NO_SHARED;
// of these only place 3060 has a Ui entry as well, pairing its dialog with a HasEntry condition.
// Being inline constexpr, the table is one constant shared by every source that includes it.
inline constexpr CommandDef kExchangeCommands[] = {
    {600, MENU_IDF_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "IDF出力", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY, {},
     // A member has no IDF output: the row reads as the input, and starts nothing.
     {1, 120, " IDF 出力", MEMBER_NO_COMMAND | MEMBER_DIM, " IDF 入力"}, Ui(OwnerAndDesign<IdfOutMain>)},
    {610, MENU_DXF_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DXF出力", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {240, 0, "DXFO", "DXF出力"}, {1, 100, " DXF 出力", MEMBER_DIM}, Ui(OwnerAndDesign<DxfOutMain>)},
    {620, MENU_DXF_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DXF入力", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {250, 0, "DXFI", "DXF入力"}, {1, 110, " DXF 入力", MEMBER_DIM}, Ui(OwnerAndDesign<DxfInMain>)},
    {2940, MENU_TEXT_CHECK_LOG, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字チェック", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {2430, 14, "文ﾁｪ", "文字チェック"}, {61, 10, " 文字ﾁｪｯｸ", MEMBER_AS_SINGLE}, Ui(Owner<CMD_TextCheckLog>)},
    {3040, MENU_SPECTRA_OUT, 805, FUNC_LEVEL_EDIT, "ｽﾍﾟｸﾄﾗｱｳﾄ変換", CMD_SpectraOut, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2570, 12, "SP出", "ｽﾍﾟｸﾄﾗｱｳﾄ変換"}, {63, 10, " ｽﾍﾟｸﾄﾗｱｳﾄ", MEMBER_AS_SINGLE}},
    {3050, MENU_SPECTRA_OUT_BOARD_SIM, 809, FUNC_LEVEL_EDIT, "ｽﾍﾟｸﾄﾗｱｳﾄBoardSim用", CMD_SpectraOutBoardSim, FUNC_ROUTE_T,
     CMD_NORMAL_ONLY, {2580, 12, "Sim", "ｽﾍﾟｸﾄﾗｱｳﾄBoardSim用"}, {63, 30, " Sim Out", MEMBER_AS_SINGLE}},
    {3060, MENU_SPECTRA_IN, 800, FUNC_LEVEL_EDIT, "スペクトライン", CMD_SpectraIn, FUNC_ROUTE_P, CMD_NORMAL_ONLY,
     {2590, 12, "SP入", "スペクトライン"}, {63, 20, " ｽﾍﾟｸﾄﾗｲﾝ", MEMBER_AS_SINGLE},
     Ui(DLGCMD_SpectraIn, HasEntry<&ShellEntries::spInSelectSpwFile>)},
    {3070, MENU_TEXT_LIST, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字リスト", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {2540, 11, "文字", "文字リスト"}, {23, 60, " 文字リスト", MEMBER_DIM}, Ui(Owner<CMD_TextListOut>)},
    {3090, MENU_TABLE_PRINT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "表出力", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {2530, 11, "表出", "表出力"}, {23, 50, " 表出力", MEMBER_DIM}, Ui(Owner<TablePrintDialog>)},
    {3110, MENU_TESTER_DATA, 808, FUNC_LEVEL_EDIT, "ﾃｽﾀﾃﾞｰﾀ", CMD_TesterData, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2560, 11, "ピ座", "ﾃｽﾀﾃﾞｰﾀ"}, {23, 80, "PIN座標出力", MEMBER_DIM}},
};
