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
};
static_assert(plat::StringRowsSorted(kStrings));

}  // namespace

const char* ZevLoadString(int id) { return plat::FindStringRow(kStrings, id); }

}  // namespace zev
