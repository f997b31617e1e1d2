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
    // Design files.
    {2120, "作業ファイルが小さすぎるため、この設計ファイルを読み込めません。\n"
           "dozar.are の %wpssize: (作業ファイルの大きさ、MB) を大きくしてから、もう一度開いてください。\n"
           "開いている設計はそのままです。"},
    // Parts and shapes: pin-name checks, part-library reader, heap captions.
    {2150, "部品 %s のピン %s はピン番号が－１になっています。\n部品を更新してください。"},
    {2151, "部品 %s のピン番号 %d が重複しています。\n部品を更新してください。"},
    {2152, "警　告"},
    {2153, "CHIfile Read Error."},
    {2154, "CL Read Error."},
    {2155, "読み込みHD"},
    {2156, "MakeSingleSymRubber"},
};

static_assert(plat::StringRowsSorted(kStrings), "string table rows must be sorted by id and unique");

}  // namespace

const char* QNT_LoadString(int id) {
  return plat::FindStringRow(kStrings, id);
}
