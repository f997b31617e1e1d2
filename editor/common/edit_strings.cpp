/*
 * Finds the message and caption texts of the copy, move, delete and bundle commands by id in one
 * constant table.
 */
#include "editor/common/edit_strings.h"

#include "platform/string_rows.h"

namespace {

constexpr plat::StringRow kStrings[] = {
    {2400, "作業エリアを超えました。強制終了します。"},
    {2401, "複写"},
    {2402, "移動"},
    {2403, "図形線copy count error. キャッチしたライン数と複写したライン数が合いません"},
    {2404, "図形線複写"},
    {2405, "移動する部品のピンの中に信号線属性があります。\n                処理を中止します。"},
    {2406, "編集・移動"},
    {2407, "削除する部品のピンの中に信号線属性があります。\n                処理を中止します。"},
    {2408, "編集・削除"},
    {2409, "コーナー削除後のライン長が最小線長値未満になるので処理できません。"},
    {2410, "コーナーにＶＩＡが存在します。"},
    {2411, "移動先のピン、ＶＩＡと接触します。"},
    {2412, "束線Ｃ削除"},
    {2413, "束線移動"},
};

// A new row goes in at its id's place: a repeated or out-of-order id stops the build.
static_assert(plat::StringRowsSorted(kStrings), "string table rows must be sorted by id and unique");

}  // namespace

const char* EDIT_LoadString(int id) { return plat::FindStringRow(kStrings, id); }
