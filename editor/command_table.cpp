// The editor's command table: every menu command's row, assembled here from
// the handlers each area folder declares in its <area>_commands.h.
//
// NOTES ON THE DESIGN
// (1) Rows stand in the table's own order, group by group as the comments
//     name them; a group mixes areas. Lookups take the first match, so the
//     order decides which of two rows sharing a menu id or a function number
//     a lookup finds: a row is never moved to sit beside its area.
// (2) The shell knows the table only through its declaration in
//     editor/shell/func_table.h, so no shell file depends on an area.
// (3) The table is constant-initialised: the engine indexes it while static
//     objects are still being built, and tests copy rows from it.
#include "editor/artwork/artwork_commands.h"
#include "editor/drc/drc_commands.h"
#include "editor/edit/edit_commands.h"
#include "editor/exchange/exchange_commands.h"
#include "editor/figure/figure_commands.h"
#include "editor/files/files_commands.h"
#include "editor/info/info_commands.h"
#include "editor/nets/nets_commands.h"
#include "editor/parts/parts_commands.h"
#include "editor/planes/planes_commands.h"
#include "editor/plot/plot_commands.h"
#include "editor/routing/routing_commands.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/origin_move.h"
#include "editor/shell/view_commands.h"

constinit const FuncTblRec FuncTbl[] = {
    // Engine rows
    {0, FUNC_NO_RESPONSE_WAIT, CMD_ResponseWait, FUNC_LEVEL_ENGINE, "レスポンス待ち"},
    {0, FUNC_NO_ROOT, CMD_RootApp, FUNC_LEVEL_ENGINE, "ルートアプリ"},
    {0, FUNC_NO_MENU_SELECT, CMD_MenuSelect, FUNC_LEVEL_ENGINE, "メニュー選択"},
    // Top-level modes
    // View, display and window commands
    {137, 137, CMD_ZoomArea, FUNC_LEVEL_VIEW, "エリア指定ズーム"},
    {134, FUNC_NO_SHARED, CMD_ZoomDown, FUNC_LEVEL_VIEW, "ズームダウン"},
    {117, FUNC_NO_SHARED, CMD_ZoomUp, FUNC_LEVEL_VIEW, "ズームアップ"},
    {132, 132, CMD_Pan, FUNC_LEVEL_VIEW, "パン"},
    {131, FUNC_NO_SHARED, CMD_ZoomByFactor, FUNC_LEVEL_VIEW, "倍率指定ズーム"},
    {130, FUNC_NO_SHARED, CMD_Redraw, FUNC_LEVEL_VIEW, "再表示"},
    {138, FUNC_NO_SHARED, CMD_InputGridNext, FUNC_LEVEL_VIEW, "入力グリッド変更"},
    {193, FUNC_NO_SHARED, CMD_InputGridPrev, FUNC_LEVEL_VIEW, "入力グリッド変更"},
    {127, FUNC_NO_SHARED, CMD_ShowAll, FUNC_LEVEL_VIEW, "全データ表示"},
    {126, FUNC_NO_SHARED, CMD_PreviousArea, FUNC_LEVEL_VIEW, "前エリア表示"},
    {203, FUNC_NO_SHARED, CMD_AreaBack, FUNC_LEVEL_VIEW, "←エリア表示"},
    {204, FUNC_NO_SHARED, CMD_AreaForward, FUNC_LEVEL_VIEW, "→エリア表示"},
    {157, FUNC_NO_RELATIVE_BASE, CMD_RelativeBase, FUNC_LEVEL_VIEW, "相対値ベース座標"},
    {158, FUNC_NO_SHARED, CMD_GridDisplay, FUNC_LEVEL_VIEW, "グリッド表示切り替え"},
    {159, FUNC_NO_SHARED, CMD_OriginDisplay, FUNC_LEVEL_VIEW, "原点表示切り替え"},
    {154, FUNC_NO_SHARED, CMD_AssignNames, FUNC_LEVEL_VIEW, "アサイン名表示切り替え"},
    {155, 155, CMD_PinNames, FUNC_LEVEL_TABLE, "ピン名表示切り替え"},
    {190, 190, CMD_RatLines, FUNC_LEVEL_TABLE, "ラッツ表示切り替え"},
    {40318, 40318, CMD_OriginMove, FUNC_LEVEL_EDIT, "原点移動"},
    // File commands, design tables and information
    // Signal lines
    // Figure lines
    // Planes and voids
    // Artwork and tapers of figures
    // Texts
    // Parts
    // Change and information dialogs
    // Leader lines, silk, updates and editing
    // Part library
    // Checks
    // Input and output
    {-1, 0, nullptr, 0, nullptr},
};
