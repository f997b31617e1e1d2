// String resources of the core library, by id.
//
// Keep the rows sorted by id; each module adds the ids it owns as one block.
#include "core/base/res/string_table.h"

#include "platform/string_rows.h"

namespace {

constexpr plat::StringRow kStrings[] = {
    // Header window class name.
    {10, "QNWheader"},
    // Heap services.
    {100, "メモリ(Heap)の確保に失敗しました．"},
    {101, "メモリ(Heap)の解放に失敗しました．"},
    {102, "メモリ(Heap)の再確保に失敗しました．"},
    // Page store: DAM error texts (200 + error code).
    {200, "エラーはありません．"},
    {201, "ＷＰＳ上に空き領域がありません．"},
    {202, "ＷＰＳ管理領域（ＰＡＰ）が確保できません．"},
    {203, "ページコードが間違ってます．"},
    {204, "指定ページが見つかりません．"},
    {205, "ＷＰＳに空き領域がありません。\n設計を保存し、dozar.are の %wpssize: (作業ファイルの大きさ、MB) を"
          "大きくしてから、設計を開き直してください。"},
    // Work file, settings file and page codes.
    {210, "同じTolvaが立ち上がっています。\n起動できません"},
    {211, "ファイルDozar.Areをオープンできません"},
    {212, "ＨＰ作成ファイル登録"},
    {220, "DAM_GetPageCodeInfo(%08X)エラーです.\n至急販売元までご連絡下さい."},
    // Design files: list entries dropped after a load.
    {1400, "ページ一覧に読み込まれていないページ、または重複したページがありました。\n一覧から外しました。"},
    // Stroke font.
    {1500, "Text.fntファイルが見つかりませんでした。\nファイルを所定の位置へコピーしてTolvaを再起動してください"},
    {1501, "読み込み"},
    {1502, "端点数[%s],x:%5d y:%5d"},
    {1503, "不正文字[%s],(%s)(%s)"},
    {1504, "FONT"},
    // Inner-layer conduction dialog.
    {1520, "内層導通表"},
    {1521, " : 操作制限中"},
    {1522, "警告"},
    {1523, "ネット名が重複します"},
    {1524, "ネット名が設定されていません"},
    {1525, "コードが重複します"},
    {1526, "構成図形ＶＩＡ番号が設定されていません"},
    {1527, "構成図形ＶＩＡ番号が重複します"},
    {1528, "番号"},
    {1529, "ネット名"},
    {1530, "ｺｰﾄﾞ"},
    {1531, "変換ＶＩＡ番号"},
    {1532, "OK"},
    {1533, "ｷｬﾝｾﾙ"},
    {1534, "クリア"},
    {1535, "<<"},
    {1536, ">>"},
    // Display: work data in a mirrored view.
    {1600, "表示モードを通常表示に戻してから実行してください"},
    {1601, "ハッチング表示"},
    // Design files: reading.
    {2100, "ファイルが壊れています."},
    {2101, "ファイルの形式が違います."},
    {2102, "このTPWはデータが破損しているので、読み込む事はできません。製造元に連絡して下さい。\n Tolva.exeを終了してください"},
    {2103, "このファイルは読めません。\n\nバージョン１５以降で作成されたファイルが読み込み可能です。\n ( Version [%d.0] )"},
    {2104, "このファイルは読めません。\n\nバージョン１５以降で作成されたファイルが読み込み可能です。\n (This file's Version is [%lf])"},
    {2105, "Qn-Viewer TPWﾌｧｲﾙｴﾗｰ"},
    {2106, "新しいバージョン(%d)のファイルです。\nデータベースが異なるため、このTPWは読み込めません。"},
    {2107, "\n\n最新のQN-Viewerをホームページからダウンロードしてご使用ください。"},
    {2108, "読み込みエラー !"},
    {2110, "表データ読込中"},
    {2111, "基板データ読込中"},
    {2112, "シェイプデータ読込中"},
    // Design files.
    {2120, "作業ファイルが小さすぎるため、この設計ファイルを読み込めません。\n"
           "dozar.are の %wpssize: (作業ファイルの大きさ、MB) を大きくしてから、もう一度開いてください。\n"
           "開いている設計はそのままです。"},
    // Design files: writing.
    {2130, "表データ保存中"},
    {2131, "部品配置データ保存中"},
    {2132, "ネットデータ保存中"},
    {2133, "図形データ保存中"},
    {2134, "シェイプデータ保存中"},
    {2135, "部品情報保存中"},
    {2136, "データページ書き込み中"},
    {2137, "インデックス書き込み中"},
    {2138, "ヘッダ書き込み中"},
    {2139, "サイズ不正"},
    {2140, "TPW 登録に失敗しました．\n販売元へ連絡して下さい．\n（%s）"},
    // Parts and shapes: pin-name checks, part-library reader, heap captions.
    {2150, "部品 %s のピン %s はピン番号が－１になっています。\n部品を更新してください。"},
    {2151, "部品 %s のピン番号 %d が重複しています。\n部品を更新してください。"},
    {2152, "警　告"},
    {2153, "CHIfile Read Error."},
    {2154, "CL Read Error."},
    {2155, "読み込みHD"},
    {2156, "MakeSingleSymRubber"},
    // Pack.
    {2160, "圧縮"},
    {2161, "削除データの処理中"},
    {2162, "作業ファイルを backup.wps に控えられないため、圧縮を中止しました．\n設計データは変更されていません．"},
    {2163, "圧縮したデータを読み込めませんでした．\n圧縮したデータは\n%s\nに、圧縮する前の作業ファイルは\n%s\nに残してあります．"},
    // Common settings.
    {2180, "開く - DEFAULT.CMN"},
    // Concurrent design: the local session's error text.
    {2300, "並行設計管理機能が応答しません。"},
    // Void engine.
    {2400, "HeiroDup"},
    {2401, "NuriDup"},
    {2402, "NurisDup"},
    {2403, "オフセット漏れの点があります．\n開発元にご連絡下さい．"},
    {2404, "debug"},
    // Clearance checks.
    {2560, "レベル[%d]\n塗り込み円弧 [ 始点(%.3lf,%.3lf) 終点(%.3lf,%.3lf)] が不正です \nこの座標のある塗り込みは修正が必要です \n処理を中断します"},
    {2561, "PLANE DRC FATAL ERROR"},
    {2562, "ViaLayer設定に異常がありました"},
    {2563, "DRC FATAL ERROR"},
    {2564, "塗り込みオフセットでエラーがありました 処理を中断します\n\n"},
    {2565, "(%.4lf, %.4lf, %.4lf, %.4lf)\n"},
    {2566, "塗り込みオフセットでエラーがありました 処理を中断します\n\n(%s %.4lf, %.4lf)"},
    {2567, "DRC"},
    {2568, "塗り込みデータ化けのため処理を中断します"},
    {2569, "DRCの設定が「信号線設定表を使用する」に設定されていますが\nルール番号が未設定です"},
    {2570, "ルール番号エラー"},
    {2571, "リアルタイムＤＲＣ"},
    {2572, "クリアランスが設定されていません！"},
};

static_assert(plat::StringRowsSorted(kStrings), "string table rows must be sorted by id and unique");

}  // namespace

const char* QNT_LoadString(int id) {
  return plat::FindStringRow(kStrings, id);
}
