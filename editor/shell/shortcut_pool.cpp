// The shortcut pool and slot files.
#include "editor/shell/shortcut_pool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "editor/shell/editor_strings.h"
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
    {13, 138, "格子", "入力グリッド変更"},
    {13, 193, "格逆", "入力グリッド変更"},
    {13, 264, "ｵｰﾄL", "オートロック方向角"},
    {13, 117, "＋", "ズームアップ"},
    {13, 134, "－", "ズームダウン"},
    {13, 132, "PAN", "パン"},
    {13, 127, "全", "全データ表示"},
    {13, 203, "←", "←エリア表示"},
    {13, 204, "→", "→エリア表示"},
    {13, 137, "<－>", "エリア指定ズーム"},
    {13, 130, "再", "再表示"},
    {13, 165, "ペア", "ペア層切り替え"},
    {13, 191, "Ｃ", "ｼﾝﾎﾞﾙﾘｽﾄ選択"},
    {13, 196, "PANｱ", "アサインズーム"},
    {0, 40035, "上書", "ＰＣＢ上書き登録"},
    {0, 40178, "名変", "ＰＣＢ名前付登録"},
    {0, 40340, "ﾌｫ変", "フォルダ変更"},
    {0, 40363, "合成", "ＴＰＷ合成"},
    {0, 40460, "合ﾊﾟ", "信号線合成"},
    {0, 40304, "圧縮", "圧縮"},
    {0, 40233, "ＧＢ", "ガーバーデータ作成"},
    {0, 40234, "ＨＰ", "プロットデータ作成"},
    {0, 40291, "GBｲﾝ", "ガーバーデータＩＮ"},
    {0, 40425, "DXFO", "DXF出力"},
    {0, 40426, "DXFI", "DXF入力"},
    {1, 40037, "情報", "ＰＣＢ情報"},
    {1, 40180, "Ｖ情", "ＶＩＡデータ情報"},
    {1, 40181, "ラ情", "ラインデータ情報"},
    {1, 40182, "文情", "文字データ情報"},
    {1, 40183, "塗情", "塗り込みデータ情報"},
    {1, 40184, "部情", "部品データ情報"},
    {1, 40317, "ﾗｯ情", "ラッツデータ情報"},
    {1, 40401, "層構", "層構成（構成図）"},
    {1, 40256, "レ環", "レベル環境変更"},
    {1, 40133, "ﾚﾍﾞﾙ", "レベル表"},
    {1, 40042, "基準", "基準サイズ表"},
    {1, 40243, "定義", "定義ＶＩＡ表"},
    {1, 40169, "VIA", "ＱＮＶＩＡ表"},
    {1, 40237, "ﾎｰﾙ", "ホール表"},
    {1, 40044, "内層", "内層導通表"},
    {1, 40185, "信号", "信号線設定表"},
    {1, 40242, "ﾙｰﾙ", "ルール表"},
    {1, 40138, "ﾗｲﾝ", "ライン設定表"},
    {1, 40135, "塗込", "塗り込み設定表"},
    {1, 40153, "文字", "文字ライン設定表"},
    {1, 40136, "格設", "入力グリッド設定"},
    {1, 40318, "原点", "原点移動"},
    {1, 40081, "ﾊﾟﾚｯ", "パレット"},
    {2, 40051, "メイ", "信号線－メイクアップ"},
    {2, 40053, "連続", "信号線－連続配線"},
    {2, 40054, "Ｃ追", "信号線－Ｃ追加"},
    {2, 40239, "Ｃ移", "信号線－Ｃ移動"},
    {2, 40240, "Ｃ削", "信号線－Ｃ削除"},
    {2, 40448, "ペア", "信号線－ペア配線"},
    {2, 40314, "Ｒ付", "信号線－Ｒ付け"},
    {2, 40316, "Ｒ解", "信号線－Ｒ付け解除"},
    {2, 40457, "ＲPR", "信号線－Ｒ付けペア指定"},
    {2, 40315, "面取", "信号線－面取り"},
    {2, 40386, "面解", "信号線－面取り解除"},
    {2, 40365, "平行", "信号線－平行移動"},
    {2, 40055, "層交", "信号線－層交換"},
    {2, 40241, "削除", "信号線－削除"},
    {2, 40449, "ﾁｪ表", "信号線－チェイン長表示"},
    {2, 40058, "ﾗｯ表", "信号線－ラッツ表示"},
    {2, 40290, "ﾗｯ移", "信号線－ラッツ移動"},
    {2, 40372, "ﾗｯ発", "信号線－ラッツ発生"},
    {2, 40447, "ﾙｰﾄC", "信号線－ルート変更"},
    {2, 40387, "論理", "信号線－論理ネット表示"},
    {2, 40282, "ダ変", "信号線－ダイレクト編集・変更"},
    {2, 40283, "ダ削", "信号線－ダイレクト編集・削除"},
    {2, 40284, "ダ交", "信号線－ダイレクト編集・交換"},
    {2, 40335, "内接", "信号線－ピン内層接続"},
    {2, 40341, "ﾈｯ編", "信号線－ネットリスト編集"},
    {2, 40342, "ﾈｯ更", "信号線－ネットリスト更新"},
    {2, 40461, "ﾈｯ変", "信号線－ラインＶＩＡネット変更"},
    {2, 40336, "Ｖ削", "信号線－ＶＩＡ削除"},
    {2, 40428, "Ｖ移", "信号線－ＶＩＡ移動"},
    {2, 40429, "Ｖ配", "信号線－ＶＩＡ配置"},
    {2, 40459, "TV配", "信号線－ＶＩＡ配置"},
    {2, 40375, "信複", "信号線－複写"},
    {2, 40354, "Ｖ更", "信号線－ＶＩＡ"},
    {2, 40355, "ピ更", "信号線－ＰＩＮ"},
    {2, 40356, "ラ更", "信号線－ライン"},
    {2, 40357, "定Ｖ", "信号線－ＶＩＡ"},
    {2, 40358, "定Ｐ", "信号線－ＰＩＮ"},
    {2, 40359, "定図", "信号線－図形ＶＩＡ"},
    {2, 40361, "ダ接", "信号線－ダイレクト接続"},
    {2, 40281, "図形", "信号線－図形線化"},
    {2, 40444, "一部", "信号線－一部図形線化"},
    {2, 40308, "AC V", "信号線－ｱｰｸﾃｰﾊﾟｰVIABOX"},
    {2, 40311, "AC P", "信号線－ｱｰｸﾃｰﾊﾟｰVIABOX"},
    {2, 40339, "AC削", "信号線－ｱｰｸﾃｰﾊﾟｰ削除"},
    {2, 215, "SMラ", "信号線－ｱｰｸﾃｰﾊﾟｰSMD LINE"},
    {2, 217, "SM塗", "信号線－ｱｰｸﾃｰﾊﾟｰSMD PLAN"},
    {2, 40469, "SM削", "信号線－ｱｰｸﾃｰﾊﾟｰ削除"},
    {2, 40376, "TP V", "信号線－テーパー作成（ＶＩＡ）"},
    {2, 40377, "TP P", "信号線－テーパー作成（ＰＩＮ）"},
    {2, 40378, "TPラ", "信号線－テーパー作成（ライン）"},
    {2, 40379, "TP削", "信号線－テーパー削除"},
    {3, 40059, "メイ", "図形線－メイクアップ"},
    {3, 40060, "単線", "図形線－単線配置"},
    {3, 40157, "単移", "図形線－単線移動"},
    {3, 40158, "単削", "図形線－単線削除"},
    {3, 40162, "単複", "図形線－単線複写"},
    {3, 40061, "連続", "図形線－連続線配置"},
    {3, 40164, "Ｃ追", "図形線－コーナー追加"},
    {3, 40163, "Ｃ移", "図形線－コーナー移動"},
    {3, 40165, "Ｃ削", "図形線－コーナー削除"},
    {3, 40166, "面取", "図形線－面取り"},
    {3, 40167, "Ｒ付", "図形線－Ｒ付け"},
    {3, 40347, "面解", "図形線－面取り解除"},
    {3, 40345, "Ｒ解", "図形線－Ｒ付け解除"},
    {3, 40064, "層交", "図形線－層交換"},
    {3, 40063, "削除", "図形線－削除(チェイン)"},
    {3, 40065, "VIA", "図形線－ＶＩＡ配置"},
    {3, 40173, "Ｖ移", "図形線－ＶＩＡ移動"},
    {3, 40174, "Ｖ削", "図形線－ＶＩＡ削除"},
    {3, 40175, "Ｖ複", "図形線－ＶＩＡ複写"},
    {3, 40067, "長方", "図形線－長方形"},
    {4, 40159, "円半", "ｱｰﾄﾜｰｸ－真円配置"},
    {4, 40160, "円2P", "ｱｰﾄﾜｰｸ－２点円弧配置"},
    {4, 40161, "円3P", "ｱｰﾄﾜｰｸ－３点円弧配置"},
    {4, 40073, "長丸", "ｱｰﾄﾜｰｸ－長丸"},
    {4, 40075, "線接", "ｱｰﾄﾜｰｸ－線接合"},
    {4, 40439, "線対", "ｱｰﾄﾜｰｸ－線対称コピー"},
    {4, 40077, "Cｵﾌ", "ｱｰﾄﾜｰｸ－Ｃオフセット"},
    {4, 40079, "交点", "ｱｰﾄﾜｰｸ－交点作成"},
    {5, 40074, "塗作", "塗り込み作成"},
    {5, 40452, "塗円", "塗り込み真円作成"},
    {5, 40139, "塗移", "塗り込み移動"},
    {5, 40142, "塗複", "塗り込み複写"},
    {5, 40141, "塗削", "塗り込み削除"},
    {5, 40371, "塗編", "塗り込み編集"},
    {5, 40186, "塗化", "閉図形塗り込み化"},
    {5, 40238, "自ボ", "自動ボイド"},
    {5, 40438, "手ボ", "手動ボイド"},
    {5, 40187, "塗閉", "塗り込み閉図形化"},
    {5, 40436, "塗閉", "塗り込み閉図形化BOX"},
    {5, 40254, "ﾊｯ表", "ハッチング表示"},
    {5, 40400, "塗名", "塗り込みネット名追加・削除"},
    {6, 40082, "ﾌｨﾚｯ", "ｱﾅﾛｸﾞ－ｱﾅﾛｸﾞ-ﾌｨﾚｯﾄ"},
    {6, 40083, "ｵﾌｾｯ", "ｱﾅﾛｸﾞ－ｱﾅﾛｸﾞ-ｵﾌｾｯﾄ"},
    {6, 40189, "ACVS", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰVIA単"},
    {6, 40190, "ACVB", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰVIABOX"},
    {6, 40192, "ACPS", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰPIN単"},
    {6, 40191, "ACPB", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰPINBOX"},
    {6, 40193, "AC削", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰ削除"},
    {6, 40468, "SMラ", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰSMDLIN"},
    {6, 216, "SM塗", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰSMDPLN"},
    {6, 40471, "SM削", "ｱﾅﾛｸﾞ－ｱｰｸﾃｰﾊﾟｰ削除"},
    {6, 40381, "TP V", "ｱﾅﾛｸﾞ－テーパー作成（ＶＩＡ）"},
    {6, 40382, "TP P", "ｱﾅﾛｸﾞ－テーパー作成（ＰＩＮ）"},
    {6, 40383, "TPラ", "ｱﾅﾛｸﾞ－テーパー作成（ライン）"},
    {6, 40380, "TP削", "ｱﾅﾛｸﾞ－テーパー削除"},
    {7, 40090, "文配", "文字配置"},
    {7, 40091, "文移", "文字移動"},
    {7, 40171, "移BO", "BOX文字移動"},
    {7, 40092, "文削", "文字削除"},
    {7, 40172, "削BO", "BOX文字削除"},
    {7, 40155, "文変", "文字変更"},
    {7, 40334, "文分", "文字分割"},
    {7, 205, "文図", "文字の図形線化"},
    {7, 40360, "ｱTXS", "SINGLEｱｻｲﾝＴＸ"},
    {7, 40093, "ｱTXB", "BOXｱｻｲﾝＴＸ"},
    {7, 40362, "部TS", "SINGLE部品ＴＸ"},
    {7, 40094, "部TB", "BOX部品ＴＸ"},
    {7, 40388, "ﾋﾟﾝT", "ﾋﾟﾝ番号TX(単)"},
    {8, 40096, "部配", "部品－部品配置"},
    {8, 40374, "ｱｻ無", "部品－部品配置(ｱｻｲﾝなし)"},
    {8, 40097, "部単", "部品－部品移動(シングル)"},
    {8, 40364, "部矩", "部品－部品移動(矩形)"},
    {8, 40176, "部削", "部品－部品削除"},
    {8, 40177, "部複", "部品－部品複写"},
    {8, 40099, "部表", "部品－部品表"},
    {8, 40450, "部示", "部品－部品表示確認"},
    {8, 40302, "配置", "部品－配置"},
    {8, 40303, "指定", "部品－対象指定"},
    {8, 40301, "解除", "部品－対象解除"},
    {8, 40305, "部品", "部品－部品更新"},
    {8, 40319, "ｱｻ編", "部品－アサイン編集"},
    {8, 40384, "CCL", "部品－アサインCCL"},
    {9, 40258, "編移", "編集－移動種類選択"},
    {9, 40338, "編削", "編集－削除種類選択"},
    {9, 40221, "編複", "編集－複写種類選択"},
    {9, 40333, "扇複", "編集－扇複写種類選択"},
    {9, 40209, "Ｖ変", "編集－ＶＩＡ変更"},
    {9, 40210, "ラ変", "編集－ライン変更"},
    {9, 40211, "文変", "編集－文字変更"},
    {9, 40217, "塗変", "編集－塗り込み変更"},
    {9, 40207, "部変", "編集－部品変更"},
    {9, 40208, "ピ変", "編集－ＰＩＮ変更"},
    {9, 40394, "SV変", "編集－信号VIA変更"},
    {9, 40395, "信変", "編集－信号線変更"},
    {9, 40286, "V更S", "編集－VIA(単)"},
    {9, 40287, "V更B", "編集－VIA(BOX)"},
    {9, 40288, "P更S", "編集－PIN(単)"},
    {9, 40289, "P更B", "編集－PIN(BOX)"},
    {9, 40299, "ﾗ更S", "編集－ライン(単)"},
    {9, 40295, "ﾗ更ﾁ", "編集－ライン(チェイン)"},
    {9, 40296, "ﾗ更B", "編集－ライン(BOX)"},
    {9, 40297, "T更S", "編集－文字(単)"},
    {9, 40298, "T更B", "編集－文字(BOX)"},
    {9, 40300, "Ｐ更", "編集－ピン名"},
    {9, 40369, "束線", "編集－束線移動"},
    {9, 40370, "束削", "編集－束線Ｃ削除"},
    {9, 40110, "寸法", "編集－寸法線"},
    {9, 40203, "VIA", "編集－引き出し線(VIA)"},
    {9, 40348, "円弧", "編集－引き出し線(円弧)"},
    {9, 40349, "矢印", "編集－引き出し線(矢印)"},
    {9, 40212, "展全", "編集－SILK展開(全体)"},
    {9, 40213, "展Ｂ", "編集－SILK展開（BOX）"},
    {9, 40435, "展単", "編集－SILK展開（SINGLE）"},
    {9, 40214, "切全", "編集－切断(全体)"},
    {9, 40244, "切SA", "編集－切断(全体) SMD"},
    {9, 40215, "切Ｂ", "編集－切断（BOX）"},
    {9, 40433, "切単", "編集－切断（SINGLE）"},
    {9, 40245, "切SB", "編集－切断（BOX） SMD"},
    {9, 40434, "切SS", "編集－切断（SINGLE） SMD"},
    {9, 40397, "Vﾛｯｸ", "編集－ロック(VIA)"},
    {9, 40398, "解除", "編集－ロック(VIAﾌﾗｸﾞ削除)"},
    {10, 40112, "部ピ", "ﾁｬｲﾙﾄﾞ－部品ピン作成"},
    {10, 40113, "自ピ", "ﾁｬｲﾙﾄﾞ－自動ピン作成"},
    {10, 40114, "SMD", "ﾁｬｲﾙﾄﾞ－SMDピン作成"},
    {10, 40115, "部登", "ﾁｬｲﾙﾄﾞ－部品登録"},
    {10, 40116, "読HD", "ﾁｬｲﾙﾄﾞ－読込ＨＤ"},
    {10, 40179, "読Pﾏ", "ﾁｬｲﾙﾄﾞ－読込ＰＣＢ"},
    {10, 40391, "読Pｼ", "ﾁｬｲﾙﾄﾞ－読込ＰＣＢ"},
    {10, 40117, "CH出", "ﾁｬｲﾙﾄﾞ－ＣＨＩ出力"},
    {10, 40328, "旧部", "ﾁｬｲﾙﾄﾞ－旧部品変換"},
    {10, 40440, "QFP", "ﾁｬｲﾙﾄﾞ－QFP作成"},
    {10, 40441, "SOP", "ﾁｬｲﾙﾄﾞ－SOP作成"},
    {10, 40442, "CHIP", "ﾁｬｲﾙﾄﾞ－CHIP作成"},
    {10, 40443, "BGA", "ﾁｬｲﾙﾄﾞ－BGA作成"},
    {10, 40463, "展全", "ﾁｬｲﾙﾄﾞ－部品展開(全体)"},
    {10, 40464, "展Ｂ", "ﾁｬｲﾙﾄﾞ－部品展開（BOX）"},
    {10, 40465, "展単", "ﾁｬｲﾙﾄﾞ－部品展開（SINGLE）"},
    {14, 40246, "設定", "DRC設定"},
    {14, 40247, "結果", "DRC結果表示"},
    {14, 40119, "ﾁｪｯｸ", "DRCｴﾗｰﾁｪｯｸ"},
    {14, 40366, "正ネ", "正ネット出力"},
    {14, 40122, "距離", "距離"},
    {14, 40236, "角度", "角度"},
    {14, 40255, "文ﾁｪ", "文字チェック"},
    {14, 40390, "文検", "文字検査"},
    {14, 40343, "ﾈｯﾄC", "ネットチェック"},
    {14, 40344, "物理", "物理ネット表示"},
    {14, 40373, "論理", "論理ネット表示"},
    {14, 40427, "比較", "TPWﾊﾟﾗﾒｰﾀ比較"},
    {11, 40126, "Nｲﾝ", "ネットイン"},
    {11, 40127, "CMP", "部品リスト"},
    {11, 40128, "部ｲﾝ", "部品イン"},
    {11, 40130, "印刷", "プリント"},
    {11, 40306, "表出", "表出力"},
    {11, 40132, "文字", "文字リスト"},
    {11, 40248, "ﾃﾝﾌﾟ", "ﾃﾝﾌﾟﾚｰﾄ出力"},
    {11, 40385, "ピ座", "ﾃｽﾀﾃﾞｰﾀ"},
    {12, 40250, "SP出", "ｽﾍﾟｸﾄﾗｱｳﾄ変換"},
    {12, 40396, "Sim", "ｽﾍﾟｸﾄﾗｱｳﾄBoardSim用"},
    {12, 40129, "SP入", "スペクトライン"},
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
