// String resources of the core library, by id.
//
// Keep the rows sorted by id; each module adds the ids it owns as one block.
#include "core/base/res/string_table.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringRow {
  int id;
  const char* text;
};

constexpr StringRow kStrings[] = {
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
    {205, "ＷＰＳに空き領域がありません。\nＴｏｌｖａ．ｉｎｉを変更し、Ｔｏｌｖａを再起動してください。"},
    // Stroke font.
    {1500, "Text.fntファイルが見つかりませんでした。\nファイルを所定の位置へコピーしてTolvaを再起動してください"},
    {1501, "読み込み"},
    {1502, "端点数[%s],x:%5d y:%5d"},
    {1503, "不正文字[%s],(%s)(%s)"},
    {1504, "FONT"},
};

constexpr bool Sorted() {
  for (size_t i = 1; i < std::size(kStrings); ++i)
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  return true;
}
static_assert(Sorted(), "string table rows must be sorted by id and unique");

}  // namespace

const char* QNT_LoadString(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringRow& r, int v) { return r.id < v; });
  return (it != std::end(kStrings) && it->id == id) ? it->text : "";
}
