// The shortcut pool and slot files.
#include "editor/shell/shortcut_pool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/menu_ids.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"

namespace {

struct BuiltIn {
  int32_t group;
  int32_t commandId;
  const char* caption;      // UTF-8
  const char* description;  // UTF-8
};

// Group, command, caption, tooltip, in the order the pool starts with.
constexpr BuiltIn kBuiltIns[] = {
    {13, MENU_INPUT_GRID_NEXT, "格子", "入力グリッド変更"},
    {13, MENU_INPUT_GRID_PREV, "格逆", "入力グリッド変更"},
    {13, MENU_AUTO_LOCK_TURN, "ｵｰﾄL", "オートロック方向角"},
    {13, MENU_ZOOM_UP, "＋", "ズームアップ"},
    {13, MENU_ZOOM_DOWN, "－", "ズームダウン"},
    {13, MENU_PAN, "PAN", "パン"},
    {13, MENU_FIT_ALL, "全", "全データ表示"},
    {13, MENU_AREA_HISTORY_BACK, "←", "←エリア表示"},
    {13, MENU_AREA_HISTORY_FORWARD, "→", "→エリア表示"},
    {13, MENU_ZOOM_AREA, "<－>", "エリア指定ズーム"},
    {13, MENU_REDRAW, "再", "再表示"},
    {13, MENU_PAIR_LAYER_SWITCH, "ペア", "ペア層切り替え"},
    {13, MENU_PART_LIST_SELECT, "Ｃ", "ｼﾝﾎﾞﾙﾘｽﾄ選択"},
    {13, MENU_ASSIGN_ZOOM, "PANｱ", "アサインズーム"},
    {0, MENU_PCB_SAVE, "上書", "ＰＣＢ上書き登録"},
    {0, MENU_PCB_SAVE_AS, "名変", "ＰＣＢ名前付登録"},
    {0, MENU_FOLDER_CHANGE, "ﾌｫ変", "フォルダ変更"},
    {0, MENU_TPW_MERGE, "合成", "ＴＰＷ合成"},
    {0, MENU_SIG_LINE_MERGE, "合ﾊﾟ", "信号線合成"},
    {0, MENU_COMPRESS, "圧縮", "圧縮"},
    {0, MENU_GERBER_OUT, "ＧＢ", "ガーバーデータ作成"},
    {0, MENU_PLOT_OUT, "ＨＰ", "プロットデータ作成"},
    {0, MENU_GERBER_IN, "GBｲﾝ", "ガーバーデータＩＮ"},
    {0, MENU_DXF_OUT, "DXFO", "DXF出力"},
    {0, MENU_DXF_IN, "DXFI", "DXF入力"},
    {1, MENU_PCB_INFO, "情報", "ＰＣＢ情報"},
    {1, MENU_VIA_DATA_INFO, "Ｖ情", "ＶＩＡデータ情報"},
    {1, MENU_LINE_DATA_INFO, "ラ情", "ラインデータ情報"},
    {1, MENU_TEXT_DATA_INFO, "文情", "文字データ情報"},
    {1, MENU_PLANE_DATA_INFO, "塗情", "塗り込みデータ情報"},
    {1, MENU_PART_DATA_INFO, "部情", "部品データ情報"},
    {1, MENU_RATS_DATA_INFO, "ﾗｯ情", "ラッツデータ情報"},
    {1, MENU_LAYER_STRUCTURE, "層構", "層構成（構成図）"},
    {1, MENU_LEVEL_ENV_CHANGE, "レ環", "レベル環境変更"},
    {1, MENU_LEVEL_TABLE, "ﾚﾍﾞﾙ", "レベル表"},
    {1, MENU_SIZE_TABLE, "基準", "基準サイズ表"},
    {1, MENU_DEF_VIA_TABLE, "定義", "定義ＶＩＡ表"},
    {1, MENU_VIA_TABLE, "VIA", "ＱＮＶＩＡ表"},
    {1, MENU_HOLE_TABLE, "ﾎｰﾙ", "ホール表"},
    {1, MENU_INNER_LAYER_TABLE, "内層", "内層導通表"},
    {1, MENU_SIG_LINE_TABLE, "信号", "信号線設定表"},
    {1, MENU_RULE_TABLE, "ﾙｰﾙ", "ルール表"},
    {1, MENU_LINE_TABLE, "ﾗｲﾝ", "ライン設定表"},
    {1, MENU_PLANE_LINE_TABLE, "塗込", "塗り込み設定表"},
    {1, MENU_TEXT_LINE_TABLE, "文字", "文字ライン設定表"},
    {1, MENU_INPUT_GRID_SETTING, "格設", "入力グリッド設定"},
    {1, MENU_ORIGIN_MOVE, "原点", "原点移動"},
    {1, MENU_PALETTE, "ﾊﾟﾚｯ", "パレット"},
    {2, MENU_SIG_MAKEUP, "メイ", "信号線－メイクアップ"},
    {2, MENU_SIG_CONTINUOUS_ROUTE, "連続", "信号線－連続配線"},
    {2, MENU_SIG_CORNER_ADD, "Ｃ追", "信号線－Ｃ追加"},
    {2, MENU_SIG_CORNER_MOVE, "Ｃ移", "信号線－Ｃ移動"},
    {2, MENU_SIG_CORNER_DELETE, "Ｃ削", "信号線－Ｃ削除"},
    {2, MENU_SIG_PAIR_ROUTE, "ペア", "信号線－ペア配線"},
    {2, MENU_SIG_FILLET, "Ｒ付", "信号線－Ｒ付け"},
    {2, MENU_SIG_FILLET_REMOVE, "Ｒ解", "信号線－Ｒ付け解除"},
    {2, MENU_SIG_FILLET_PAIR, "ＲPR", "信号線－Ｒ付けペア指定"},
    {2, MENU_SIG_CHAMFER, "面取", "信号線－面取り"},
    {2, MENU_SIG_CHAMFER_REMOVE, "面解", "信号線－面取り解除"},
    {2, MENU_SIG_PARALLEL_MOVE, "平行", "信号線－平行移動"},
    {2, MENU_SIG_LAYER_SWAP, "層交", "信号線－層交換"},
    {2, MENU_SIG_DELETE, "削除", "信号線－削除"},
    {2, MENU_CHAIN_LENGTH_DISP, "ﾁｪ表", "信号線－チェイン長表示"},
    {2, MENU_RATS_DISPLAY, "ﾗｯ表", "信号線－ラッツ表示"},
    {2, MENU_RATS_MOVE, "ﾗｯ移", "信号線－ラッツ移動"},
    {2, MENU_RATS_GENERATE, "ﾗｯ発", "信号線－ラッツ発生"},
    {2, MENU_SIG_ROUTE_CHANGE, "ﾙｰﾄC", "信号線－ルート変更"},
    {2, MENU_LOGICAL_NET_DISP, "論理", "信号線－論理ネット表示"},
    {2, MENU_DIRECT_EDIT_CHANGE, "ダ変", "信号線－ダイレクト編集・変更"},
    {2, MENU_DIRECT_EDIT_DELETE, "ダ削", "信号線－ダイレクト編集・削除"},
    {2, MENU_DIRECT_EDIT_SWAP, "ダ交", "信号線－ダイレクト編集・交換"},
    {2, MENU_PIN_INNER_CONNECT, "内接", "信号線－ピン内層接続"},
    {2, MENU_NET_LIST_EDIT, "ﾈｯ編", "信号線－ネットリスト編集"},
    {2, MENU_NET_LIST_UPDATE, "ﾈｯ更", "信号線－ネットリスト更新"},
    {2, MENU_SIG_LINE_VIA_NET_CHANGE, "ﾈｯ変", "信号線－ラインＶＩＡネット変更"},
    {2, MENU_SIG_VIA_DELETE, "Ｖ削", "信号線－ＶＩＡ削除"},
    {2, MENU_SIG_VIA_MOVE, "Ｖ移", "信号線－ＶＩＡ移動"},
    {2, MENU_SIG_VIA_PLACE, "Ｖ配", "信号線－ＶＩＡ配置"},
    {2, MENU_SIG_DEF_VIA_PLACE, "TV配", "信号線－ＶＩＡ配置"},
    {2, MENU_SIG_COPY, "信複", "信号線－複写"},
    {2, MENU_VIA_NO_UPDATE_VIA, "Ｖ更", "信号線－ＶＩＡ"},
    {2, MENU_VIA_NO_UPDATE_PIN, "ピ更", "信号線－ＰＩＮ"},
    {2, MENU_LINE_NO_UPDATE, "ラ更", "信号線－ライン"},
    {2, MENU_DEF_VIA_NO_UPDATE_VIA, "定Ｖ", "信号線－ＶＩＡ"},
    {2, MENU_DEF_VIA_NO_UPDATE_PIN, "定Ｐ", "信号線－ＰＩＮ"},
    {2, MENU_DEF_VIA_NO_UPDATE_FIG_VIA, "定図", "信号線－図形ＶＩＡ"},
    {2, MENU_DIRECT_CONNECT, "ダ接", "信号線－ダイレクト接続"},
    {2, MENU_SIG_TO_FIG_LINE, "図形", "信号線－図形線化"},
    {2, MENU_SIG_PART_TO_FIG_LINE, "一部", "信号線－一部図形線化"},
    {2, MENU_SIG_ARC_TAPER_VIA_BOX, "AC V", "信号線－ｱｰｸﾃｰﾊﾟｰVIABOX"},
    {2, MENU_SIG_ARC_TAPER_PIN_BOX, "AC P", "信号線－ｱｰｸﾃｰﾊﾟｰVIABOX"},
    {2, MENU_SIG_ARC_TAPER_DELETE, "AC削", "信号線－ｱｰｸﾃｰﾊﾟｰ削除"},
    {2, MENU_SIG_ARC_TAPER_SMD_LINE, "SMラ", "信号線－ｱｰｸﾃｰﾊﾟｰSMD LINE"},
    {2, MENU_SIG_ARC_TAPER_SMD_PLANE, "SM塗", "信号線－ｱｰｸﾃｰﾊﾟｰSMD PLAN"},
    {2, MENU_SIG_SMD_TAPER_DELETE, "SM削", "信号線－ｱｰｸﾃｰﾊﾟｰ削除"},
    {2, MENU_SIG_TAPER_VIA_CREATE, "TP V", "信号線－テーパー作成（ＶＩＡ）"},
    {2, MENU_SIG_TAPER_PIN_CREATE, "TP P", "信号線－テーパー作成（ＰＩＮ）"},
    {2, MENU_SIG_TAPER_LINE_CREATE, "TPラ", "信号線－テーパー作成（ライン）"},
    {2, MENU_SIG_TAPER_DELETE, "TP削", "信号線－テーパー削除"},
    {3, MENU_FIG_LINE_MAKEUP, "メイ", "図形線－メイクアップ"},
    {3, MENU_FIG_LINE_PLACE, "単線", "図形線－単線配置"},
    {3, MENU_FIG_LINE_MOVE, "単移", "図形線－単線移動"},
    {3, MENU_FIG_LINE_DELETE, "単削", "図形線－単線削除"},
    {3, MENU_FIG_LINE_COPY, "単複", "図形線－単線複写"},
    {3, MENU_FIG_CONTINUOUS_LINE, "連続", "図形線－連続線配置"},
    {3, MENU_FIG_CORNER_ADD, "Ｃ追", "図形線－コーナー追加"},
    {3, MENU_FIG_CORNER_MOVE, "Ｃ移", "図形線－コーナー移動"},
    {3, MENU_FIG_CORNER_DELETE, "Ｃ削", "図形線－コーナー削除"},
    {3, MENU_FIG_CHAMFER, "面取", "図形線－面取り"},
    {3, MENU_FIG_FILLET, "Ｒ付", "図形線－Ｒ付け"},
    {3, MENU_FIG_CHAMFER_REMOVE, "面解", "図形線－面取り解除"},
    {3, MENU_FIG_FILLET_REMOVE, "Ｒ解", "図形線－Ｒ付け解除"},
    {3, MENU_FIG_LAYER_CHANGE, "層交", "図形線－層交換"},
    {3, MENU_FIG_CHAIN_DELETE, "削除", "図形線－削除(チェイン)"},
    {3, MENU_FIG_VIA_PLACE, "VIA", "図形線－ＶＩＡ配置"},
    {3, MENU_FIG_VIA_MOVE, "Ｖ移", "図形線－ＶＩＡ移動"},
    {3, MENU_FIG_VIA_DELETE, "Ｖ削", "図形線－ＶＩＡ削除"},
    {3, MENU_FIG_VIA_COPY, "Ｖ複", "図形線－ＶＩＡ複写"},
    {3, MENU_FIG_RECTANGLE, "長方", "図形線－長方形"},
    {4, MENU_FIG_CIRCLE_PLACE, "円半", "ｱｰﾄﾜｰｸ－真円配置"},
    {4, MENU_FIG_ARC2_POINT, "円2P", "ｱｰﾄﾜｰｸ－２点円弧配置"},
    {4, MENU_FIG_ARC3_POINT, "円3P", "ｱｰﾄﾜｰｸ－３点円弧配置"},
    {4, MENU_FIG_OVAL, "長丸", "ｱｰﾄﾜｰｸ－長丸"},
    {4, MENU_FIG_LINE_JOIN, "線接", "ｱｰﾄﾜｰｸ－線接合"},
    {4, MENU_MIRROR_COPY, "線対", "ｱｰﾄﾜｰｸ－線対称コピー"},
    {4, MENU_FIG_C_OFFSET, "Cｵﾌ", "ｱｰﾄﾜｰｸ－Ｃオフセット"},
    {4, MENU_FIG_INTERSECTION_CREATE, "交点", "ｱｰﾄﾜｰｸ－交点作成"},
    {5, MENU_PLANE_CREATE, "塗作", "塗り込み作成"},
    {5, MENU_PLANE_CIRCLE_CREATE, "塗円", "塗り込み真円作成"},
    {5, MENU_PLANE_MOVE, "塗移", "塗り込み移動"},
    {5, MENU_PLANE_COPY, "塗複", "塗り込み複写"},
    {5, MENU_PLANE_DELETE, "塗削", "塗り込み削除"},
    {5, MENU_PLANE_EDIT, "塗編", "塗り込み編集"},
    {5, MENU_FIGURE_TO_PLANE, "塗化", "閉図形塗り込み化"},
    {5, MENU_AUTO_VOID, "自ボ", "自動ボイド"},
    {5, MENU_MANUAL_VOID, "手ボ", "手動ボイド"},
    {5, MENU_PLANE_TO_FIGURE, "塗閉", "塗り込み閉図形化"},
    {5, MENU_PLANE_TO_FIGURE_BOX, "塗閉", "塗り込み閉図形化BOX"},
    {5, MENU_HATCHING_DISPLAY, "ﾊｯ表", "ハッチング表示"},
    {5, MENU_PLANE_NET_NAME_EDIT, "塗名", "塗り込みネット名追加・削除"},
    {6, MENU_ANALOG_FILLET, "ﾌｨﾚｯ", "ｱﾅﾛｸﾞ－ｱﾅﾛｸﾞ-ﾌｨﾚｯﾄ"},
    {6, MENU_ANALOG_OFFSET, "ｵﾌｾｯ", "ｱﾅﾛｸﾞ－ｱﾅﾛｸﾞ-ｵﾌｾｯﾄ"},
    {6, MENU_FIG_ARC_TAPER_VIA, "ACVS", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰVIA単"},
    {6, MENU_FIG_ARC_TAPER_VIA_BOX, "ACVB", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰVIABOX"},
    {6, MENU_FIG_ARC_TAPER_PIN, "ACPS", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰPIN単"},
    {6, MENU_FIG_ARC_TAPER_PIN_BOX, "ACPB", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰPINBOX"},
    {6, MENU_FIG_ARC_TAPER_DELETE, "AC削", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰ削除"},
    {6, MENU_FIG_ARC_TAPER_SMD_LINE, "SMラ", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰSMDLIN"},
    {6, MENU_FIG_ARC_TAPER_SMD_PLANE, "SM塗", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰSMDPLN"},
    {6, MENU_FIG_SMD_TAPER_DELETE, "SM削", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰ削除"},
    {6, MENU_FIG_TAPER_VIA_CREATE, "TP V", "ｱﾅﾛｸﾞ－テーパー作成（ＶＩＡ）"},
    {6, MENU_FIG_TAPER_PIN_CREATE, "TP P", "ｱﾅﾛｸﾞ－テーパー作成（ＰＩＮ）"},
    {6, MENU_FIG_TAPER_LINE_CREATE, "TPラ", "ｱﾅﾛｸﾞ－テーパー作成（ライン）"},
    {6, MENU_FIG_TAPER_DELETE, "TP削", "ｱﾅﾛｸﾞ－テーパー削除"},
    {7, MENU_TEXT_PLACE, "文配", "文字配置"},
    {7, MENU_TEXT_MOVE, "文移", "文字移動"},
    {7, MENU_TEXT_BOX_MOVE, "移BO", "BOX文字移動"},
    {7, MENU_TEXT_DELETE, "文削", "文字削除"},
    {7, MENU_TEXT_BOX_DELETE, "削BO", "BOX文字削除"},
    {7, MENU_TEXT_CHANGE, "文変", "文字変更"},
    {7, MENU_TEXT_SPLIT, "文分", "文字分割"},
    {7, MENU_TEXT_TO_FIG_LINE, "文図", "文字の図形線化"},
    {7, MENU_ASSIGN_TX_SINGLE, "ｱTXS", "SINGLEｱｻｲﾝＴＸ"},
    {7, MENU_ASSIGN_TX_BOX, "ｱTXB", "BOXｱｻｲﾝＴＸ"},
    {7, MENU_PART_TX_SINGLE, "部TS", "SINGLE部品ＴＸ"},
    {7, MENU_PART_TX_BOX, "部TB", "BOX部品ＴＸ"},
    {7, MENU_PIN_NO_TX_SINGLE, "ﾋﾟﾝT", "ﾋﾟﾝ番号TX(単)"},
    {8, MENU_PART_PLACE, "部配", "部品－部品配置"},
    {8, MENU_PART_PLACE_NO_ASSIGN, "ｱｻ無", "部品－部品配置(ｱｻｲﾝなし)"},
    {8, MENU_PART_MOVE, "部単", "部品－部品移動(シングル)"},
    {8, MENU_PART_BOX_MOVE, "部矩", "部品－部品移動(矩形)"},
    {8, MENU_PART_DELETE, "部削", "部品－部品削除"},
    {8, MENU_PART_COPY, "部複", "部品－部品複写"},
    {8, MENU_PART_TABLE, "部表", "部品－部品表"},
    {8, MENU_PART_DISPLAY_CHECK, "部示", "部品－部品表示確認"},
    {8, MENU_PART_ALIGN_PLACE, "配置", "部品－配置"},
    {8, MENU_ALIGN_TARGET_SET, "指定", "部品－対象指定"},
    {8, MENU_ALIGN_TARGET_RELEASE, "解除", "部品－対象解除"},
    {8, MENU_PART_UPDATE, "部品", "部品－部品更新"},
    {8, MENU_ASSIGN_EDIT, "ｱｻ編", "部品－アサイン編集"},
    {8, MENU_ASSIGN_CCL, "CCL", "部品－アサインCCL"},
    {9, MENU_MOVE_BY_KIND, "編移", "編集－移動種類選択"},
    {9, MENU_DELETE_BY_KIND, "編削", "編集－削除種類選択"},
    {9, MENU_COPY_BY_KIND, "編複", "編集－複写種類選択"},
    {9, MENU_FAN_COPY_BY_KIND, "扇複", "編集－扇複写種類選択"},
    {9, MENU_VIA_CHANGE_DLG, "Ｖ変", "編集－ＶＩＡ変更"},
    {9, MENU_LINE_CHANGE_DLG, "ラ変", "編集－ライン変更"},
    {9, MENU_TEXT_CHANGE_DLG, "文変", "編集－文字変更"},
    {9, MENU_PLANE_CHANGE_DLG, "塗変", "編集－塗り込み変更"},
    {9, MENU_PART_CHANGE_DLG, "部変", "編集－部品変更"},
    {9, MENU_PIN_CHANGE_DLG, "ピ変", "編集－ＰＩＮ変更"},
    {9, MENU_EDIT_SIG_VIA_CHANGE_DLG, "SV変", "編集－信号VIA変更"},
    {9, MENU_EDIT_SIG_LINE_CHANGE_DLG, "信変", "編集－信号線変更"},
    {9, MENU_VIA_UPDATE_SINGLE, "V更S", "編集－VIA(単)"},
    {9, MENU_VIA_UPDATE_BOX, "V更B", "編集－VIA(BOX)"},
    {9, MENU_PIN_UPDATE_SINGLE, "P更S", "編集－PIN(単)"},
    {9, MENU_PIN_UPDATE_BOX, "P更B", "編集－PIN(BOX)"},
    {9, MENU_LINE_UPDATE_SINGLE, "ﾗ更S", "編集－ライン(単)"},
    {9, MENU_LINE_UPDATE_CHAIN, "ﾗ更ﾁ", "編集－ライン(チェイン)"},
    {9, MENU_LINE_UPDATE_BOX, "ﾗ更B", "編集－ライン(BOX)"},
    {9, MENU_TEXT_UPDATE_SINGLE, "T更S", "編集－文字(単)"},
    {9, MENU_TEXT_UPDATE_BOX, "T更B", "編集－文字(BOX)"},
    {9, MENU_PIN_NAME_UPDATE, "Ｐ更", "編集－ピン名"},
    {9, MENU_BUNDLE_MOVE, "束線", "編集－束線移動"},
    {9, MENU_BUNDLE_CORNER_DELETE, "束削", "編集－束線Ｃ削除"},
    {9, MENU_DIMENSION_LINE, "寸法", "編集－寸法線"},
    {9, MENU_LEADER_LINE_VIA, "VIA", "編集－引き出し線(VIA)"},
    {9, MENU_LEADER_LINE_ARC, "円弧", "編集－引き出し線(円弧)"},
    {9, MENU_LEADER_LINE_ARROW, "矢印", "編集－引き出し線(矢印)"},
    {9, MENU_SILK_EXPAND_ALL, "展全", "編集－SILK展開(全体)"},
    {9, MENU_SILK_EXPAND_BOX, "展Ｂ", "編集－SILK展開（BOX）"},
    {9, MENU_SILK_EXPAND_SINGLE, "展単", "編集－SILK展開（SINGLE）"},
    {9, MENU_SILK_CUT_ALL, "切全", "編集－切断(全体)"},
    {9, MENU_SILK_CUT_ALL_SMD, "切SA", "編集－切断(全体) SMD"},
    {9, MENU_SILK_CUT_BOX, "切Ｂ", "編集－切断（BOX）"},
    {9, MENU_SILK_CUT_SINGLE, "切単", "編集－切断（SINGLE）"},
    {9, MENU_SILK_CUT_BOX_SMD, "切SB", "編集－切断（BOX） SMD"},
    {9, MENU_SILK_CUT_SINGLE_SMD, "切SS", "編集－切断（SINGLE） SMD"},
    {9, MENU_VIA_LOCK_SET, "Vﾛｯｸ", "編集－ロック(VIA)"},
    {9, MENU_VIA_LOCK_CLEAR, "解除", "編集－ロック(VIAﾌﾗｸﾞ削除)"},
    {10, MENU_PART_PIN_CREATE, "部ピ", "ﾁｬｲﾙﾄﾞ－部品ピン作成"},
    {10, MENU_AUTO_PIN_CREATE, "自ピ", "ﾁｬｲﾙﾄﾞ－自動ピン作成"},
    {10, MENU_SMD_PIN_CREATE, "SMD", "ﾁｬｲﾙﾄﾞ－SMDピン作成"},
    {10, MENU_PART_REGIST, "部登", "ﾁｬｲﾙﾄﾞ－部品登録"},
    {10, MENU_READ_HD, "読HD", "ﾁｬｲﾙﾄﾞ－読込ＨＤ"},
    {10, MENU_READ_PCB_PICK, "読Pﾏ", "ﾁｬｲﾙﾄﾞ－読込ＰＣＢ"},
    {10, MENU_READ_PCB_BY_SYMBOL, "読Pｼ", "ﾁｬｲﾙﾄﾞ－読込ＰＣＢ"},
    {10, MENU_CHI_OUT, "CH出", "ﾁｬｲﾙﾄﾞ－ＣＨＩ出力"},
    {10, MENU_OLD_PART_CONVERT, "旧部", "ﾁｬｲﾙﾄﾞ－旧部品変換"},
    {10, MENU_FOOTPRINT_QFP, "QFP", "ﾁｬｲﾙﾄﾞ－QFP作成"},
    {10, MENU_FOOTPRINT_SOP, "SOP", "ﾁｬｲﾙﾄﾞ－SOP作成"},
    {10, MENU_FOOTPRINT_CHIP, "CHIP", "ﾁｬｲﾙﾄﾞ－CHIP作成"},
    {10, MENU_FOOTPRINT_BGA, "BGA", "ﾁｬｲﾙﾄﾞ－BGA作成"},
    {10, MENU_PART_EXPAND_ALL, "展全", "ﾁｬｲﾙﾄﾞ－部品展開(全体)"},
    {10, MENU_PART_EXPAND_BOX, "展Ｂ", "ﾁｬｲﾙﾄﾞ－部品展開（BOX）"},
    {10, MENU_PART_EXPAND_SINGLE, "展単", "ﾁｬｲﾙﾄﾞ－部品展開（SINGLE）"},
    {14, MENU_DRC_SETTING, "設定", "DRC設定"},
    {14, MENU_DRC_RESULT_DISP, "結果", "DRC結果表示"},
    {14, MENU_DRC_ERROR_CHECK, "ﾁｪｯｸ", "DRCｴﾗｰﾁｪｯｸ"},
    {14, MENU_NET_OUT, "正ネ", "正ネット出力"},
    {14, MENU_MEASURE_DISTANCE, "距離", "距離"},
    {14, MENU_MEASURE_ANGLE, "角度", "角度"},
    {14, MENU_TEXT_CHECK_LOG, "文ﾁｪ", "文字チェック"},
    {14, MENU_TEXT_CHECK, "文検", "文字検査"},
    {14, MENU_NET_CHECK, "ﾈｯﾄC", "ネットチェック"},
    {14, MENU_PHYSICAL_NET_DISP, "物理", "物理ネット表示"},
    {14, MENU_CHECK_LOGICAL_NET_DISP, "論理", "論理ネット表示"},
    {14, MENU_PARAM_COMPARE, "比較", "TPWﾊﾟﾗﾒｰﾀ比較"},
    {11, MENU_NET_IN, "Nｲﾝ", "ネットイン"},
    {11, MENU_PART_LIST, "CMP", "部品リスト"},
    {11, MENU_PART_IN, "部ｲﾝ", "部品イン"},
    {11, MENU_PRINT, "印刷", "プリント"},
    {11, MENU_TABLE_PRINT, "表出", "表出力"},
    {11, MENU_TEXT_LIST, "文字", "文字リスト"},
    {11, MENU_TEMPLATE_OUT, "ﾃﾝﾌﾟ", "ﾃﾝﾌﾟﾚｰﾄ出力"},
    {11, MENU_TESTER_DATA, "ピ座", "ﾃｽﾀﾃﾞｰﾀ"},
    {12, MENU_SPECTRA_OUT, "SP出", "ｽﾍﾟｸﾄﾗｱｳﾄ変換"},
    {12, MENU_SPECTRA_OUT_BOARD_SIM, "Sim", "ｽﾍﾟｸﾄﾗｱｳﾄBoardSim用"},
    {12, MENU_SPECTRA_IN, "SP入", "スペクトライン"},
};
static_assert(sizeof kBuiltIns / sizeof kBuiltIns[0] == kShortcutBuiltIns);

std::string PoolPath() { return plat::ProgramFolder() + "ctamnu.bin"; }
std::string SlotPath() { return plat::ProgramFolder() + "ctsmnu.bin"; }

void Report(int error) { ErrMsgFormat(nullptr, error, EDT_LoadString(EDS_SHORTCUT_OPEN_CAPTION)); }

UserButtonRec EndRecord() {
  UserButtonRec r{};
  r.group = -1;
  return r;
}

void PutText(char* field, size_t bytes, const char* utf8) {
  const std::string sjis = plat::ToSjis(utf8);
  std::snprintf(field, bytes, "%s", sjis.c_str());
}

void PutLe32(std::string* out, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

int32_t Le32(const unsigned char* b) {
  return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
}

// The pool's length up to (not including) its end record.
size_t Live(const std::vector<UserButtonRec>& pool) {
  size_t n = 0;
  while (n < pool.size() && pool[n].group != -1) ++n;
  return n;
}

int Write(const std::string& path, const std::string& bytes) {
  if (plat::os::ReplaceFileContent(path, bytes)) return 1;
  Report(errno);
  return 0;
}

int IndexOfCommand(const std::vector<UserButtonRec>& pool, int32_t id) {
  const size_t n = Live(pool);
  for (size_t i = 0; i < n; ++i)
    if (pool[i].commandId == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

void SHORTCUT_ClearSlots(ShortcutSlotTable* table) {
  for (auto& page : table->index)
    for (int32_t& slot : page) slot = -1;
}

std::vector<UserButtonRec> SHORTCUT_BuiltInPool() {
  std::vector<UserButtonRec> pool;
  for (const BuiltIn& b : kBuiltIns) {
    UserButtonRec r{};
    r.group = b.group;
    r.commandId = b.commandId;
    PutText(r.caption, sizeof r.caption, b.caption);
    PutText(r.description, sizeof r.description, b.description);
    pool.push_back(r);
  }
  return pool;
}

int CTAMNU_MergeDefaults(std::vector<UserButtonRec>* pool) {
  pool->resize(Live(*pool));
  int added = 0;
  for (const UserButtonRec& b : SHORTCUT_BuiltInPool()) {
    if (IndexOfCommand(*pool, b.commandId) >= 0) continue;
    pool->push_back(b);
    added = 1;
  }
  pool->push_back(EndRecord());
  return added;
}

int CTAMNU_Save(const std::vector<UserButtonRec>& pool) {
  std::string bytes;
  const size_t n = Live(pool);
  bytes.append(reinterpret_cast<const char*>(pool.data()), n * sizeof(UserButtonRec));
  const UserButtonRec end = EndRecord();
  bytes.append(reinterpret_cast<const char*>(&end), sizeof end);
  return Write(PoolPath(), bytes);
}

int CTAMNU_Load(std::vector<UserButtonRec>* pool) {
  pool->clear();
  FILE* f = std::fopen(PoolPath().c_str(), "rb");
  if (!f) {
    if (errno != ENOENT) {
      Report(errno);
      return 0;
    }
    *pool = SHORTCUT_BuiltInPool();
    pool->push_back(EndRecord());
    return CTAMNU_Save(*pool);
  }
  UserButtonRec r;
  size_t got = 0;
  while ((got = std::fread(&r, 1, sizeof r, f)) == sizeof r) pool->push_back(r);
  const bool failed = std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (failed) {
    Report(error);
    pool->clear();
    return 0;
  }
  // A partial last record is dropped; the merge ends the pool with its end
  // record whether the file had one or not.
  if (CTAMNU_MergeDefaults(pool)) return CTAMNU_Save(*pool);
  return 1;
}

int CTSMNU_Save(const ShortcutSlotTable& table, const std::vector<UserButtonRec>& pool) {
  const int live = static_cast<int>(Live(pool));
  std::string bytes;
  for (const auto& page : table.index)
    for (int32_t slot : page) PutLe32(&bytes, slot >= 0 && slot < live ? pool[slot].commandId : -1);
  return Write(SlotPath(), bytes);
}

int CTSMNU_Load(ShortcutSlotTable* table, const std::vector<UserButtonRec>& pool) {
  FILE* f = std::fopen(SlotPath().c_str(), "rb");
  if (!f) {
    if (errno != ENOENT) {
      Report(errno);
      return 0;
    }
    SHORTCUT_ClearSlots(table);
    return CTSMNU_Save(*table, pool);
  }
  unsigned char b[4];
  bool stop = false;
  for (auto& page : table->index) {
    for (int32_t& slot : page) {
      if (stop || std::fread(b, 1, 4, f) != 4) {
        stop = true;
        break;
      }
      const int32_t id = Le32(b);
      slot = id == -1 ? -1 : IndexOfCommand(pool, id);
    }
  }
  const bool failed = std::ferror(f);
  const int error = errno;
  std::fclose(f);
  if (failed) {
    Report(error);
    return 0;
  }
  return 1;
}

int UserButton_GetFrom(int index, UserButtonRec* out, const std::vector<UserButtonRec>& pool) {
  if (index < 0 || static_cast<size_t>(index) >= Live(pool)) return 0;
  *out = pool[index];
  out->position = index;
  return 1;
}
