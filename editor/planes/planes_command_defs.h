// The definitions of the plane commands (editor/shell/command_def.h), each
// beside the others of its area. editor/command_table.cpp puts every area's
// definitions together in the order of their places, the first number of a
// definition.
#pragma once
#include "editor/planes/planes_commands.h"
#include "editor/shell/command_def.h"
#include "editor/shell/menu_ids.h"

// Rows ascend by place, the first number, with gaps such as 1690 to 1740. The numbers in the two
// inner groups follow another order: move, delete and copy stand in that order by place, but carry
// 1300, 1320, 1310 and 30, 50, 40, so a new row needs each number chosen separately. An ordinary
// silk cut and its SMD twin share their command flags and member value, but sit in groups 20 and
// 34. Their handlers must not be swapped, because the handler is what stores the SMD mode before
// the shared worker runs. Fields are positional, so their order must match CommandDef.
inline constexpr CommandDef kPlanesCommands[] = {
    {1630, MENU_PLANE_CREATE, 100, FUNC_LEVEL_EDIT, "塗り込み作成", CMD_PlaneCreate, FUNC_ROUTE_T, 0, {1280, 5, "塗作", "塗り込み作成"},
     {27, 10, "  作  成", MEMBER_AS_SINGLE}},
    {1640, MENU_PLANE_CIRCLE_CREATE, 101, FUNC_LEVEL_EDIT, "塗り込み真円作成", CMD_PlaneCircleCreate, FUNC_ROUTE_T, CMD_BEEP_ONLY,
     {1290, 5, "塗円", "塗り込み真円作成"}, {27, 20, " 真円作成", MEMBER_MARKED}},
    {1650, MENU_PLANE_MOVE, 104, FUNC_LEVEL_EDIT, "塗り込み移動", CMD_PlaneMove, FUNC_ROUTE_T, 0, {1300, 5, "塗移", "塗り込み移動"},
     {27, 30, "  移  動", MEMBER_AS_SINGLE}},
    {1660, MENU_PLANE_DELETE, 105, FUNC_LEVEL_EDIT, "塗り込み削除", CMD_PlaneDelete, FUNC_ROUTE_T, 0, {1320, 5, "塗削", "塗り込み削除"},
     {27, 50, "  削  除", MEMBER_AS_SINGLE}},
    {1670, MENU_PLANE_COPY, 106, FUNC_LEVEL_EDIT, "塗り込み複写", CMD_PlaneCopy, FUNC_ROUTE_T, 0, {1310, 5, "塗複", "塗り込み複写"},
     {27, 40, "  複  写", MEMBER_AS_SINGLE}},
    {1680, MENU_PLANE_EDIT, 107, FUNC_LEVEL_EDIT, "塗り込み編集", CMD_PlaneEdit, FUNC_ROUTE_T, 0, {1330, 5, "塗編", "塗り込み編集"},
     {27, 60, "  編  集", MEMBER_AS_SINGLE}},
    {1690, MENU_PLANE_NET_NAME_EDIT, 108, FUNC_LEVEL_EDIT, "塗り込みネット名追加・削除", CMD_PlaneNetNameEdit, FUNC_ROUTE_T, 0,
     {1400, 5, "塗名", "塗り込みネット名追加・削除"}, {27, 130, " ネット名", MEMBER_AS_SINGLE}},
    {1740, MENU_FIGURE_TO_PLANE, 113, FUNC_LEVEL_EDIT, "閉図形塗り込み化", CMD_FigureToPlane, FUNC_ROUTE_T, 0,
     {1340, 5, "塗化", "閉図形塗り込み化"}, {27, 70, " 塗り込み化", MEMBER_AS_SINGLE}},
    {1750, MENU_AUTO_VOID, 114, FUNC_LEVEL_EDIT, "自動ボイド", CMD_AutoVoid, FUNC_ROUTE_T, CMD_OTHERS_WORKING | CMD_BEEP_ONLY,
     {1350, 5, "自ボ", "自動ボイド"}, {27, 80, " 自動ボイド", MEMBER_MARKED}},
    {1760, MENU_MANUAL_VOID, 118, FUNC_LEVEL_EDIT, "手動ボイド", CMD_ManualVoid, FUNC_ROUTE_T,
     CMD_OTHERS_WORKING | CMD_BEEP_ONLY, {1360, 5, "手ボ", "手動ボイド"}, {27, 90, " 手動ボイド", MEMBER_MARKED}},
    {1770, MENU_PLANE_TO_FIGURE, 115, FUNC_LEVEL_EDIT, "塗り込み閉図形化", CMD_PlaneToFigure, FUNC_ROUTE_T, 0,
     {1370, 5, "塗閉", "塗り込み閉図形化"}, {27, 100, " 閉図形化", MEMBER_AS_SINGLE}},
    {1780, MENU_PLANE_TO_FIGURE_BOX, 117, FUNC_LEVEL_EDIT, "塗り込み閉図形化BOX", CMD_PlaneToFigureBox, FUNC_ROUTE_T, CMD_BEEP_ONLY,
     {1380, 5, "塗閉", "塗り込み閉図形化BOX"}, {27, 110, "閉図形化BOX", MEMBER_AS_SINGLE}},
    {1830, MENU_HATCHING_DISPLAY, 116, FUNC_LEVEL_EDIT, "ハッチング表示", CMD_HatchingDisplay, FUNC_ROUTE_T, CMD_BEEP_ONLY,
     {1390, 5, "ﾊｯ表", "ハッチング表示"}, {27, 120, " ﾊｯﾁﾝｸﾞ表示", MEMBER_MARKED}},
    {2490, MENU_SILK_CUT_ALL, 652, FUNC_LEVEL_EDIT, "切断(全体)", CMD_SilkCutAll, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2130, 9, "切全", "編集－切断(全体)"}, {20, 10, "  全　体", MEMBER_DIM}},
    {2500, MENU_SILK_CUT_ALL_SMD, 654, FUNC_LEVEL_EDIT, "切断(全体) SMD", CMD_SilkCutAllSmd, FUNC_ROUTE_T, CMD_NORMAL_ONLY,
     {2140, 9, "切SA", "編集－切断(全体) SMD"}, {34, 10, "  全　体", MEMBER_DIM}},
    {2510, MENU_SILK_CUT_BOX, 653, FUNC_LEVEL_EDIT, "切断（BOX）", CMD_SilkCutBox, FUNC_ROUTE_T, CMD_PARENT_ONLY,
     {2150, 9, "切Ｂ", "編集－切断（BOX）"}, {20, 20, "  ＢＯＸ", MEMBER_AS_SINGLE}},
    {2520, MENU_SILK_CUT_SINGLE, 657, FUNC_LEVEL_EDIT, "切断（SINGLE）", CMD_SilkCutSingle, FUNC_ROUTE_T, 0,
     {2160, 9, "切単", "編集－切断（SINGLE）"}, {20, 30, "  SINGLE", MEMBER_AS_SINGLE}},
    {2530, MENU_SILK_CUT_BOX_SMD, 655, FUNC_LEVEL_EDIT, "切断（BOX） SMD", CMD_SilkCutBoxSmd, FUNC_ROUTE_T, CMD_PARENT_ONLY,
     {2170, 9, "切SB", "編集－切断（BOX） SMD"}, {34, 20, "  ＢＯＸ", MEMBER_AS_SINGLE}},
    {2540, MENU_SILK_CUT_SINGLE_SMD, 658, FUNC_LEVEL_EDIT, "切断（SINGLE） SMD", CMD_SilkCutSingleSmd, FUNC_ROUTE_T, 0,
     {2180, 9, "切SS", "編集－切断（SINGLE） SMD"}, {34, 30, "  SINGLE", MEMBER_AS_SINGLE}},
};
