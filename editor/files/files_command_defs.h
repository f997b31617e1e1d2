// The definitions of the file commands (editor/shell/command_def.h), each
// beside the others of its area. editor/command_table.cpp puts every area's
// definitions together in the order of their places, the first number of a
// definition.
#pragma once
#include "editor/files/files_commands.h"
#include "editor/files/part_list_command.h"
#include "editor/shell/command_def.h"
#include "editor/shell/dialog_commands.h"
#include "editor/shell/menu_ids.h"

// Ties each file command's menu number to its level, labels, handler and dialog step, in rows that
// rise by place from 420 to 3080. The symbol list row has no handler and does its work in its Ui
// entry alone. Both save rows run CMD_PcbSave, but only the save-as row brings DLGCMD_SaveAs. The
// four footprint rows likewise share CMD_FootprintMake and DLGCMD_Footprint and differ in the
// index 0 to 3, which has to keep the generator order of footprint_make.h: QFP, SOP, chip, BGA.
// Members a row leaves out, as the PCB read row does after its route, take their defaults.
inline constexpr CommandDef kFilesCommands[] = {
    {420, MENU_PART_LIST_SELECT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ｼﾝﾎﾞﾙﾘｽﾄ選択", nullptr, FUNC_ROUTE_D, 0,
     {130, 13, "Ｃ", "ｼﾝﾎﾞﾙﾘｽﾄ選択"}, {}, Ui(Plain<CMD_SymbolListSelect>)},
    {470, MENU_PCB_READ, 900, FUNC_LEVEL_EDIT, "ＰＣＢ読み込み", CMD_PcbRead, FUNC_ROUTE_P},
    {480, MENU_PCB_SAVE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ上書き登録", CMD_PcbSave, FUNC_ROUTE_P, 0,
     {150, 0, "上書", "ＰＣＢ上書き登録"}, {1, 10, " 上書き登録", MEMBER_AS_SINGLE}},
    {490, MENU_PCB_SAVE_AS, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ名前付登録", CMD_PcbSave, FUNC_ROUTE_P, CMD_OTHERS_WORKING,
     {160, 0, "名変", "ＰＣＢ名前付登録"}, {1, 20, " 名前付登録", MEMBER_AS_SINGLE}, Ui(DLGCMD_SaveAs)},
    {500, MENU_FOLDER_CHANGE, 12, FUNC_LEVEL_EDIT, "フォルダ変更", CMD_FolderChange, FUNC_ROUTE_T, CMD_OTHERS_WORKING,
     {170, 0, "ﾌｫ変", "フォルダ変更"}, {1, 30, " ﾌｫﾙﾀﾞ変更", MEMBER_AS_SINGLE}},
    {510, MENU_TPW_MERGE, 14, FUNC_LEVEL_EDIT, "ＴＰＷ合成", CMD_TpwMerge, FUNC_ROUTE_P, 0, {180, 0, "合成", "ＴＰＷ合成"},
     {1, 40, " 合成(TPW)", MEMBER_DIM}, Ui(DLGCMD_TpwMerge, HasEntry<&ShellEntries::mergeConfirm>)},
    {520, MENU_SIG_LINE_MERGE, 18, FUNC_LEVEL_EDIT, "信号線合成", CMD_SigLineMerge, FUNC_ROUTE_P, 0, {190, 0, "合ﾊﾟ", "信号線合成"},
     {1, 50, " 合成(ﾊﾟﾀｰﾝ)", MEMBER_DIM}, Ui(DLGCMD_SigLineMerge, HasEntry<&ShellEntries::patternMergeConfirm>)},
    {550, MENU_COMPRESS, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "圧縮", CMD_Compress, FUNC_ROUTE_P,
     CMD_OTHERS_WORKING | CMD_BEEP_ONLY, {200, 0, "圧縮", "圧縮"}, {1, 60, "  圧  縮", MEMBER_MARKED}},
    {2860, MENU_FOOTPRINT_QFP, 416, FUNC_LEVEL_EDIT, "QFP作成", CMD_FootprintMake, FUNC_ROUTE_P, CMD_NORMAL_ONLY,
     {2300, 10, "QFP", "ﾁｬｲﾙﾄﾞ－QFP作成"}, {65, 10, " QFP作成", MEMBER_AS_SINGLE},
     Ui(DLGCMD_Footprint, DLGCMD_HasFootprintMaker<0>)},
    {2870, MENU_FOOTPRINT_SOP, 417, FUNC_LEVEL_EDIT, "SOP作成", CMD_FootprintMake, FUNC_ROUTE_P, CMD_NORMAL_ONLY,
     {2310, 10, "SOP", "ﾁｬｲﾙﾄﾞ－SOP作成"}, {65, 20, " SOP作成", MEMBER_AS_SINGLE},
     Ui(DLGCMD_Footprint, DLGCMD_HasFootprintMaker<1>)},
    {2880, MENU_FOOTPRINT_CHIP, 418, FUNC_LEVEL_EDIT, "CHIP作成", CMD_FootprintMake, FUNC_ROUTE_P, CMD_NORMAL_ONLY,
     {2320, 10, "CHIP", "ﾁｬｲﾙﾄﾞ－CHIP作成"}, {65, 30, " CHIP作成", MEMBER_AS_SINGLE},
     Ui(DLGCMD_Footprint, DLGCMD_HasFootprintMaker<2>)},
    {2890, MENU_FOOTPRINT_BGA, 419, FUNC_LEVEL_EDIT, "BGA作成", CMD_FootprintMake, FUNC_ROUTE_P, CMD_NORMAL_ONLY,
     {2330, 10, "BGA", "ﾁｬｲﾙﾄﾞ－BGA作成"}, {65, 40, " BGA作成", MEMBER_AS_SINGLE},
     Ui(DLGCMD_Footprint, DLGCMD_HasFootprintMaker<3>)},
    {3080, MENU_TEMPLATE_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ﾃﾝﾌﾟﾚｰﾄ出力", CMD_TemplateOut, FUNC_ROUTE_P, CMD_NORMAL_ONLY,
     {2550, 11, "ﾃﾝﾌﾟ", "ﾃﾝﾌﾟﾚｰﾄ出力"}, {23, 70, "ﾃﾝﾌﾟﾚｰﾄ出力", MEMBER_DIM},
     Ui(DLGCMD_TemplateOut, HasEntry<&ShellEntries::templateOutDialog>)},
};
