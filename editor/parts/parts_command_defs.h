// The definitions of the part commands (editor/shell/command_def.h), each
// beside the others of its area. editor/command_table.cpp puts every area's
// definitions together in the order of their places, the first number of a
// definition.
#pragma once
#include "dialogs/footprint/footprint_dialogs.h"
#include "editor/parts/part_in_dialog.h"
#include "editor/parts/parts_commands.h"
#include "editor/shell/command_def.h"
#include "editor/shell/menu_ids.h"

// Binds each part command's menu entry to what runs it, together with its names, button and
// side-menu texts. Rows routed FUNC_ROUTE_T carry a handler from parts_commands.h; the two routed
// FUNC_ROUTE_D have nullptr there, FUNC_NO_SHARED as their third value, and end in a Ui(...) entry
// instead. A row is told apart by its menu id, not its text: 読込ＰＣＢ names both 2820 and 2830, and
// the label 展全 stands at 2430 and 2460. Rows rise by first number, so a new one belongs between
// its neighbours. Fields are positional, and trailing ones left out, as in row 290, are
// value-initialised.
inline constexpr CommandDef kPartsCommands[] = {
    {290, MENU_TOGGLE_PIN_NAMES, 15, FUNC_LEVEL_TABLE, "ピン名表示切り替え", CMD_TogglePinNames, FUNC_ROUTE_T},
    {2110, MENU_PART_PLACE, 400, FUNC_LEVEL_EDIT, "部品配置", CMD_PartPlace, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {1680, 8, "部配", "部品－部品配置"}, {14, 10, "  配  置", MEMBER_DIM}},
    {2130, MENU_PART_MOVE, 401, FUNC_LEVEL_EDIT, "部品移動(シングル)", CMD_PartMove, FUNC_ROUTE_T, 0,
     {1700, 8, "部単", "部品－部品移動(シングル)"}, {14, 30, " 移動（単）", MEMBER_AS_SINGLE}},
    {2140, MENU_PART_BOX_MOVE, 412, FUNC_LEVEL_EDIT, "部品移動(矩形)", CMD_PartBoxMove, FUNC_ROUTE_T, 0,
     {1710, 8, "部矩", "部品－部品移動(矩形)"}, {14, 40, " 移動(矩形)", MEMBER_AS_SINGLE}},
    {2150, MENU_PART_DELETE, 402, FUNC_LEVEL_EDIT, "部品削除", CMD_PartDelete, FUNC_ROUTE_T, 0, {1720, 8, "部削", "部品－部品削除"},
     {14, 50, "  削  除", MEMBER_AS_SINGLE}},
    {2160, MENU_PART_COPY, 403, FUNC_LEVEL_EDIT, "部品複写", CMD_PartCopy, FUNC_ROUTE_T, 0, {1730, 8, "部複", "部品－部品複写"},
     {14, 60, "  複  写", MEMBER_AS_SINGLE}},
    {2170, MENU_PART_ALIGN_PLACE, 340, FUNC_LEVEL_EDIT, "配置", CMD_PartAlignPlace, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {1760, 8, "配置", "部品－配置"}, {43, 10, "  配  置", MEMBER_AS_SINGLE}},
    {2180, MENU_ALIGN_TARGET_SET, 341, FUNC_LEVEL_EDIT, "対象指定", CMD_AlignTargetSet, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {1770, 8, "指定", "部品－対象指定"}, {43, 20, " 対象指定", MEMBER_AS_SINGLE}},
    {2190, MENU_ALIGN_TARGET_RELEASE, 342, FUNC_LEVEL_EDIT, "対象解除", CMD_AlignTargetRelease, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {1780, 8, "解除", "部品－対象解除"}, {43, 30, " 対象解除", MEMBER_AS_SINGLE}},
    {2430, MENU_SILK_EXPAND_ALL, 650, FUNC_LEVEL_EDIT, "SILK展開(全体)", CMD_SilkExpandAll, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2100, 9, "展全", "編集－SILK展開(全体)"}, {19, 10, "  全　体", MEMBER_DIM}},
    {2440, MENU_SILK_EXPAND_BOX, 651, FUNC_LEVEL_EDIT, "SILK展開（BOX）", CMD_SilkExpandBox, FUNC_ROUTE_T, 0,
     {2110, 9, "展Ｂ", "編集－SILK展開（BOX）"}, {19, 20, "  ＢＯＸ", MEMBER_AS_SINGLE}},
    {2450, MENU_SILK_EXPAND_SINGLE, 656, FUNC_LEVEL_EDIT, "SILK展開（SINGLE）", CMD_SilkExpandSingle, FUNC_ROUTE_T, 0,
     {2120, 9, "展単", "編集－SILK展開（SINGLE）"}, {19, 30, "  SINGLE", MEMBER_AS_SINGLE}},
    {2460, MENU_PART_EXPAND_ALL, 659, FUNC_LEVEL_EDIT, "部品展開(全体)", CMD_PartExpandAll, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2340, 10, "展全", "ﾁｬｲﾙﾄﾞ－部品展開(全体)"}, {68, 10, "  全　体", MEMBER_AS_SINGLE}},
    {2470, MENU_PART_EXPAND_BOX, 660, FUNC_LEVEL_EDIT, "部品展開（BOX）", CMD_PartExpandBox, FUNC_ROUTE_T, 0,
     {2350, 10, "展Ｂ", "ﾁｬｲﾙﾄﾞ－部品展開（BOX）"}, {68, 20, "  ＢＯＸ", MEMBER_AS_SINGLE}},
    {2480, MENU_PART_EXPAND_SINGLE, 661, FUNC_LEVEL_EDIT, "部品展開（SINGLE）", CMD_PartExpandSingle, FUNC_ROUTE_T, 0,
     {2360, 10, "展単", "ﾁｬｲﾙﾄﾞ－部品展開（SINGLE）"}, {68, 30, "  SINGLE", MEMBER_AS_SINGLE}},
    {2770, MENU_PART_PIN_CREATE, 405, FUNC_LEVEL_EDIT, "部品ピン作成", CMD_PartPinCreate, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2210, 10, "部ピ", "ﾁｬｲﾙﾄﾞ－部品ピン作成"}, {21, 10, "  部品PIN", MEMBER_DIM}},
    {2780, MENU_AUTO_PIN_CREATE, 406, FUNC_LEVEL_EDIT, "自動ピン作成", CMD_AutoPinCreate, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2220, 10, "自ピ", "ﾁｬｲﾙﾄﾞ－自動ピン作成"}, {21, 20, "  自動PIN", MEMBER_DIM}},
    {2790, MENU_SMD_PIN_CREATE, 407, FUNC_LEVEL_EDIT, "SMDピン作成", CMD_SmdPinCreate, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2230, 10, "SMD", "ﾁｬｲﾙﾄﾞ－SMDピン作成"}, {21, 30, "  SMDPIN", MEMBER_DIM}},
    {2810, MENU_READ_HD, 409, FUNC_LEVEL_EDIT, "読込ＨＤ", CMD_ReadHd, FUNC_ROUTE_T, 0, {2250, 10, "読HD", "ﾁｬｲﾙﾄﾞ－読込ＨＤ"},
     {21, 50, "  読込ＨＤ", MEMBER_AS_SINGLE}},
    {2820, MENU_READ_PCB_PICK, 410, FUNC_LEVEL_EDIT, "読込ＰＣＢ", CMD_ReadPcbPick, FUNC_ROUTE_T, 0,
     {2260, 10, "読Pﾏ", "ﾁｬｲﾙﾄﾞ－読込ＰＣＢ"}, {62, 20, " ﾏｳｽ指定", MEMBER_AS_SINGLE}},
    {2830, MENU_READ_PCB_BY_SYMBOL, 415, FUNC_LEVEL_EDIT, "読込ＰＣＢ", CMD_ReadPcbBySymbol, FUNC_ROUTE_T, 0,
     {2270, 10, "読Pｼ", "ﾁｬｲﾙﾄﾞ－読込ＰＣＢ"}, {62, 10, " ｼﾝﾎﾞﾙ指定", MEMBER_AS_SINGLE}},
    {2850, MENU_OLD_PART_CONVERT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "旧部品変換", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {2290, 10, "旧部", "ﾁｬｲﾙﾄﾞ－旧部品変換"}, {21, 80, " 旧部品変換", MEMBER_DIM}, Ui(Design<DLG_ChildConv>)},
    {3030, MENU_PART_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品イン", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {2510, 11, "部ｲﾝ", "部品イン"}, {23, 30, " 部品イン", MEMBER_DIM}, Ui(Owner<CMD_PartIn>)},
};
