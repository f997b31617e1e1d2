// String resources of the dialog library, by id.
//
// Keep the rows sorted by id; each dialog adds its ids as one block.
#include "dialogs/zevdlg_strings.h"

#include "platform/string_rows.h"

namespace zev {
namespace {

constexpr plat::StringRow kStrings[] = {
    // Real-time check notice.
    {kStrRtNoticeOk, "OK"},
    // Progress box.
    {kStrDoingCancel, "ｷｬﾝｾﾙ"},
    {kStrDoingQuestion, "中断しますか？"},
    {kStrDoingConfirm, "確認"},
    {kStrDoingBar, "Bar"},
    // Start hint (lines of one text are separated by a line break).
    {kStrHintCaption, "ヒント：ファイル選択"},
    {kStrHintClose, "閉じる"},
    {kStrHintGoOnGroup, "継続して設計する"},
    {kStrHintGoOn, "前回TOLVAを終了した状態のデータ（ワークデータ）を呼び出します"},
    {kStrHintNewGroup, "新規に設計を開始する"},
    {kStrHintNew, "新規にTPWを作成します\n※ワークデータは破棄されます"},
    {kStrHintFileGroup, "ＰＣＢファイルを選択する"},
    {kStrHintFile, "過去に作成したTPWやQN-OrnixⅡのＰＣＢを読み込みます\n※ワークデータは破棄されます"},
    // Signal-line settings table.
    {40000, "番　号"},
    {40001, "ネット名"},
    {40002, "ラッツ入力層"},
    {40003, "ﾗｯﾂﾗｲﾝ番号"},
    {40004, "配線ﾗｲﾝ番号"},
    {40005, "ルール番号"},
    {40006, "ロック"},
    {40007, "色"},
    {40010, "Q"},
    {40011, "W"},
    {40012, "E"},
    {40013, "R"},
    {40014, "T"},
    {40015, "Y"},
    {40016, "U"},
    {40017, "I"},
    {40018, "O"},
    {40019, "P"},
    {40020, "A"},
    {40021, "S"},
    {40022, "D"},
    {40023, "F"},
    {40024, "G"},
    {40025, "H"},
    {40026, "J"},
    {40027, "K"},
    {40028, "L"},
    {40029, "Z"},
    {40030, "X"},
    {40031, "C"},
    {40032, "V"},
    {40033, "B"},
    {40034, "N"},
    {40035, "M"},
    {40036, "数字"},
    {40037, "記号"},
    {40038, "全表示"},
    {40039, "入力順"},
    {40040, "全ネット数"},
    {40041, "表示限定"},
    {40042, "複数設定"},
    {40043, "移動する"},
    {40044, "CSV出力"},
    {40045, "CSV入力"},
    {40046, "OK"},
    {40047, "キャンセル"},
    {40048, "ｷｬﾝｾﾙ"},
};
static_assert(plat::StringRowsSorted(kStrings));

}  // namespace

const char* ZevLoadString(int id) { return plat::FindStringRow(kStrings, id); }

}  // namespace zev
