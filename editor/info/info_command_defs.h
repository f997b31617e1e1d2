// The definitions of the information commands (editor/shell/command_def.h),
// each beside the others of its area. editor/command_table.cpp puts every
// area's definitions together in the order of their places, the first number of
// a definition.
#pragma once
#include "editor/info/chi_preview_dialog.h"
#include "editor/info/data_list_dialog.h"
#include "editor/info/info_commands.h"
#include "editor/info/part_height_dialog.h"
#include "editor/shell/command_def.h"
#include "editor/shell/menu_ids.h"

// Seven menu commands that open information dialogs, one row each, in ascending order of the first
// number, which decides a row's place once the areas are merged; a new row has to fit into that
// order. Every row is an edit-level command on the same route with no shared function. The rows
// differ in how the handler is wrapped: Owner passes a dialog that needs just the window,
// OwnerAndDesign is used for the part data and part height dialogs. These last two rows, part
// height and display check, are also the ones marked CMD_NORMAL_ONLY, and part height leaves its
// fourth-from-last group empty.
inline constexpr CommandDef kInfoCommands[] = {
    {800, MENU_LINE_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ラインデータ情報", nullptr, FUNC_ROUTE_D, 0,
     {280, 1, "ラ情", "ラインデータ情報"}, {30, 20, "  ライン", MEMBER_AS_SINGLE}, Ui(Owner<LineDataInfoDlg_Open>)},
    {810, MENU_RATS_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ラッツデータ情報", nullptr, FUNC_ROUTE_D, 0,
     {320, 1, "ﾗｯ情", "ラッツデータ情報"}, {30, 60, "  ラッツ", MEMBER_AS_SINGLE}, Ui(Owner<RatsDataInfoDlg_Open>)},
    {820, MENU_TEXT_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字データ情報", nullptr, FUNC_ROUTE_D, 0,
     {290, 1, "文情", "文字データ情報"}, {30, 30, "  文  字", MEMBER_AS_SINGLE}, Ui(Owner<TextDataInfoDlg_Open>)},
    {830, MENU_PLANE_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "塗り込みデータ情報", nullptr, FUNC_ROUTE_D, 0,
     {300, 1, "塗情", "塗り込みデータ情報"}, {30, 40, " 塗り込み", MEMBER_AS_SINGLE}, Ui(Owner<PlaneDataInfoDlg_Open>)},
    {850, MENU_PART_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品データ情報", nullptr, FUNC_ROUTE_D, 0,
     {310, 1, "部情", "部品データ情報"}, {30, 50, "  部  品", MEMBER_AS_SINGLE}, Ui(OwnerAndDesign<PartDataInfoDlg_Open>)},
    {860, MENU_PART_HEIGHT_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品データ情報", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY, {},
     {14, 130, " 部品高さ", MEMBER_DIM}, Ui(OwnerAndDesign<PartHeightDlg_Open>)},
    {880, MENU_PART_DISPLAY_CHECK, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品表示確認", nullptr, FUNC_ROUTE_D, CMD_NORMAL_ONLY,
     {1750, 8, "部示", "部品－部品表示確認"}, {14, 120, " VODOzavod", MEMBER_DIM}, Ui(Owner<ChiPreview_Open>)},
};
