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
// (4) One list of rows gives both the table and the route of each row, so
//     the two cannot drift apart; a handler the command thread never calls
//     (rows run on the UI thread) is null.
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
#include "editor/shell/menu_ids.h"
#include "editor/shell/origin_move.h"
#include "editor/shell/view_commands.h"

// One line per row: menu id (editor/shell/menu_ids.h), function number,
// level, name, handler (null for rows the UI thread runs), route code.
#define TOLVA_COMMAND_ROWS(ROW) \
  /* Engine rows */ \
  ROW(0, FUNC_NO_RESPONSE_WAIT, FUNC_LEVEL_ENGINE, "レスポンス待ち", CMD_ResponseWait, E) \
  ROW(0, FUNC_NO_ROOT, FUNC_LEVEL_ENGINE, "ルートアプリ", CMD_RootApp, E) \
  ROW(0, FUNC_NO_MENU_SELECT, FUNC_LEVEL_ENGINE, "メニュー選択", CMD_MenuSelect, E) \
  /* Top-level modes */ \
  ROW(MENU_SIDE_MENU_SELECT, FUNC_NO_SHARED, FUNC_LEVEL_TOP, "縦メニュー選択", nullptr, U) \
  ROW(MENU_OPENING, FUNC_NO_SHARED, FUNC_LEVEL_TOP, "オープニング", nullptr, N) \
  ROW(MENU_NEW_PCB, FUNC_NO_SHARED, FUNC_LEVEL_TOP, "新規ＰＣＢ", nullptr, U) \
  /* View, display and window commands */ \
  ROW(MENU_RELATIVE_BASE_POINT, FUNC_NO_RELATIVE_BASE, FUNC_LEVEL_VIEW, "相対値ベース座標", CMD_RelativeBasePoint, T) \
  ROW(MENU_ABSOLUTE_COORDS, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "絶対値座標", nullptr, U) \
  ROW(MENU_INPUT_GRID_NEXT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "入力グリッド変更", CMD_InputGridNext, T) \
  ROW(MENU_INPUT_GRID_PREV, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "入力グリッド変更", CMD_InputGridPrev, T) \
  ROW(MENU_SCROLL_UP, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "上スクロール", nullptr, R) \
  ROW(MENU_SCROLL_DOWN, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "下スクロール", nullptr, R) \
  ROW(MENU_SCROLL_LEFT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "左スクロール", nullptr, R) \
  ROW(MENU_SCROLL_RIGHT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "右スクロール", nullptr, R) \
  ROW(MENU_SCROLL, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "スクロール", nullptr, S) \
  ROW(MENU_AUTO_SCALE, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "オートスケール", nullptr, S) \
  ROW(MENU_AUTO_LOCK_TURN, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "オートロック方向角", nullptr, U) \
  ROW(MENU_ZOOM_UP, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ズームアップ", CMD_ZoomUp, T) \
  ROW(MENU_ZOOM_DOWN, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ズームダウン", CMD_ZoomDown, T) \
  ROW(MENU_PAN, 10, FUNC_LEVEL_VIEW, "パン", CMD_Pan, T) \
  ROW(MENU_FIT_ALL, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "全データ表示", CMD_FitAll, T) \
  ROW(MENU_AREA_HISTORY_BACK, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "←エリア表示", CMD_AreaHistoryBack, T) \
  ROW(MENU_AREA_HISTORY_FORWARD, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "→エリア表示", CMD_AreaHistoryForward, T) \
  ROW(MENU_PREV_AREA, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "前エリア表示", CMD_PrevArea, N) \
  ROW(MENU_ZOOM_AREA, 11, FUNC_LEVEL_VIEW, "エリア指定ズーム", CMD_ZoomArea, T) \
  ROW(MENU_ZOOM_BY_FACTOR, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "倍率指定ズーム", CMD_ZoomByFactor, T) \
  ROW(MENU_REDRAW, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "再表示", CMD_Redraw, T) \
  ROW(MENU_TOGGLE_ASSIGN_NAMES, 16, FUNC_LEVEL_VIEW, "アサイン名表示切り替え", CMD_ToggleAssignNames, T) \
  ROW(MENU_TOGGLE_PIN_NAMES, 15, FUNC_LEVEL_TABLE, "ピン名表示切り替え", CMD_TogglePinNames, T) \
  ROW(MENU_TOGGLE_RATS, 17, FUNC_LEVEL_TABLE, "ラッツ表示切り替え", CMD_ToggleRats, T) \
  ROW(MENU_TOGGLE_GRID, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "グリッド表示切り替え", CMD_ToggleGrid, T) \
  ROW(MENU_TOGGLE_ORIGIN, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "原点表示切り替え", CMD_ToggleOrigin, T) \
  ROW(MENU_PAIR_LAYER_SWITCH, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ペア層切り替え", nullptr, U) \
  ROW(MENU_ASSIGN_ZOOM, 119, FUNC_LEVEL_VIEW, "アサインズーム", nullptr, U) \
  ROW(MENU_PAN_ASSIGN_ZOOM, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "パンアサインズーム", nullptr, U) \
  ROW(MENU_MAP_WINDOW, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "マップウィンドウ", nullptr, U) \
  ROW(MENU_HELP, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ヘルプ", nullptr, U) \
  ROW(MENU_LEVEL_TABLE_BUTTON, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "レベル表", nullptr, R) \
  ROW(MENU_LINE_TABLES_BUTTON, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "各ライン表", nullptr, R) \
  ROW(MENU_VIA_TABLES_BUTTON, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "各ＶＩＡ表", nullptr, R) \
  ROW(MENU_NET_LIST_SELECT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "論理ﾈｯﾄﾘｽﾄ選択", CMD_LogicalNetDisp, R) \
  ROW(MENU_PART_LIST_SELECT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ｼﾝﾎﾞﾙﾘｽﾄ選択", nullptr, D) \
  ROW(MENU_SHORTCUT, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ｼｮｰﾄｶｯﾄ", nullptr, D) \
  ROW(MENU_GROUP_LENGTH_DISP, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "等長配線表示", nullptr, D) \
  ROW(MENU_BULLETIN_BOARD, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "掲示板", nullptr, D) \
  /* File commands, design tables and information */ \
  ROW(MENU_VIA_DETAIL_DISP, 729, FUNC_LEVEL_EDIT, "VIA詳細表示", CMD_ViaDetailDisp, T) \
  ROW(MENU_PCB_READ, 900, FUNC_LEVEL_EDIT, "ＰＣＢ読み込み", CMD_PcbRead, P) \
  ROW(MENU_PCB_SAVE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ上書き登録", CMD_PcbSave, P) \
  ROW(MENU_PCB_SAVE_AS, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ名前付登録", CMD_PcbSave, P) \
  ROW(MENU_FOLDER_CHANGE, 12, FUNC_LEVEL_EDIT, "フォルダ変更", CMD_FolderChange, T) \
  ROW(MENU_TPW_MERGE, 14, FUNC_LEVEL_EDIT, "ＴＰＷ合成", CMD_TpwMerge, P) \
  ROW(MENU_SIG_LINE_MERGE, 18, FUNC_LEVEL_EDIT, "信号線合成", CMD_SigLineMerge, P) \
  ROW(MENU_EXIT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "終了", nullptr, U) \
  ROW(MENU_PCB_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ情報", nullptr, D) \
  ROW(MENU_COMPRESS, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "圧縮", CMD_Compress, P) \
  ROW(MENU_GERBER_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ガーバーデータ作成", nullptr, D) \
  ROW(MENU_PLOT_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "プロットデータ作成", nullptr, D) \
  ROW(MENU_GERBER_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ガーバーデータＩＮ", nullptr, D) \
  ROW(MENU_DRILL_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ドリルデータ作成", nullptr, D) \
  ROW(MENU_IDF_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "IDF出力", nullptr, D) \
  ROW(MENU_DXF_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DXF出力", nullptr, D) \
  ROW(MENU_DXF_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DXF入力", nullptr, D) \
  ROW(MENU_PARAM_COMPARE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "TPWﾊﾟﾗﾒｰﾀ比較", nullptr, D) \
  ROW(MENU_IDF_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "IDF入力", nullptr, D) \
  ROW(MENU_ORIGIN_MOVE, 551, FUNC_LEVEL_EDIT, "原点移動", CMD_OriginMove, T) \
  ROW(MENU_LEVEL_ENV_CHANGE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "レベル環境変更", nullptr, D) \
  ROW(MENU_LEVEL_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "レベル表", nullptr, D) \
  ROW(MENU_SIZE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "基準サイズ表", nullptr, D) \
  ROW(MENU_LINE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "ライン設定表", nullptr, D) \
  ROW(MENU_PLANE_LINE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "塗り込み設定表", nullptr, D) \
  ROW(MENU_TEXT_LINE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "文字ライン設定表", nullptr, D) \
  ROW(MENU_DEF_VIA_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "定義ＶＩＡ表", nullptr, D) \
  ROW(MENU_VIA_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "ＱＮＶＩＡ表", nullptr, D) \
  ROW(MENU_INNER_LAYER_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "内層導通表", nullptr, D) \
  ROW(MENU_SIG_LINE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "信号線設定表", nullptr, D) \
  ROW(MENU_RULE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ルール表", nullptr, D) \
  ROW(MENU_INPUT_GRID_SETTING, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "入力グリッド設定", nullptr, D) \
  ROW(MENU_VIA_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＶＩＡデータ情報", nullptr, D) \
  ROW(MENU_HOLE_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ホール表", nullptr, D) \
  ROW(MENU_LINE_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ラインデータ情報", nullptr, D) \
  ROW(MENU_RATS_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ラッツデータ情報", nullptr, D) \
  ROW(MENU_TEXT_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字データ情報", nullptr, D) \
  ROW(MENU_PLANE_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "塗り込みデータ情報", nullptr, D) \
  ROW(MENU_LAYER_STRUCTURE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "層構成（構成図）", nullptr, D) \
  ROW(MENU_PART_DATA_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品データ情報", nullptr, D) \
  ROW(MENU_PART_HEIGHT_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品データ情報", nullptr, D) \
  ROW(MENU_PART_TABLE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品表", nullptr, D) \
  ROW(MENU_PART_DISPLAY_CHECK, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品表示確認", nullptr, D) \
  ROW(MENU_FILE_INFO, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ファイル情報", nullptr, D) \
  ROW(MENU_PALETTE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "パレット", nullptr, D) \
  /* Signal lines */ \
  ROW(MENU_SIG_MAKEUP, 250, FUNC_LEVEL_EDIT, "メイクアップ", CMD_SigMakeup, T) \
  ROW(MENU_SIG_PAIR_ROUTE, 290, FUNC_LEVEL_EDIT, "ペア配線", CMD_SigPairRoute, T) \
  ROW(MENU_SIG_CONTINUOUS_ROUTE, 251, FUNC_LEVEL_EDIT, "連続配線", CMD_SigContinuousRoute, T) \
  ROW(MENU_SIG_ROUTE_CHANGE, 289, FUNC_LEVEL_EDIT, "ルート変更", CMD_SigRouteChange, T) \
  ROW(MENU_SIG_LINE_VIA_NET_CHANGE, 294, FUNC_LEVEL_EDIT, "ラインＶＩＡネット変更", CMD_SigLineViaNetChange, T) \
  ROW(MENU_SIG_CORNER_ADD, 252, FUNC_LEVEL_EDIT, "Ｃ追加", CMD_SigCornerAdd, T) \
  ROW(MENU_SIG_CORNER_MOVE, 253, FUNC_LEVEL_EDIT, "Ｃ移動", CMD_SigCornerMove, T) \
  ROW(MENU_SIG_CORNER_DELETE, 254, FUNC_LEVEL_EDIT, "Ｃ削除", CMD_SigCornerDelete, T) \
  ROW(MENU_SIG_FILLET, 265, FUNC_LEVEL_EDIT, "Ｒ付け", CMD_SigFillet, T) \
  ROW(MENU_SIG_CHAMFER, 266, FUNC_LEVEL_EDIT, "面取り", CMD_SigChamfer, T) \
  ROW(MENU_SIG_FILLET_REMOVE, 267, FUNC_LEVEL_EDIT, "Ｒ付け解除", CMD_SigFilletRemove, T) \
  ROW(MENU_SIG_FILLET_PAIR, 292, FUNC_LEVEL_EDIT, "Ｒ付けペア指定", CMD_SigFilletPair, T) \
  ROW(MENU_SIG_CHAMFER_REMOVE, 268, FUNC_LEVEL_EDIT, "面取り解除", CMD_SigChamferRemove, T) \
  ROW(MENU_SIG_TO_FIG_LINE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "図形線化", CMD_SigToFigLine, P) \
  ROW(MENU_SIG_ARC_TAPER_VIA_BOX, 263, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIABOX", CMD_SigArcTaperViaBox, T) \
  ROW(MENU_SIG_ARC_TAPER_PIN_BOX, 264, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIABOX", CMD_SigArcTaperPinBox, T) \
  ROW(MENU_SIG_ARC_TAPER_SMD_LINE, 295, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMD LINE", CMD_SigArcTaperSmdLine, T) \
  ROW(MENU_SIG_ARC_TAPER_SMD_PLANE, 296, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMD PLAN", CMD_SigArcTaperSmdPlane, T) \
  ROW(MENU_SIG_ARC_TAPER_DELETE, 357, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(MENU_SIG_SMD_TAPER_DELETE, 357, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(MENU_DIRECT_EDIT_CHANGE, 255, FUNC_LEVEL_EDIT, "ダイレクト編集・変更", CMD_DirectEditChange, T) \
  ROW(MENU_DIRECT_EDIT_DELETE, 256, FUNC_LEVEL_EDIT, "ダイレクト編集・削除", CMD_DirectEditDelete, T) \
  ROW(MENU_DIRECT_EDIT_SWAP, 257, FUNC_LEVEL_EDIT, "ダイレクト編集・交換", CMD_DirectEditSwap, T) \
  ROW(MENU_SIG_DELETE, 259, FUNC_LEVEL_EDIT, "削除", CMD_SigDelete, T) \
  ROW(MENU_RATS_DISPLAY, 260, FUNC_LEVEL_EDIT, "ラッツ表示", CMD_RatsDisplay, T) \
  ROW(MENU_RATS_MOVE, 261, FUNC_LEVEL_EDIT, "ラッツ移動", CMD_RatsMove, T) \
  ROW(MENU_SIG_PARALLEL_MOVE, 279, FUNC_LEVEL_EDIT, "平行移動", CMD_SigParallelMove, T) \
  ROW(MENU_SIG_LAYER_SWAP, 262, FUNC_LEVEL_EDIT, "層交換", CMD_SigLayerSwap, T) \
  ROW(MENU_SIG_PIN_CHANGE_DLG, 716, FUNC_LEVEL_EDIT, "ＰＩＮ変更", CMD_PinChangeDlg, T) \
  ROW(MENU_PIN_INNER_CONNECT, 258, FUNC_LEVEL_EDIT, "ピン内層接続", CMD_PinInnerConnect, T) \
  ROW(MENU_SIG_VIA_DELETE, 269, FUNC_LEVEL_EDIT, "ＶＩＡ削除", CMD_SigViaDelete, T) \
  ROW(MENU_SIG_VIA_MOVE, 286, FUNC_LEVEL_EDIT, "ＶＩＡ移動", CMD_SigViaMove, T) \
  ROW(MENU_SIG_VIA_PLACE, 287, FUNC_LEVEL_EDIT, "ＶＩＡ配置", CMD_SigViaPlace, T) \
  ROW(MENU_SIG_DEF_VIA_PLACE, 293, FUNC_LEVEL_EDIT, "ＶＩＡ配置", CMD_SigDefViaPlace, T) \
  ROW(MENU_NET_LIST_EDIT, 270, FUNC_LEVEL_EDIT, "ネットリスト編集", CMD_NetListEdit, T) \
  ROW(MENU_NET_LIST_UPDATE, 271, FUNC_LEVEL_EDIT, "ネットリスト更新", CMD_NetListUpdate, T) \
  ROW(MENU_VIA_NO_UPDATE_VIA, 272, FUNC_LEVEL_EDIT, "ＶＩＡ", CMD_ViaNoUpdateVia, T) \
  ROW(MENU_VIA_NO_UPDATE_PIN, 273, FUNC_LEVEL_EDIT, "ＰＩＮ", CMD_ViaNoUpdatePin, T) \
  ROW(MENU_LINE_NO_UPDATE, 274, FUNC_LEVEL_EDIT, "ライン", CMD_LineNoUpdate, T) \
  ROW(MENU_DEF_VIA_NO_UPDATE_VIA, 275, FUNC_LEVEL_EDIT, "ＶＩＡ", CMD_DefViaNoUpdateVia, T) \
  ROW(MENU_DEF_VIA_NO_UPDATE_PIN, 276, FUNC_LEVEL_EDIT, "ＰＩＮ", CMD_DefViaNoUpdatePin, T) \
  ROW(MENU_DEF_VIA_NO_UPDATE_FIG_VIA, 277, FUNC_LEVEL_EDIT, "図形ＶＩＡ", CMD_DefViaNoUpdateFigVia, T) \
  ROW(MENU_DIRECT_CONNECT, 278, FUNC_LEVEL_EDIT, "ダイレクト接続", CMD_DirectConnect, T) \
  ROW(MENU_RATS_GENERATE, 280, FUNC_LEVEL_EDIT, "ラッツ発生", CMD_RatsGenerate, T) \
  ROW(MENU_SIG_COPY, 281, FUNC_LEVEL_EDIT, "複写", CMD_SigCopy, T) \
  ROW(MENU_SIG_TAPER_VIA_CREATE, 282, FUNC_LEVEL_EDIT, "テーパー作成（ＶＩＡ）", CMD_SigTaperViaCreate, T) \
  ROW(MENU_SIG_TAPER_PIN_CREATE, 283, FUNC_LEVEL_EDIT, "テーパー作成（ＰＩＮ）", CMD_SigTaperPinCreate, T) \
  ROW(MENU_SIG_TAPER_LINE_CREATE, 284, FUNC_LEVEL_EDIT, "テーパー作成（ライン）", CMD_SigTaperLineCreate, T) \
  ROW(MENU_SIG_TAPER_DELETE, 285, FUNC_LEVEL_EDIT, "テーパー削除", CMD_SigTaperDelete, T) \
  ROW(MENU_LOGICAL_NET_DISP, 348, FUNC_LEVEL_EDIT, "論理ネット表示", CMD_LogicalNetDisp, T) \
  ROW(MENU_SIG_PART_TO_FIG_LINE, 288, FUNC_LEVEL_EDIT, "一部図形線化", CMD_SigPartToFigLine, P) \
  ROW(MENU_CHAIN_LENGTH_DISP, 291, FUNC_LEVEL_EDIT, "チェイン長表示", CMD_ChainLengthDisp, T) \
  /* Figure lines */ \
  ROW(MENU_FIG_LINE_PLACE, 300, FUNC_LEVEL_EDIT, "単線配置", CMD_FigLinePlace, T) \
  ROW(MENU_FIG_LINE_MOVE, 301, FUNC_LEVEL_EDIT, "単線移動", CMD_FigLineMove, T) \
  ROW(MENU_FIG_LINE_DELETE, 302, FUNC_LEVEL_EDIT, "単線削除", CMD_FigLineDelete, T) \
  ROW(MENU_FIG_LINE_COPY, 303, FUNC_LEVEL_EDIT, "単線複写", CMD_FigLineCopy, T) \
  ROW(MENU_FIG_CONTINUOUS_LINE, 307, FUNC_LEVEL_EDIT, "連続線配置", CMD_FigContinuousLine, T) \
  ROW(MENU_FIG_CORNER_ADD, 308, FUNC_LEVEL_EDIT, "コーナー追加", CMD_FigCornerAdd, T) \
  ROW(MENU_FIG_CORNER_MOVE, 309, FUNC_LEVEL_EDIT, "コーナー移動", CMD_FigCornerMove, T) \
  ROW(MENU_FIG_CORNER_DELETE, 310, FUNC_LEVEL_EDIT, "コーナー削除", CMD_FigCornerDelete, T) \
  ROW(MENU_FIG_CHAMFER, 311, FUNC_LEVEL_EDIT, "面取り", CMD_FigChamfer, T) \
  ROW(MENU_FIG_FILLET, 312, FUNC_LEVEL_EDIT, "Ｒ付け", CMD_FigFillet, T) \
  ROW(MENU_FIG_CHAMFER_REMOVE, 344, FUNC_LEVEL_EDIT, "面取り解除", CMD_FigChamferRemove, T) \
  ROW(MENU_FIG_FILLET_REMOVE, 345, FUNC_LEVEL_EDIT, "Ｒ付け解除", CMD_FigFilletRemove, T) \
  ROW(MENU_FIG_LINE_MAKEUP, 313, FUNC_LEVEL_EDIT, "メイクアップ", CMD_FigLineMakeup, T) \
  ROW(MENU_FIG_VIA_PLACE, 314, FUNC_LEVEL_EDIT, "ＶＩＡ配置", CMD_FigViaPlace, T) \
  ROW(MENU_FIG_VIA_MOVE, 315, FUNC_LEVEL_EDIT, "ＶＩＡ移動", CMD_FigViaMove, T) \
  ROW(MENU_FIG_VIA_DELETE, 316, FUNC_LEVEL_EDIT, "ＶＩＡ削除", CMD_FigViaDelete, T) \
  ROW(MENU_FIG_VIA_COPY, 317, FUNC_LEVEL_EDIT, "ＶＩＡ複写", CMD_FigViaCopy, T) \
  ROW(MENU_FIG_RECTANGLE, 322, FUNC_LEVEL_EDIT, "長方形", CMD_FigRectangle, T) \
  ROW(MENU_FIG_LAYER_CHANGE, 324, FUNC_LEVEL_EDIT, "層交換", CMD_FigLayerChange, T) \
  ROW(MENU_FIG_CHAIN_DELETE, 334, FUNC_LEVEL_EDIT, "削除(チェイン)", CMD_FigChainDelete, T) \
  /* Planes and voids */ \
  ROW(MENU_PLANE_CREATE, 100, FUNC_LEVEL_EDIT, "塗り込み作成", CMD_PlaneCreate, T) \
  ROW(MENU_PLANE_CIRCLE_CREATE, 101, FUNC_LEVEL_EDIT, "塗り込み真円作成", CMD_PlaneCircleCreate, T) \
  ROW(MENU_PLANE_MOVE, 104, FUNC_LEVEL_EDIT, "塗り込み移動", CMD_PlaneMove, T) \
  ROW(MENU_PLANE_DELETE, 105, FUNC_LEVEL_EDIT, "塗り込み削除", CMD_PlaneDelete, T) \
  ROW(MENU_PLANE_COPY, 106, FUNC_LEVEL_EDIT, "塗り込み複写", CMD_PlaneCopy, T) \
  ROW(MENU_PLANE_EDIT, 107, FUNC_LEVEL_EDIT, "塗り込み編集", CMD_PlaneEdit, T) \
  ROW(MENU_PLANE_NET_NAME_EDIT, 108, FUNC_LEVEL_EDIT, "塗り込みネット名追加・削除", CMD_PlaneNetNameEdit, T) \
  ROW(MENU_FIG_CIRCLE_PLACE, 304, FUNC_LEVEL_EDIT, "真円配置", CMD_FigCirclePlace, T) \
  ROW(MENU_FIG_ARC2_POINT, 305, FUNC_LEVEL_EDIT, "２点円弧配置", CMD_FigArc2Point, T) \
  ROW(MENU_FIG_ARC3_POINT, 306, FUNC_LEVEL_EDIT, "３点円弧配置", CMD_FigArc3Point, T) \
  ROW(MENU_FIG_OVAL, 323, FUNC_LEVEL_EDIT, "長丸", CMD_FigOval, T) \
  ROW(MENU_FIGURE_TO_PLANE, 113, FUNC_LEVEL_EDIT, "閉図形塗り込み化", CMD_FigureToPlane, T) \
  ROW(MENU_AUTO_VOID, 114, FUNC_LEVEL_EDIT, "自動ボイド", CMD_AutoVoid, T) \
  ROW(MENU_MANUAL_VOID, 118, FUNC_LEVEL_EDIT, "手動ボイド", CMD_ManualVoid, T) \
  ROW(MENU_PLANE_TO_FIGURE, 115, FUNC_LEVEL_EDIT, "塗り込み閉図形化", CMD_PlaneToFigure, T) \
  ROW(MENU_PLANE_TO_FIGURE_BOX, 117, FUNC_LEVEL_EDIT, "塗り込み閉図形化BOX", CMD_PlaneToFigureBox, T) \
  /* Artwork and tapers of figures */ \
  ROW(MENU_FIG_C_OFFSET, 330, FUNC_LEVEL_EDIT, "Ｃオフセット", CMD_FigCOffset, T) \
  ROW(MENU_FIG_INTERSECTION_CREATE, 333, FUNC_LEVEL_EDIT, "交点作成", CMD_FigIntersectionCreate, T) \
  ROW(MENU_FIG_LINE_JOIN, 335, FUNC_LEVEL_EDIT, "線接合", CMD_FigLineJoin, T) \
  ROW(MENU_MIRROR_COPY, 355, FUNC_LEVEL_EDIT, "線対称コピー", CMD_MirrorCopy, T) \
  ROW(MENU_HATCHING_DISPLAY, 116, FUNC_LEVEL_EDIT, "ハッチング表示", CMD_HatchingDisplay, T) \
  ROW(MENU_ANALOG_OFFSET, 338, FUNC_LEVEL_EDIT, "ｱﾅﾛｸﾞ-ｵﾌｾｯﾄ", CMD_AnalogOffset, T) \
  ROW(MENU_FIG_ARC_TAPER_VIA, 325, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIA単", CMD_FigArcTaperVia, T) \
  ROW(MENU_FIG_ARC_TAPER_VIA_BOX, 326, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIABOX", CMD_FigArcTaperViaBox, T) \
  ROW(MENU_FIG_ARC_TAPER_PIN, 327, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰPIN単", CMD_FigArcTaperPin, T) \
  ROW(MENU_FIG_ARC_TAPER_PIN_BOX, 328, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰPINBOX", CMD_FigArcTaperPinBox, T) \
  ROW(MENU_FIG_ARC_TAPER_DELETE, 329, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(MENU_FIG_SMD_TAPER_DELETE, 329, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(MENU_ANALOG_FILLET, 349, FUNC_LEVEL_EDIT, "ｱﾅﾛｸﾞ-ﾌｨﾚｯﾄ", CMD_AnalogFillet, T) \
  ROW(MENU_FIG_TAPER_VIA_CREATE, 350, FUNC_LEVEL_EDIT, "テーパー作成（ＶＩＡ）", CMD_FigTaperViaCreate, T) \
  ROW(MENU_FIG_TAPER_PIN_CREATE, 351, FUNC_LEVEL_EDIT, "テーパー作成（ＰＩＮ）", CMD_FigTaperPinCreate, T) \
  ROW(MENU_FIG_TAPER_LINE_CREATE, 352, FUNC_LEVEL_EDIT, "テーパー作成（ライン）", CMD_FigTaperLineCreate, T) \
  ROW(MENU_FIG_ARC_TAPER_SMD_LINE, 358, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMDLIN", CMD_FigArcTaperSmdLine, T) \
  ROW(MENU_FIG_ARC_TAPER_SMD_PLANE, 359, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMDPLN", CMD_FigArcTaperSmdPlane, T) \
  ROW(MENU_FIG_TAPER_DELETE, 353, FUNC_LEVEL_EDIT, "テーパー削除", CMD_FigTaperDelete, T) \
  /* Texts */ \
  ROW(MENU_TEXT_PLACE, 200, FUNC_LEVEL_EDIT, "文字配置", CMD_TextPlace, T) \
  ROW(MENU_TEXT_MOVE, 201, FUNC_LEVEL_EDIT, "文字移動", CMD_TextMove, T) \
  ROW(MENU_TEXT_DELETE, 202, FUNC_LEVEL_EDIT, "文字削除", CMD_TextDelete, T) \
  ROW(MENU_TEXT_BOX_MOVE, 203, FUNC_LEVEL_EDIT, "BOX文字移動", CMD_TextBoxMove, T) \
  ROW(MENU_TEXT_BOX_DELETE, 204, FUNC_LEVEL_EDIT, "BOX文字削除", CMD_TextBoxDelete, T) \
  ROW(MENU_TEXT_CHANGE, 205, FUNC_LEVEL_EDIT, "文字変更", CMD_TextChange, T) \
  ROW(MENU_TEXT_TO_FIG_LINE, 211, FUNC_LEVEL_EDIT, "文字の図形線化", CMD_TextToFigLine, T) \
  ROW(MENU_TEXT_SPLIT, 810, FUNC_LEVEL_EDIT, "文字分割", CMD_TextSplit, T) \
  ROW(MENU_ASSIGN_TX_BOX, 206, FUNC_LEVEL_EDIT, "BOXｱｻｲﾝＴＸ", CMD_AssignTxBox, T) \
  ROW(MENU_PART_TX_BOX, 207, FUNC_LEVEL_EDIT, "BOX部品ＴＸ", CMD_PartTxBox, T) \
  ROW(MENU_ASSIGN_TX_SINGLE, 208, FUNC_LEVEL_EDIT, "SINGLEｱｻｲﾝＴＸ", CMD_AssignTxSingle, T) \
  ROW(MENU_PART_TX_SINGLE, 209, FUNC_LEVEL_EDIT, "SINGLE部品ＴＸ", CMD_PartTxSingle, T) \
  ROW(MENU_PIN_NO_TX_SINGLE, 210, FUNC_LEVEL_EDIT, "ﾋﾟﾝ番号TX(単)", CMD_PinNoTxSingle, T) \
  /* Parts */ \
  ROW(MENU_PART_PLACE, 400, FUNC_LEVEL_EDIT, "部品配置", CMD_PartPlace, T) \
  ROW(MENU_PART_PLACE_NO_ASSIGN, 413, FUNC_LEVEL_EDIT, "部品配置(ｱｻｲﾝなし)", CMD_PartPlaceNoAssign, T) \
  ROW(MENU_PART_MOVE, 401, FUNC_LEVEL_EDIT, "部品移動(シングル)", CMD_PartMove, T) \
  ROW(MENU_PART_BOX_MOVE, 412, FUNC_LEVEL_EDIT, "部品移動(矩形)", CMD_PartBoxMove, T) \
  ROW(MENU_PART_DELETE, 402, FUNC_LEVEL_EDIT, "部品削除", CMD_PartDelete, T) \
  ROW(MENU_PART_COPY, 403, FUNC_LEVEL_EDIT, "部品複写", CMD_PartCopy, T) \
  ROW(MENU_PART_ALIGN_PLACE, 340, FUNC_LEVEL_EDIT, "配置", CMD_PartAlignPlace, T) \
  ROW(MENU_ALIGN_TARGET_SET, 341, FUNC_LEVEL_EDIT, "対象指定", CMD_AlignTargetSet, T) \
  ROW(MENU_ALIGN_TARGET_RELEASE, 342, FUNC_LEVEL_EDIT, "対象解除", CMD_AlignTargetRelease, T) \
  ROW(MENU_ASSIGN_EDIT, 411, FUNC_LEVEL_EDIT, "アサイン編集", CMD_AssignEdit, T) \
  ROW(MENU_ASSIGN_CCL, 414, FUNC_LEVEL_EDIT, "アサインCCL", CMD_AssignCcl, T) \
  ROW(MENU_PART_UPDATE, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品更新", nullptr, D) \
  /* Change and information dialogs */ \
  ROW(MENU_VIA_CHANGE_DLG, 710, FUNC_LEVEL_EDIT, "ＶＩＡ変更", CMD_ViaChangeDlg, T) \
  ROW(MENU_LINE_CHANGE_DLG, 712, FUNC_LEVEL_EDIT, "ライン変更", CMD_LineChangeDlg, T) \
  ROW(MENU_TEXT_CHANGE_DLG, 713, FUNC_LEVEL_EDIT, "文字変更", CMD_TextChangeDlg, T) \
  ROW(MENU_PLANE_CHANGE_DLG, 714, FUNC_LEVEL_EDIT, "塗り込み変更", CMD_PlaneChangeDlg, T) \
  ROW(MENU_PART_CHANGE_DLG, 715, FUNC_LEVEL_EDIT, "部品変更", CMD_PartChangeDlg, T) \
  ROW(MENU_PIN_CHANGE_DLG, 716, FUNC_LEVEL_EDIT, "ＰＩＮ変更", CMD_PinChangeDlg, T) \
  ROW(MENU_SIG_VIA_CHANGE_DLG, 727, FUNC_LEVEL_EDIT, "信号VIA変更", CMD_SigViaChangeDlg, T) \
  ROW(MENU_SIG_LINE_CHANGE_DLG, 728, FUNC_LEVEL_EDIT, "信号線変更", CMD_SigLineChangeDlg, T) \
  ROW(MENU_EDIT_SIG_VIA_CHANGE_DLG, 727, FUNC_LEVEL_EDIT, "信号VIA変更", CMD_SigViaChangeDlg, T) \
  ROW(MENU_EDIT_SIG_LINE_CHANGE_DLG, 728, FUNC_LEVEL_EDIT, "信号線変更", CMD_SigLineChangeDlg, T) \
  ROW(MENU_VIA_INFO_DISP, 720, FUNC_LEVEL_EDIT, "ＶＩＡ情報表示", CMD_ViaInfoDisp, T) \
  ROW(MENU_FIG_LINE_INFO_DISP, 722, FUNC_LEVEL_EDIT, "図形線情報表示", CMD_FigLineInfoDisp, T) \
  ROW(MENU_TEXT_INFO_DISP, 723, FUNC_LEVEL_EDIT, "文字情報表示", CMD_TextInfoDisp, T) \
  ROW(MENU_PLANE_INFO_DISP, 724, FUNC_LEVEL_EDIT, "塗り込み情報表示", CMD_PlaneInfoDisp, T) \
  ROW(MENU_PART_INFO_DISP, 725, FUNC_LEVEL_EDIT, "部品情報表示", CMD_PartInfoDisp, T) \
  ROW(MENU_PIN_INFO_DISP, 726, FUNC_LEVEL_EDIT, "ＰＩＮ情報表示", CMD_PinInfoDisp, T) \
  /* Leader lines, silk, updates and editing */ \
  ROW(MENU_DIMENSION_LINE, 801, FUNC_LEVEL_EDIT, "寸法線", CMD_DimensionLine, T) \
  ROW(MENU_LEADER_LINE_VIA, 802, FUNC_LEVEL_EDIT, "引き出し線(VIA)", CMD_LeaderLineVia, T) \
  ROW(MENU_LEADER_LINE_ARC, 803, FUNC_LEVEL_EDIT, "引き出し線(円弧)", CMD_LeaderLineArc, T) \
  ROW(MENU_LEADER_LINE_ARROW, 804, FUNC_LEVEL_EDIT, "引き出し線(矢印)", CMD_LeaderLineArrow, T) \
  ROW(MENU_SILK_EXPAND_ALL, 650, FUNC_LEVEL_EDIT, "SILK展開(全体)", CMD_SilkExpandAll, T) \
  ROW(MENU_SILK_EXPAND_BOX, 651, FUNC_LEVEL_EDIT, "SILK展開（BOX）", CMD_SilkExpandBox, T) \
  ROW(MENU_SILK_EXPAND_SINGLE, 656, FUNC_LEVEL_EDIT, "SILK展開（SINGLE）", CMD_SilkExpandSingle, T) \
  ROW(MENU_PART_EXPAND_ALL, 659, FUNC_LEVEL_EDIT, "部品展開(全体)", CMD_PartExpandAll, T) \
  ROW(MENU_PART_EXPAND_BOX, 660, FUNC_LEVEL_EDIT, "部品展開（BOX）", CMD_PartExpandBox, T) \
  ROW(MENU_PART_EXPAND_SINGLE, 661, FUNC_LEVEL_EDIT, "部品展開（SINGLE）", CMD_PartExpandSingle, T) \
  ROW(MENU_SILK_CUT_ALL, 652, FUNC_LEVEL_EDIT, "切断(全体)", CMD_SilkCutAll, T) \
  ROW(MENU_SILK_CUT_ALL_SMD, 654, FUNC_LEVEL_EDIT, "切断(全体) SMD", CMD_SilkCutAllSmd, T) \
  ROW(MENU_SILK_CUT_BOX, 653, FUNC_LEVEL_EDIT, "切断（BOX）", CMD_SilkCutBox, T) \
  ROW(MENU_SILK_CUT_SINGLE, 657, FUNC_LEVEL_EDIT, "切断（SINGLE）", CMD_SilkCutSingle, T) \
  ROW(MENU_SILK_CUT_BOX_SMD, 655, FUNC_LEVEL_EDIT, "切断（BOX） SMD", CMD_SilkCutBoxSmd, T) \
  ROW(MENU_SILK_CUT_SINGLE_SMD, 658, FUNC_LEVEL_EDIT, "切断（SINGLE） SMD", CMD_SilkCutSingleSmd, T) \
  ROW(MENU_VIA_UPDATE_SINGLE, 775, FUNC_LEVEL_EDIT, "VIA(単)", CMD_ViaUpdateSingle, T) \
  ROW(MENU_VIA_UPDATE_BOX, 776, FUNC_LEVEL_EDIT, "VIA(BOX)", CMD_ViaUpdateBox, T) \
  ROW(MENU_PIN_UPDATE_SINGLE, 777, FUNC_LEVEL_EDIT, "PIN(単)", CMD_PinUpdateSingle, T) \
  ROW(MENU_PIN_UPDATE_BOX, 778, FUNC_LEVEL_EDIT, "PIN(BOX)", CMD_PinUpdateBox, T) \
  ROW(MENU_LINE_UPDATE_SINGLE, 779, FUNC_LEVEL_EDIT, "ライン(単)", CMD_LineUpdateSingle, T) \
  ROW(MENU_LINE_UPDATE_CHAIN, 780, FUNC_LEVEL_EDIT, "ライン(チェイン)", CMD_LineUpdateChain, T) \
  ROW(MENU_LINE_UPDATE_BOX, 781, FUNC_LEVEL_EDIT, "ライン(BOX)", CMD_LineUpdateBox, T) \
  ROW(MENU_TEXT_UPDATE_SINGLE, 782, FUNC_LEVEL_EDIT, "文字(単)", CMD_TextUpdateSingle, T) \
  ROW(MENU_TEXT_UPDATE_BOX, 783, FUNC_LEVEL_EDIT, "文字(BOX)", CMD_TextUpdateBox, T) \
  ROW(MENU_PIN_NAME_UPDATE, 784, FUNC_LEVEL_EDIT, "ピン名", CMD_PinNameUpdate, T) \
  ROW(MENU_FAN_COPY_ALL, 785, FUNC_LEVEL_EDIT, "扇複写ＡＬＬ", CMD_FanCopyAll, T) \
  ROW(MENU_FAN_COPY_BY_KIND, 786, FUNC_LEVEL_EDIT, "扇複写種類選択", CMD_FanCopyByKind, T) \
  ROW(MENU_MOVE_ALL, 730, FUNC_LEVEL_EDIT, "移動ＡＬＬ", CMD_MoveAll, T) \
  ROW(MENU_MOVE_BY_KIND, 731, FUNC_LEVEL_EDIT, "移動種類選択", CMD_MoveByKind, T) \
  ROW(MENU_COPY_ALL, 732, FUNC_LEVEL_EDIT, "複写ＡＬＬ", CMD_CopyAll, T) \
  ROW(MENU_COPY_BY_KIND, 733, FUNC_LEVEL_EDIT, "複写種類選択", CMD_CopyByKind, T) \
  ROW(MENU_DELETE_ALL, 734, FUNC_LEVEL_EDIT, "削除ＡＬＬ", CMD_DeleteAll, T) \
  ROW(MENU_DELETE_BY_KIND, 735, FUNC_LEVEL_EDIT, "削除種類選択", CMD_DeleteByKind, T) \
  ROW(MENU_BUNDLE_MOVE, 787, FUNC_LEVEL_EDIT, "束線移動", CMD_BundleMove, T) \
  ROW(MENU_BUNDLE_CORNER_DELETE, 788, FUNC_LEVEL_EDIT, "束線Ｃ削除", CMD_BundleCornerDelete, T) \
  ROW(MENU_VIA_LOCK_SET, 789, FUNC_LEVEL_EDIT, "ロック(VIA)", CMD_ViaLockSet, T) \
  ROW(MENU_VIA_LOCK_CLEAR, 790, FUNC_LEVEL_EDIT, "ロック(VIAﾌﾗｸﾞ削除)", CMD_ViaLockClear, T) \
  /* Part library */ \
  ROW(MENU_PART_PIN_CREATE, 405, FUNC_LEVEL_EDIT, "部品ピン作成", CMD_PartPinCreate, T) \
  ROW(MENU_AUTO_PIN_CREATE, 406, FUNC_LEVEL_EDIT, "自動ピン作成", CMD_AutoPinCreate, T) \
  ROW(MENU_SMD_PIN_CREATE, 407, FUNC_LEVEL_EDIT, "SMDピン作成", CMD_SmdPinCreate, T) \
  ROW(MENU_PART_REGIST, 408, FUNC_LEVEL_EDIT, "部品登録", CMD_PartRegist, T) \
  ROW(MENU_READ_HD, 409, FUNC_LEVEL_EDIT, "読込ＨＤ", CMD_ReadHd, T) \
  ROW(MENU_READ_PCB_PICK, 410, FUNC_LEVEL_EDIT, "読込ＰＣＢ", CMD_ReadPcbPick, T) \
  ROW(MENU_READ_PCB_BY_SYMBOL, 415, FUNC_LEVEL_EDIT, "読込ＰＣＢ", CMD_ReadPcbBySymbol, T) \
  ROW(MENU_CHI_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＣＨＩ出力", nullptr, D) \
  ROW(MENU_OLD_PART_CONVERT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "旧部品変換", nullptr, D) \
  ROW(MENU_FOOTPRINT_QFP, 416, FUNC_LEVEL_EDIT, "QFP作成", CMD_FootprintMake, P) \
  ROW(MENU_FOOTPRINT_SOP, 417, FUNC_LEVEL_EDIT, "SOP作成", CMD_FootprintMake, P) \
  ROW(MENU_FOOTPRINT_CHIP, 418, FUNC_LEVEL_EDIT, "CHIP作成", CMD_FootprintMake, P) \
  ROW(MENU_FOOTPRINT_BGA, 419, FUNC_LEVEL_EDIT, "BGA作成", CMD_FootprintMake, P) \
  /* Checks */ \
  ROW(MENU_DRC_RESULT_DISP, 331, FUNC_LEVEL_EDIT, "DRC結果表示", nullptr, D) \
  ROW(MENU_DRC_ERROR_CHECK, 332, FUNC_LEVEL_EDIT, "DRCｴﾗｰﾁｪｯｸ", CMD_DrcErrorCheck, T) \
  ROW(MENU_MEASURE_DISTANCE, 336, FUNC_LEVEL_EDIT, "距離", CMD_MeasureDistance, T) \
  ROW(MENU_MEASURE_ANGLE, 337, FUNC_LEVEL_EDIT, "角度", CMD_MeasureAngle, T) \
  ROW(MENU_TEXT_CHECK_LOG, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字チェック", nullptr, D) \
  ROW(MENU_DRC_SETTING, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DRC設定", CMD_DrcSetting, T) \
  ROW(MENU_NET_CHECK, 339, FUNC_LEVEL_EDIT, "ネットチェック", CMD_NetCheck, T) \
  ROW(MENU_PHYSICAL_NET_DISP, 343, FUNC_LEVEL_EDIT, "物理ネット表示", CMD_PhysicalNetDisp, T) \
  ROW(MENU_NET_OUT, 347, FUNC_LEVEL_EDIT, "正ネット出力", nullptr, D) \
  ROW(MENU_CHECK_LOGICAL_NET_DISP, 348, FUNC_LEVEL_EDIT, "論理ネット表示", CMD_LogicalNetDisp, T) \
  ROW(MENU_TEXT_CHECK, 354, FUNC_LEVEL_EDIT, "文字検査", CMD_TextCheck, T) \
  /* Input and output */ \
  ROW(MENU_NET_IN, 500, FUNC_LEVEL_EDIT, "ネットイン", CMD_NetIn, P) \
  ROW(MENU_PART_LIST, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品リスト", nullptr, D) \
  ROW(MENU_PART_IN, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品イン", nullptr, D) \
  ROW(MENU_SPECTRA_OUT, 805, FUNC_LEVEL_EDIT, "ｽﾍﾟｸﾄﾗｱｳﾄ変換", CMD_SpectraOut, T) \
  ROW(MENU_SPECTRA_OUT_BOARD_SIM, 809, FUNC_LEVEL_EDIT, "ｽﾍﾟｸﾄﾗｱｳﾄBoardSim用", CMD_SpectraOutBoardSim, T) \
  ROW(MENU_SPECTRA_IN, 800, FUNC_LEVEL_EDIT, "スペクトライン", CMD_SpectraIn, P) \
  ROW(MENU_TEXT_LIST, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字リスト", nullptr, D) \
  ROW(MENU_TEMPLATE_OUT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ﾃﾝﾌﾟﾚｰﾄ出力", CMD_TemplateOut, P) \
  ROW(MENU_TABLE_PRINT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "表出力", nullptr, D) \
  ROW(MENU_PRINT, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "プリント", nullptr, U) \
  ROW(MENU_TESTER_DATA, 808, FUNC_LEVEL_EDIT, "ﾃｽﾀﾃﾞｰﾀ", CMD_TesterData, T) \
  ROW(MENU_DEV_CONTROL, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "開発暫定コントロール", nullptr, D)

#define TOLVA_ROW(id, no, level, name, handler, route) {id, no, handler, level, name},
constinit const FuncTblRec FuncTbl[] = {TOLVA_COMMAND_ROWS(TOLVA_ROW){-1, 0, nullptr, 0, nullptr}};
#undef TOLVA_ROW

#define TOLVA_ROUTE(id, no, level, name, handler, route) FUNC_ROUTE_##route,
constinit const FuncRoute FuncTblRoute[] = {TOLVA_COMMAND_ROWS(TOLVA_ROUTE)};
#undef TOLVA_ROUTE

static_assert(sizeof FuncTblRoute / sizeof FuncTblRoute[0] + 1 == sizeof FuncTbl / sizeof FuncTbl[0]);
