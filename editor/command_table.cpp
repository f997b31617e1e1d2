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
#include "editor/shell/origin_move.h"
#include "editor/shell/view_commands.h"

// One line per row: menu id, function number, level, name, handler (null for
// rows the UI thread runs), route code.
#define TOLVA_COMMAND_ROWS(ROW) \
  /* Engine rows */ \
  ROW(0, FUNC_NO_RESPONSE_WAIT, FUNC_LEVEL_ENGINE, "レスポンス待ち", CMD_ResponseWait, E) \
  ROW(0, FUNC_NO_ROOT, FUNC_LEVEL_ENGINE, "ルートアプリ", CMD_RootApp, E) \
  ROW(0, FUNC_NO_MENU_SELECT, FUNC_LEVEL_ENGINE, "メニュー選択", CMD_MenuSelect, E) \
  /* Top-level modes */ \
  ROW(135, FUNC_NO_SHARED, FUNC_LEVEL_TOP, "縦メニュー選択", nullptr, U) \
  ROW(151, FUNC_NO_SHARED, FUNC_LEVEL_TOP, "オープニング", nullptr, N) \
  ROW(172, FUNC_NO_SHARED, FUNC_LEVEL_TOP, "新規ＰＣＢ", nullptr, U) \
  /* View, display and window commands */ \
  ROW(157, FUNC_NO_RELATIVE_BASE, FUNC_LEVEL_VIEW, "相対値ベース座標", CMD_RelativeBasePoint, T) \
  ROW(156, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "絶対値座標", nullptr, U) \
  ROW(138, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "入力グリッド変更", CMD_InputGridNext, T) \
  ROW(193, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "入力グリッド変更", CMD_InputGridPrev, T) \
  ROW(179, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "上スクロール", nullptr, R) \
  ROW(180, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "下スクロール", nullptr, R) \
  ROW(181, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "左スクロール", nullptr, R) \
  ROW(182, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "右スクロール", nullptr, R) \
  ROW(178, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "スクロール", nullptr, S) \
  ROW(177, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "オートスケール", nullptr, S) \
  ROW(264, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "オートロック方向角", nullptr, U) \
  ROW(117, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ズームアップ", CMD_ZoomUp, T) \
  ROW(134, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ズームダウン", CMD_ZoomDown, T) \
  ROW(132, 10, FUNC_LEVEL_VIEW, "パン", CMD_Pan, T) \
  ROW(127, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "全データ表示", CMD_FitAll, T) \
  ROW(203, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "←エリア表示", CMD_AreaHistoryBack, T) \
  ROW(204, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "→エリア表示", CMD_AreaHistoryForward, T) \
  ROW(126, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "前エリア表示", CMD_PrevArea, N) \
  ROW(137, 11, FUNC_LEVEL_VIEW, "エリア指定ズーム", CMD_ZoomArea, T) \
  ROW(131, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "倍率指定ズーム", CMD_ZoomByFactor, T) \
  ROW(130, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "再表示", CMD_Redraw, T) \
  ROW(154, 16, FUNC_LEVEL_VIEW, "アサイン名表示切り替え", CMD_ToggleAssignNames, T) \
  ROW(155, 15, FUNC_LEVEL_TABLE, "ピン名表示切り替え", CMD_TogglePinNames, T) \
  ROW(190, 17, FUNC_LEVEL_TABLE, "ラッツ表示切り替え", CMD_ToggleRats, T) \
  ROW(158, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "グリッド表示切り替え", CMD_ToggleGrid, T) \
  ROW(159, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "原点表示切り替え", CMD_ToggleOrigin, T) \
  ROW(165, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ペア層切り替え", nullptr, U) \
  ROW(196, 119, FUNC_LEVEL_VIEW, "アサインズーム", nullptr, U) \
  ROW(173, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "パンアサインズーム", nullptr, U) \
  ROW(175, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "マップウィンドウ", nullptr, U) \
  ROW(40285, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ヘルプ", nullptr, U) \
  ROW(162, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "レベル表", nullptr, R) \
  ROW(146, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "各ライン表", nullptr, R) \
  ROW(176, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "各ＶＩＡ表", nullptr, R) \
  ROW(192, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "論理ﾈｯﾄﾘｽﾄ選択", CMD_LogicalNetDisp, R) \
  ROW(191, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ｼﾝﾎﾞﾙﾘｽﾄ選択", nullptr, D) \
  ROW(198, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "ｼｮｰﾄｶｯﾄ", nullptr, D) \
  ROW(199, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "等長配線表示", nullptr, D) \
  ROW(200, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "掲示板", nullptr, D) \
  /* File commands, design tables and information */ \
  ROW(213, 729, FUNC_LEVEL_EDIT, "VIA詳細表示", CMD_ViaDetailDisp, T) \
  ROW(40140, 900, FUNC_LEVEL_EDIT, "ＰＣＢ読み込み", CMD_PcbRead, P) \
  ROW(40035, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ上書き登録", CMD_PcbSave, P) \
  ROW(40178, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ名前付登録", CMD_PcbSave, P) \
  ROW(40340, 12, FUNC_LEVEL_EDIT, "フォルダ変更", CMD_FolderChange, T) \
  ROW(40363, 14, FUNC_LEVEL_EDIT, "ＴＰＷ合成", CMD_TpwMerge, P) \
  ROW(40460, 18, FUNC_LEVEL_EDIT, "信号線合成", CMD_SigLineMerge, P) \
  ROW(40041, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "終了", nullptr, U) \
  ROW(40037, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＰＣＢ情報", nullptr, D) \
  ROW(40304, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "圧縮", CMD_Compress, P) \
  ROW(40233, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ガーバーデータ作成", nullptr, D) \
  ROW(40234, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "プロットデータ作成", nullptr, D) \
  ROW(40291, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ガーバーデータＩＮ", nullptr, D) \
  ROW(40235, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ドリルデータ作成", nullptr, D) \
  ROW(40456, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "IDF出力", nullptr, D) \
  ROW(40425, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DXF出力", nullptr, D) \
  ROW(40426, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DXF入力", nullptr, D) \
  ROW(40427, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "TPWﾊﾟﾗﾒｰﾀ比較", nullptr, D) \
  ROW(40458, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "IDF入力", nullptr, D) \
  ROW(40318, 551, FUNC_LEVEL_EDIT, "原点移動", CMD_OriginMove, T) \
  ROW(40256, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "レベル環境変更", nullptr, D) \
  ROW(40133, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "レベル表", nullptr, D) \
  ROW(40042, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "基準サイズ表", nullptr, D) \
  ROW(40138, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "ライン設定表", nullptr, D) \
  ROW(40135, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "塗り込み設定表", nullptr, D) \
  ROW(40153, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "文字ライン設定表", nullptr, D) \
  ROW(40243, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "定義ＶＩＡ表", nullptr, D) \
  ROW(40169, FUNC_NO_SHARED, FUNC_LEVEL_TABLE, "ＱＮＶＩＡ表", nullptr, D) \
  ROW(40044, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "内層導通表", nullptr, D) \
  ROW(40185, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "信号線設定表", nullptr, D) \
  ROW(40242, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ルール表", nullptr, D) \
  ROW(40136, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "入力グリッド設定", nullptr, D) \
  ROW(40180, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＶＩＡデータ情報", nullptr, D) \
  ROW(40237, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ホール表", nullptr, D) \
  ROW(40181, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ラインデータ情報", nullptr, D) \
  ROW(40317, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ラッツデータ情報", nullptr, D) \
  ROW(40182, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字データ情報", nullptr, D) \
  ROW(40183, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "塗り込みデータ情報", nullptr, D) \
  ROW(40401, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "層構成（構成図）", nullptr, D) \
  ROW(40184, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品データ情報", nullptr, D) \
  ROW(40455, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品データ情報", nullptr, D) \
  ROW(40099, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品表", nullptr, D) \
  ROW(40450, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品表示確認", nullptr, D) \
  ROW(40445, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ファイル情報", nullptr, D) \
  ROW(40081, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "パレット", nullptr, D) \
  /* Signal lines */ \
  ROW(40051, 250, FUNC_LEVEL_EDIT, "メイクアップ", CMD_SigMakeup, T) \
  ROW(40448, 290, FUNC_LEVEL_EDIT, "ペア配線", CMD_SigPairRoute, T) \
  ROW(40053, 251, FUNC_LEVEL_EDIT, "連続配線", CMD_SigContinuousRoute, T) \
  ROW(40447, 289, FUNC_LEVEL_EDIT, "ルート変更", CMD_SigRouteChange, T) \
  ROW(40461, 294, FUNC_LEVEL_EDIT, "ラインＶＩＡネット変更", CMD_SigLineViaNetChange, T) \
  ROW(40054, 252, FUNC_LEVEL_EDIT, "Ｃ追加", CMD_SigCornerAdd, T) \
  ROW(40239, 253, FUNC_LEVEL_EDIT, "Ｃ移動", CMD_SigCornerMove, T) \
  ROW(40240, 254, FUNC_LEVEL_EDIT, "Ｃ削除", CMD_SigCornerDelete, T) \
  ROW(40314, 265, FUNC_LEVEL_EDIT, "Ｒ付け", CMD_SigFillet, T) \
  ROW(40315, 266, FUNC_LEVEL_EDIT, "面取り", CMD_SigChamfer, T) \
  ROW(40316, 267, FUNC_LEVEL_EDIT, "Ｒ付け解除", CMD_SigFilletRemove, T) \
  ROW(40457, 292, FUNC_LEVEL_EDIT, "Ｒ付けペア指定", CMD_SigFilletPair, T) \
  ROW(40386, 268, FUNC_LEVEL_EDIT, "面取り解除", CMD_SigChamferRemove, T) \
  ROW(40281, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "図形線化", CMD_SigToFigLine, P) \
  ROW(40308, 263, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIABOX", CMD_SigArcTaperViaBox, T) \
  ROW(40311, 264, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIABOX", CMD_SigArcTaperPinBox, T) \
  ROW(215, 295, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMD LINE", CMD_SigArcTaperSmdLine, T) \
  ROW(217, 296, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMD PLAN", CMD_SigArcTaperSmdPlane, T) \
  ROW(40339, 357, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(40469, 357, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(40282, 255, FUNC_LEVEL_EDIT, "ダイレクト編集・変更", CMD_DirectEditChange, T) \
  ROW(40283, 256, FUNC_LEVEL_EDIT, "ダイレクト編集・削除", CMD_DirectEditDelete, T) \
  ROW(40284, 257, FUNC_LEVEL_EDIT, "ダイレクト編集・交換", CMD_DirectEditSwap, T) \
  ROW(40241, 259, FUNC_LEVEL_EDIT, "削除", CMD_SigDelete, T) \
  ROW(40058, 260, FUNC_LEVEL_EDIT, "ラッツ表示", CMD_RatsDisplay, T) \
  ROW(40290, 261, FUNC_LEVEL_EDIT, "ラッツ移動", CMD_RatsMove, T) \
  ROW(40365, 279, FUNC_LEVEL_EDIT, "平行移動", CMD_SigParallelMove, T) \
  ROW(40055, 262, FUNC_LEVEL_EDIT, "層交換", CMD_SigLayerSwap, T) \
  ROW(40329, 716, FUNC_LEVEL_EDIT, "ＰＩＮ変更", CMD_PinChangeDlg, T) \
  ROW(40335, 258, FUNC_LEVEL_EDIT, "ピン内層接続", CMD_PinInnerConnect, T) \
  ROW(40336, 269, FUNC_LEVEL_EDIT, "ＶＩＡ削除", CMD_SigViaDelete, T) \
  ROW(40428, 286, FUNC_LEVEL_EDIT, "ＶＩＡ移動", CMD_SigViaMove, T) \
  ROW(40429, 287, FUNC_LEVEL_EDIT, "ＶＩＡ配置", CMD_SigViaPlace, T) \
  ROW(40459, 293, FUNC_LEVEL_EDIT, "ＶＩＡ配置", CMD_SigDefViaPlace, T) \
  ROW(40341, 270, FUNC_LEVEL_EDIT, "ネットリスト編集", CMD_NetListEdit, T) \
  ROW(40342, 271, FUNC_LEVEL_EDIT, "ネットリスト更新", CMD_NetListUpdate, T) \
  ROW(40354, 272, FUNC_LEVEL_EDIT, "ＶＩＡ", CMD_ViaNoUpdateVia, T) \
  ROW(40355, 273, FUNC_LEVEL_EDIT, "ＰＩＮ", CMD_ViaNoUpdatePin, T) \
  ROW(40356, 274, FUNC_LEVEL_EDIT, "ライン", CMD_LineNoUpdate, T) \
  ROW(40357, 275, FUNC_LEVEL_EDIT, "ＶＩＡ", CMD_DefViaNoUpdateVia, T) \
  ROW(40358, 276, FUNC_LEVEL_EDIT, "ＰＩＮ", CMD_DefViaNoUpdatePin, T) \
  ROW(40359, 277, FUNC_LEVEL_EDIT, "図形ＶＩＡ", CMD_DefViaNoUpdateFigVia, T) \
  ROW(40361, 278, FUNC_LEVEL_EDIT, "ダイレクト接続", CMD_DirectConnect, T) \
  ROW(40372, 280, FUNC_LEVEL_EDIT, "ラッツ発生", CMD_RatsGenerate, T) \
  ROW(40375, 281, FUNC_LEVEL_EDIT, "複写", CMD_SigCopy, T) \
  ROW(40376, 282, FUNC_LEVEL_EDIT, "テーパー作成（ＶＩＡ）", CMD_SigTaperViaCreate, T) \
  ROW(40377, 283, FUNC_LEVEL_EDIT, "テーパー作成（ＰＩＮ）", CMD_SigTaperPinCreate, T) \
  ROW(40378, 284, FUNC_LEVEL_EDIT, "テーパー作成（ライン）", CMD_SigTaperLineCreate, T) \
  ROW(40379, 285, FUNC_LEVEL_EDIT, "テーパー削除", CMD_SigTaperDelete, T) \
  ROW(40387, 348, FUNC_LEVEL_EDIT, "論理ネット表示", CMD_LogicalNetDisp, T) \
  ROW(40444, 288, FUNC_LEVEL_EDIT, "一部図形線化", CMD_SigPartToFigLine, P) \
  ROW(40449, 291, FUNC_LEVEL_EDIT, "チェイン長表示", CMD_ChainLengthDisp, T) \
  /* Figure lines */ \
  ROW(40060, 300, FUNC_LEVEL_EDIT, "単線配置", CMD_FigLinePlace, T) \
  ROW(40157, 301, FUNC_LEVEL_EDIT, "単線移動", CMD_FigLineMove, T) \
  ROW(40158, 302, FUNC_LEVEL_EDIT, "単線削除", CMD_FigLineDelete, T) \
  ROW(40162, 303, FUNC_LEVEL_EDIT, "単線複写", CMD_FigLineCopy, T) \
  ROW(40061, 307, FUNC_LEVEL_EDIT, "連続線配置", CMD_FigContinuousLine, T) \
  ROW(40164, 308, FUNC_LEVEL_EDIT, "コーナー追加", CMD_FigCornerAdd, T) \
  ROW(40163, 309, FUNC_LEVEL_EDIT, "コーナー移動", CMD_FigCornerMove, T) \
  ROW(40165, 310, FUNC_LEVEL_EDIT, "コーナー削除", CMD_FigCornerDelete, T) \
  ROW(40166, 311, FUNC_LEVEL_EDIT, "面取り", CMD_FigChamfer, T) \
  ROW(40167, 312, FUNC_LEVEL_EDIT, "Ｒ付け", CMD_FigFillet, T) \
  ROW(40347, 344, FUNC_LEVEL_EDIT, "面取り解除", CMD_FigChamferRemove, T) \
  ROW(40345, 345, FUNC_LEVEL_EDIT, "Ｒ付け解除", CMD_FigFilletRemove, T) \
  ROW(40059, 313, FUNC_LEVEL_EDIT, "メイクアップ", CMD_FigLineMakeup, T) \
  ROW(40065, 314, FUNC_LEVEL_EDIT, "ＶＩＡ配置", CMD_FigViaPlace, T) \
  ROW(40173, 315, FUNC_LEVEL_EDIT, "ＶＩＡ移動", CMD_FigViaMove, T) \
  ROW(40174, 316, FUNC_LEVEL_EDIT, "ＶＩＡ削除", CMD_FigViaDelete, T) \
  ROW(40175, 317, FUNC_LEVEL_EDIT, "ＶＩＡ複写", CMD_FigViaCopy, T) \
  ROW(40067, 322, FUNC_LEVEL_EDIT, "長方形", CMD_FigRectangle, T) \
  ROW(40064, 324, FUNC_LEVEL_EDIT, "層交換", CMD_FigLayerChange, T) \
  ROW(40063, 334, FUNC_LEVEL_EDIT, "削除(チェイン)", CMD_FigChainDelete, T) \
  /* Planes and voids */ \
  ROW(40074, 100, FUNC_LEVEL_EDIT, "塗り込み作成", CMD_PlaneCreate, T) \
  ROW(40452, 101, FUNC_LEVEL_EDIT, "塗り込み真円作成", CMD_PlaneCircleCreate, T) \
  ROW(40139, 104, FUNC_LEVEL_EDIT, "塗り込み移動", CMD_PlaneMove, T) \
  ROW(40141, 105, FUNC_LEVEL_EDIT, "塗り込み削除", CMD_PlaneDelete, T) \
  ROW(40142, 106, FUNC_LEVEL_EDIT, "塗り込み複写", CMD_PlaneCopy, T) \
  ROW(40371, 107, FUNC_LEVEL_EDIT, "塗り込み編集", CMD_PlaneEdit, T) \
  ROW(40400, 108, FUNC_LEVEL_EDIT, "塗り込みネット名追加・削除", CMD_PlaneNetNameEdit, T) \
  ROW(40159, 304, FUNC_LEVEL_EDIT, "真円配置", CMD_FigCirclePlace, T) \
  ROW(40160, 305, FUNC_LEVEL_EDIT, "２点円弧配置", CMD_FigArc2Point, T) \
  ROW(40161, 306, FUNC_LEVEL_EDIT, "３点円弧配置", CMD_FigArc3Point, T) \
  ROW(40073, 323, FUNC_LEVEL_EDIT, "長丸", CMD_FigOval, T) \
  ROW(40186, 113, FUNC_LEVEL_EDIT, "閉図形塗り込み化", CMD_FigureToPlane, T) \
  ROW(40238, 114, FUNC_LEVEL_EDIT, "自動ボイド", CMD_AutoVoid, T) \
  ROW(40438, 118, FUNC_LEVEL_EDIT, "手動ボイド", CMD_ManualVoid, T) \
  ROW(40187, 115, FUNC_LEVEL_EDIT, "塗り込み閉図形化", CMD_PlaneToFigure, T) \
  ROW(40436, 117, FUNC_LEVEL_EDIT, "塗り込み閉図形化BOX", CMD_PlaneToFigureBox, T) \
  /* Artwork and tapers of figures */ \
  ROW(40077, 330, FUNC_LEVEL_EDIT, "Ｃオフセット", CMD_FigCOffset, T) \
  ROW(40079, 333, FUNC_LEVEL_EDIT, "交点作成", CMD_FigIntersectionCreate, T) \
  ROW(40075, 335, FUNC_LEVEL_EDIT, "線接合", CMD_FigLineJoin, T) \
  ROW(40439, 355, FUNC_LEVEL_EDIT, "線対称コピー", CMD_MirrorCopy, T) \
  ROW(40254, 116, FUNC_LEVEL_EDIT, "ハッチング表示", CMD_HatchingDisplay, T) \
  ROW(40083, 338, FUNC_LEVEL_EDIT, "ｱﾅﾛｸﾞ-ｵﾌｾｯﾄ", CMD_AnalogOffset, T) \
  ROW(40189, 325, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIA単", CMD_FigArcTaperVia, T) \
  ROW(40190, 326, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰVIABOX", CMD_FigArcTaperViaBox, T) \
  ROW(40192, 327, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰPIN単", CMD_FigArcTaperPin, T) \
  ROW(40191, 328, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰPINBOX", CMD_FigArcTaperPinBox, T) \
  ROW(40193, 329, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(40471, 329, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰ削除", CMD_ArcTaperDelete, T) \
  ROW(40082, 349, FUNC_LEVEL_EDIT, "ｱﾅﾛｸﾞ-ﾌｨﾚｯﾄ", CMD_AnalogFillet, T) \
  ROW(40381, 350, FUNC_LEVEL_EDIT, "テーパー作成（ＶＩＡ）", CMD_FigTaperViaCreate, T) \
  ROW(40382, 351, FUNC_LEVEL_EDIT, "テーパー作成（ＰＩＮ）", CMD_FigTaperPinCreate, T) \
  ROW(40383, 352, FUNC_LEVEL_EDIT, "テーパー作成（ライン）", CMD_FigTaperLineCreate, T) \
  ROW(40468, 358, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMDLIN", CMD_FigArcTaperSmdLine, T) \
  ROW(216, 359, FUNC_LEVEL_EDIT, "ｱｰｸﾃｰﾊﾟｰSMDPLN", CMD_FigArcTaperSmdPlane, T) \
  ROW(40380, 353, FUNC_LEVEL_EDIT, "テーパー削除", CMD_FigTaperDelete, T) \
  /* Texts */ \
  ROW(40090, 200, FUNC_LEVEL_EDIT, "文字配置", CMD_TextPlace, T) \
  ROW(40091, 201, FUNC_LEVEL_EDIT, "文字移動", CMD_TextMove, T) \
  ROW(40092, 202, FUNC_LEVEL_EDIT, "文字削除", CMD_TextDelete, T) \
  ROW(40171, 203, FUNC_LEVEL_EDIT, "BOX文字移動", CMD_TextBoxMove, T) \
  ROW(40172, 204, FUNC_LEVEL_EDIT, "BOX文字削除", CMD_TextBoxDelete, T) \
  ROW(40155, 205, FUNC_LEVEL_EDIT, "文字変更", CMD_TextChange, T) \
  ROW(205, 211, FUNC_LEVEL_EDIT, "文字の図形線化", CMD_TextToFigLine, T) \
  ROW(40334, 810, FUNC_LEVEL_EDIT, "文字分割", CMD_TextSplit, T) \
  ROW(40093, 206, FUNC_LEVEL_EDIT, "BOXｱｻｲﾝＴＸ", CMD_AssignTxBox, T) \
  ROW(40094, 207, FUNC_LEVEL_EDIT, "BOX部品ＴＸ", CMD_PartTxBox, T) \
  ROW(40360, 208, FUNC_LEVEL_EDIT, "SINGLEｱｻｲﾝＴＸ", CMD_AssignTxSingle, T) \
  ROW(40362, 209, FUNC_LEVEL_EDIT, "SINGLE部品ＴＸ", CMD_PartTxSingle, T) \
  ROW(40388, 210, FUNC_LEVEL_EDIT, "ﾋﾟﾝ番号TX(単)", CMD_PinNoTxSingle, T) \
  /* Parts */ \
  ROW(40096, 400, FUNC_LEVEL_EDIT, "部品配置", CMD_PartPlace, T) \
  ROW(40374, 413, FUNC_LEVEL_EDIT, "部品配置(ｱｻｲﾝなし)", CMD_PartPlaceNoAssign, T) \
  ROW(40097, 401, FUNC_LEVEL_EDIT, "部品移動(シングル)", CMD_PartMove, T) \
  ROW(40364, 412, FUNC_LEVEL_EDIT, "部品移動(矩形)", CMD_PartBoxMove, T) \
  ROW(40176, 402, FUNC_LEVEL_EDIT, "部品削除", CMD_PartDelete, T) \
  ROW(40177, 403, FUNC_LEVEL_EDIT, "部品複写", CMD_PartCopy, T) \
  ROW(40302, 340, FUNC_LEVEL_EDIT, "配置", CMD_PartAlignPlace, T) \
  ROW(40303, 341, FUNC_LEVEL_EDIT, "対象指定", CMD_AlignTargetSet, T) \
  ROW(40301, 342, FUNC_LEVEL_EDIT, "対象解除", CMD_AlignTargetRelease, T) \
  ROW(40319, 411, FUNC_LEVEL_EDIT, "アサイン編集", CMD_AssignEdit, T) \
  ROW(40384, 414, FUNC_LEVEL_EDIT, "アサインCCL", CMD_AssignCcl, T) \
  ROW(40305, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品更新", nullptr, D) \
  /* Change and information dialogs */ \
  ROW(40209, 710, FUNC_LEVEL_EDIT, "ＶＩＡ変更", CMD_ViaChangeDlg, T) \
  ROW(40210, 712, FUNC_LEVEL_EDIT, "ライン変更", CMD_LineChangeDlg, T) \
  ROW(40211, 713, FUNC_LEVEL_EDIT, "文字変更", CMD_TextChangeDlg, T) \
  ROW(40217, 714, FUNC_LEVEL_EDIT, "塗り込み変更", CMD_PlaneChangeDlg, T) \
  ROW(40207, 715, FUNC_LEVEL_EDIT, "部品変更", CMD_PartChangeDlg, T) \
  ROW(40208, 716, FUNC_LEVEL_EDIT, "ＰＩＮ変更", CMD_PinChangeDlg, T) \
  ROW(40312, 727, FUNC_LEVEL_EDIT, "信号VIA変更", CMD_SigViaChangeDlg, T) \
  ROW(40313, 728, FUNC_LEVEL_EDIT, "信号線変更", CMD_SigLineChangeDlg, T) \
  ROW(40394, 727, FUNC_LEVEL_EDIT, "信号VIA変更", CMD_SigViaChangeDlg, T) \
  ROW(40395, 728, FUNC_LEVEL_EDIT, "信号線変更", CMD_SigLineChangeDlg, T) \
  ROW(40196, 720, FUNC_LEVEL_EDIT, "ＶＩＡ情報表示", CMD_ViaInfoDisp, T) \
  ROW(40198, 722, FUNC_LEVEL_EDIT, "図形線情報表示", CMD_FigLineInfoDisp, T) \
  ROW(40199, 723, FUNC_LEVEL_EDIT, "文字情報表示", CMD_TextInfoDisp, T) \
  ROW(40200, 724, FUNC_LEVEL_EDIT, "塗り込み情報表示", CMD_PlaneInfoDisp, T) \
  ROW(40201, 725, FUNC_LEVEL_EDIT, "部品情報表示", CMD_PartInfoDisp, T) \
  ROW(40202, 726, FUNC_LEVEL_EDIT, "ＰＩＮ情報表示", CMD_PinInfoDisp, T) \
  /* Leader lines, silk, updates and editing */ \
  ROW(40110, 801, FUNC_LEVEL_EDIT, "寸法線", CMD_DimensionLine, T) \
  ROW(40203, 802, FUNC_LEVEL_EDIT, "引き出し線(VIA)", CMD_LeaderLineVia, T) \
  ROW(40348, 803, FUNC_LEVEL_EDIT, "引き出し線(円弧)", CMD_LeaderLineArc, T) \
  ROW(40349, 804, FUNC_LEVEL_EDIT, "引き出し線(矢印)", CMD_LeaderLineArrow, T) \
  ROW(40212, 650, FUNC_LEVEL_EDIT, "SILK展開(全体)", CMD_SilkExpandAll, T) \
  ROW(40213, 651, FUNC_LEVEL_EDIT, "SILK展開（BOX）", CMD_SilkExpandBox, T) \
  ROW(40435, 656, FUNC_LEVEL_EDIT, "SILK展開（SINGLE）", CMD_SilkExpandSingle, T) \
  ROW(40463, 659, FUNC_LEVEL_EDIT, "部品展開(全体)", CMD_PartExpandAll, T) \
  ROW(40464, 660, FUNC_LEVEL_EDIT, "部品展開（BOX）", CMD_PartExpandBox, T) \
  ROW(40465, 661, FUNC_LEVEL_EDIT, "部品展開（SINGLE）", CMD_PartExpandSingle, T) \
  ROW(40214, 652, FUNC_LEVEL_EDIT, "切断(全体)", CMD_SilkCutAll, T) \
  ROW(40244, 654, FUNC_LEVEL_EDIT, "切断(全体) SMD", CMD_SilkCutAllSmd, T) \
  ROW(40215, 653, FUNC_LEVEL_EDIT, "切断（BOX）", CMD_SilkCutBox, T) \
  ROW(40433, 657, FUNC_LEVEL_EDIT, "切断（SINGLE）", CMD_SilkCutSingle, T) \
  ROW(40245, 655, FUNC_LEVEL_EDIT, "切断（BOX） SMD", CMD_SilkCutBoxSmd, T) \
  ROW(40434, 658, FUNC_LEVEL_EDIT, "切断（SINGLE） SMD", CMD_SilkCutSingleSmd, T) \
  ROW(40286, 775, FUNC_LEVEL_EDIT, "VIA(単)", CMD_ViaUpdateSingle, T) \
  ROW(40287, 776, FUNC_LEVEL_EDIT, "VIA(BOX)", CMD_ViaUpdateBox, T) \
  ROW(40288, 777, FUNC_LEVEL_EDIT, "PIN(単)", CMD_PinUpdateSingle, T) \
  ROW(40289, 778, FUNC_LEVEL_EDIT, "PIN(BOX)", CMD_PinUpdateBox, T) \
  ROW(40299, 779, FUNC_LEVEL_EDIT, "ライン(単)", CMD_LineUpdateSingle, T) \
  ROW(40295, 780, FUNC_LEVEL_EDIT, "ライン(チェイン)", CMD_LineUpdateChain, T) \
  ROW(40296, 781, FUNC_LEVEL_EDIT, "ライン(BOX)", CMD_LineUpdateBox, T) \
  ROW(40297, 782, FUNC_LEVEL_EDIT, "文字(単)", CMD_TextUpdateSingle, T) \
  ROW(40298, 783, FUNC_LEVEL_EDIT, "文字(BOX)", CMD_TextUpdateBox, T) \
  ROW(40300, 784, FUNC_LEVEL_EDIT, "ピン名", CMD_PinNameUpdate, T) \
  ROW(40332, 785, FUNC_LEVEL_EDIT, "扇複写ＡＬＬ", CMD_FanCopyAll, T) \
  ROW(40333, 786, FUNC_LEVEL_EDIT, "扇複写種類選択", CMD_FanCopyByKind, T) \
  ROW(40257, 730, FUNC_LEVEL_EDIT, "移動ＡＬＬ", CMD_MoveAll, T) \
  ROW(40258, 731, FUNC_LEVEL_EDIT, "移動種類選択", CMD_MoveByKind, T) \
  ROW(40222, 732, FUNC_LEVEL_EDIT, "複写ＡＬＬ", CMD_CopyAll, T) \
  ROW(40221, 733, FUNC_LEVEL_EDIT, "複写種類選択", CMD_CopyByKind, T) \
  ROW(40337, 734, FUNC_LEVEL_EDIT, "削除ＡＬＬ", CMD_DeleteAll, T) \
  ROW(40338, 735, FUNC_LEVEL_EDIT, "削除種類選択", CMD_DeleteByKind, T) \
  ROW(40369, 787, FUNC_LEVEL_EDIT, "束線移動", CMD_BundleMove, T) \
  ROW(40370, 788, FUNC_LEVEL_EDIT, "束線Ｃ削除", CMD_BundleCornerDelete, T) \
  ROW(40397, 789, FUNC_LEVEL_EDIT, "ロック(VIA)", CMD_ViaLockSet, T) \
  ROW(40398, 790, FUNC_LEVEL_EDIT, "ロック(VIAﾌﾗｸﾞ削除)", CMD_ViaLockClear, T) \
  /* Part library */ \
  ROW(40112, 405, FUNC_LEVEL_EDIT, "部品ピン作成", CMD_PartPinCreate, T) \
  ROW(40113, 406, FUNC_LEVEL_EDIT, "自動ピン作成", CMD_AutoPinCreate, T) \
  ROW(40114, 407, FUNC_LEVEL_EDIT, "SMDピン作成", CMD_SmdPinCreate, T) \
  ROW(40115, 408, FUNC_LEVEL_EDIT, "部品登録", CMD_PartRegist, T) \
  ROW(40116, 409, FUNC_LEVEL_EDIT, "読込ＨＤ", CMD_ReadHd, T) \
  ROW(40179, 410, FUNC_LEVEL_EDIT, "読込ＰＣＢ", CMD_ReadPcbPick, T) \
  ROW(40391, 415, FUNC_LEVEL_EDIT, "読込ＰＣＢ", CMD_ReadPcbBySymbol, T) \
  ROW(40117, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ＣＨＩ出力", nullptr, D) \
  ROW(40328, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "旧部品変換", nullptr, D) \
  ROW(40440, 416, FUNC_LEVEL_EDIT, "QFP作成", CMD_FootprintMake, P) \
  ROW(40441, 417, FUNC_LEVEL_EDIT, "SOP作成", CMD_FootprintMake, P) \
  ROW(40442, 418, FUNC_LEVEL_EDIT, "CHIP作成", CMD_FootprintMake, P) \
  ROW(40443, 419, FUNC_LEVEL_EDIT, "BGA作成", CMD_FootprintMake, P) \
  /* Checks */ \
  ROW(40247, 331, FUNC_LEVEL_EDIT, "DRC結果表示", nullptr, D) \
  ROW(40119, 332, FUNC_LEVEL_EDIT, "DRCｴﾗｰﾁｪｯｸ", CMD_DrcErrorCheck, T) \
  ROW(40122, 336, FUNC_LEVEL_EDIT, "距離", CMD_MeasureDistance, T) \
  ROW(40236, 337, FUNC_LEVEL_EDIT, "角度", CMD_MeasureAngle, T) \
  ROW(40255, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字チェック", nullptr, D) \
  ROW(40246, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "DRC設定", CMD_DrcSetting, T) \
  ROW(40343, 339, FUNC_LEVEL_EDIT, "ネットチェック", CMD_NetCheck, T) \
  ROW(40344, 343, FUNC_LEVEL_EDIT, "物理ネット表示", CMD_PhysicalNetDisp, T) \
  ROW(40366, 347, FUNC_LEVEL_EDIT, "正ネット出力", nullptr, D) \
  ROW(40373, 348, FUNC_LEVEL_EDIT, "論理ネット表示", CMD_LogicalNetDisp, T) \
  ROW(40390, 354, FUNC_LEVEL_EDIT, "文字検査", CMD_TextCheck, T) \
  /* Input and output */ \
  ROW(40126, 500, FUNC_LEVEL_EDIT, "ネットイン", CMD_NetIn, P) \
  ROW(40127, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品リスト", nullptr, D) \
  ROW(40128, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "部品イン", nullptr, D) \
  ROW(40250, 805, FUNC_LEVEL_EDIT, "ｽﾍﾟｸﾄﾗｱｳﾄ変換", CMD_SpectraOut, T) \
  ROW(40396, 809, FUNC_LEVEL_EDIT, "ｽﾍﾟｸﾄﾗｱｳﾄBoardSim用", CMD_SpectraOutBoardSim, T) \
  ROW(40129, 800, FUNC_LEVEL_EDIT, "スペクトライン", CMD_SpectraIn, P) \
  ROW(40132, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "文字リスト", nullptr, D) \
  ROW(40248, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "ﾃﾝﾌﾟﾚｰﾄ出力", CMD_TemplateOut, P) \
  ROW(40306, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "表出力", nullptr, D) \
  ROW(40130, FUNC_NO_SHARED, FUNC_LEVEL_EDIT, "プリント", nullptr, U) \
  ROW(40385, 808, FUNC_LEVEL_EDIT, "ﾃｽﾀﾃﾞｰﾀ", CMD_TesterData, T) \
  ROW(40050, FUNC_NO_SHARED, FUNC_LEVEL_VIEW, "開発暫定コントロール", nullptr, D)

#define TOLVA_ROW(id, no, level, name, handler, route) {id, no, handler, level, name},
constinit const FuncTblRec FuncTbl[] = {TOLVA_COMMAND_ROWS(TOLVA_ROW){-1, 0, nullptr, 0, nullptr}};
#undef TOLVA_ROW

#define TOLVA_ROUTE(id, no, level, name, handler, route) FUNC_ROUTE_##route,
constinit const FuncRoute FuncTblRoute[] = {TOLVA_COMMAND_ROWS(TOLVA_ROUTE)};
#undef TOLVA_ROUTE

static_assert(sizeof FuncTblRoute / sizeof FuncTblRoute[0] + 1 == sizeof FuncTbl / sizeof FuncTbl[0]);
