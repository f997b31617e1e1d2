// The parameter comparison's reports. Every line of every form comes from
// one row of the format table below: the list, log and CSV formats of a
// table's kind and the values they take, named by letters (see Arg).
#include "dialogs/tools/compare_reports.h"

#include <cstdio>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Turns the differences between a master and a current parameter set into list lines, a log and a
// CSV. A difference is matched by table and kind to a format row, the row's value letters are
// expanded into values, and a small printf fills them in. Titles use the same printf, and the
// report builders walk the tables in CompareTable order, leaving out those switched off. List
// lines stay unconverted, while log and CSV are joined with CRLF and converted to Shift-JIS last.
// No state is kept between calls.
enum Names : int {
  kNamesNone,
  kNamesApShape,
  kNamesHoleShape,
  kNamesHoleType,
  kNamesFlashClass,
  kNamesApClass,
  kNamesApUse,
  kNamesViaType,
  kNamesLayerUse,
  kNamesLinePolarity,
  kNamesLevelPolarity,
  kNamesDrc,
};

// One kind's lines. The value letters, in format order:
//   R row, V extra 1, X extra 2, D extra 1 + 1, L the label,
//   m / c master / current as numbers, f / g the same divided by 100000,
//   n / o master / current through the kind's name table,
//   u the layer use of extra 2, p the pad kind of extra 2 (worded per form).
struct LineRow {
  CompareTable table;
  // Kinds are numbered within a table, so only the pair with table identifies a row: 14 is a flash
  // shape for kCmpVia, a drill for kCmpDefVia and a hole's end layer for kCmpHole.
  int32_t kind;
  const char* label;
  const char* list;
  const char* log;
  const char* csv;
  // One letter for each conversion, in the same order, and shared by the list and log formats, so
  // those two must take the same values even where their spacing differs.
  const char* values;
  // Separate because a CSV line can carry more: the via flash rows use VRno for list and log but
  // VRXno here, the X filling a column of its own.
  const char* csvValues;
  Names names;
};

// Searched from the top and the first match wins, so a second row with the same table and kind
// would not be reached. When a format changes, its letters must change with it: one letter too few
// leaves the last conversion with 0 or an empty text, and a surplus one is dropped. Kind 21 of
// kCmpVia with row 5, extra 1 and extra 2 both 2, master 10 and current 12 gives "No 5  (
// 2/配線層):ﾌﾗｯｼｭ変更 :10→12".
constexpr LineRow kLines[] = {
    {kCmpVia, 2, "", "===VIAﾚｲﾔｰ表の設定が異なっているのでVIA表の比較を中止しました===", "===VIAﾚｲﾔｰ表の設定が異なっているのでVIA表の比較を中止しました===", ",===VIAﾚｲﾔｰ表の設定が異なっているのでVIA表の比較を中止しました===,,,", "", "", kNamesNone},
    {kCmpVia, 11, "ﾄﾞﾘﾙ径", "No %-3d    :%s :%3ld→%3ld", "No %-3d    :%s :%3ld→%3ld", "%-3d,,,%s ,,%3ld,,%3ld", "RLmc", "RLmc", kNamesNone},
    {kCmpVia, 12, "ﾄﾞﾘﾙ径", "No %-3d    :%s :%3ld→%3ld", "No %-3d    :%s :%3ld→%3ld", "%-3d,,,%s ,,%3ld,,%3ld", "RLmc", "RLmc", kNamesNone},
    {kCmpVia, 13, "ﾄﾞﾘﾙ径", "No %-3d    :%s :%3ld→%3ld", "No %-3d    :%s :%3ld→%3ld", "%-3d,,,%s ,,%3ld,,%3ld", "RLmc", "RLmc", kNamesNone},
    {kCmpVia, 14, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ形状 :%s→%s", "No%d FlsNo %-3d:ﾌﾗｯｼｭ形状 :%s→%s", "%d FlsNo%-3d,%d,,フラッシュ形状,,%s,,%s", "VRno", "VRXno", kNamesApShape},
    {kCmpVia, 15, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞX :　%.3lf→%.3lf", "No%d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞX :　%.3lf→%.3lf", "%d FlsNo%-3d,%d,,フラッシュサイズX,,%.3lf,,%.3lf", "VRfg", "VRXfg", kNamesNone},
    {kCmpVia, 16, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞY :　%.3lf→%.3lf", "No%d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞY :　%.3lf→%.3lf", "%d FlsNo%-3d,%d,,フラッシュサイズY,,%.3lf,,%.3lf", "VRfg", "VRXfg", kNamesNone},
    {kCmpVia, 17, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ内径X :　%.3lf→%.3lf", "No%d FlsNo %-3d:ﾌﾗｯｼｭ内径X :　%.3lf→%.3lf", "%d FlsNo%-3d,%d,,フラッシュ内径X,,%.3lf,,%.3lf", "VRfg", "VRXfg", kNamesNone},
    {kCmpVia, 18, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ内径Y :　%.3lf→%.3lf", "No%d FlsNo %-3d:ﾌﾗｯｼｭ内径Y :　%.3lf→%.3lf", "%d FlsNo%-3d,%d,,フラッシュ内径Y,,%.3lf,,%.3lf", "VRfg", "VRXfg", kNamesNone},
    {kCmpVia, 19, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ種別 :  %s→%s", "No%d FlsNo %-3d:ﾌﾗｯｼｭ種別 :  %s→%s", "%d FlsNo%-3d,%d,,ﾌﾗｯｼｭ種別,,%s,,%s", "VRno", "VRXno", kNamesFlashClass},
    {kCmpVia, 21, "ﾌﾗｯｼｭ変更", "No %-3d(%2ld/%s):%s :%ld→%ld", "No %-3d(%2ld/%s):%s :%ld→%ld", "%-3d,%-ld,%s,%s ,,%ld,,%ld", "RVuLmc", "RVuLmc", kNamesNone},
    {kCmpVia, 22, "ﾌﾗｯｼｭ変更", "No %-3d(%2ld/%s):%s :%ld→%ld", "No %-3d(%2ld/%s):%s :%ld→%ld", "%-3d,%-ld,%s,%s ,,%ld,,%ld", "RVuLmc", "RVuLmc", kNamesNone},
    {kCmpVia, 23, "ﾌﾗｯｼｭ変更", "No %-3d(%2ld/%s):%s :%ld→%ld", "No %-3d(%2ld/%s):%s :%ld→%ld", "%-3d,%-ld,%s,%s ,,%ld,,%ld", "RVuLmc", "RVuLmc", kNamesNone},
    {kCmpVia, 31, "種別", "No %-3d    :%s:%s→%s", "No %-3d    :%s:%s→%s", "%-3d,,,%s,,%s,,%s", "RLno", "RLno", kNamesViaType},
    {kCmpApSize, 1, "===基準ｻｲｽﾞ表総数が違っています===", "%s :%3ld→%3ld", "%s :%3ld→%3ld", ",%s ,,%3ld,,%3ld,,", "Lmc", "Lmc", kNamesNone},
    {kCmpApSize, 11, "ｻｲｽﾞX", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 12, "ｻｲｽﾞX", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 13, "ｻｲｽﾞX", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 21, "ｻｲｽﾞY", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 22, "ｻｲｽﾞY", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 23, "ｻｲｽﾞY", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 43, "種別 ", "No %-3d:%s :%s→%s", "No %-3d:%s :%s→%s", "%-3d,,%s ,,%s,,%s,,", "RLno", "RLno", kNamesApClass},
    {kCmpApSize, 44, "使途 ", "No %-3d:%s :%s→%s", "No %-3d:%s :%s→%s", "%-3d,,%s ,,%s,,%s,,", "RLno", "RLno", kNamesApUse},
    {kCmpApSize, 45, "形状 ", "No %-3d:%s :%s→%s", "No %-3d:%s :%s→%s", "%-3d,,%s ,,%s,,%s,,", "RLno", "RLno", kNamesApShape},
    {kCmpApSize, 46, "Dｺｰﾄﾞ", "No %-3d:%s :%ld→%ld", "No %-3d:%s :%ld→%ld", "%-3d,,%s ,,%ld,,%ld,,", "RLmc", "RLmc", kNamesNone},
    {kCmpApSize, 47, "内径X", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 48, "内径Y", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpApSize, 49, "ｽﾘｯﾄ ", "No %-3d:%s :%2.4lf→%2.4lf", "No %-3d:%s :%2.4lf→%2.4lf", "%-3d,,%s ,,%2.4lf,,%2.4lf,", "RLfg", "RLfg", kNamesNone},
    {kCmpDefVia, 13, "", "No %d :定義VIA層(%d)%s  %ld → %ld", "No %d :定義VIA層(%d)%s  %ld → %ld", "%d ,,定義VIA層(%d)%s,,  %ld ,, %ld", "RVpmc", "RVpmc", kNamesNone},
    {kCmpDefVia, 14, "", "No %d :ドリル(%d)  ：%ld → %ld", "No %d :ドリル(%d)          %ld → %ld", "%d ,,ドリル(%d)  ,,%ld ,, %ld", "RDmc", "RDmc", kNamesNone},
    {kCmpDefVia, 15, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ形状 :%s→%s", "No %d FlsNo %-3d:ﾌﾗｯｼｭ形状 :%s→%s", "No %d FlsNo%-3d,,ﾌﾗｯｼｭ形状,,%s,,%s", "RVno", "RVno", kNamesApShape},
    {kCmpDefVia, 16, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞX :　%.3lf→%.3lf", "No %d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞX :　%.3lf→%.3lf", "No %d FlsNo%-3d,,ﾌﾗｯｼｭｻｲｽﾞX,,%.3lf,,%.3lf", "RVfg", "RVfg", kNamesNone},
    {kCmpDefVia, 17, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞY :　%.3lf→%.3lf", "No %d FlsNo %-3d:ﾌﾗｯｼｭｻｲｽﾞY :　%.3lf→%.3lf", "No %d FlsNo%-3d,,ﾌﾗｯｼｭｻｲｽﾞY,,%.3lf,,%.3lf", "RVfg", "RVfg", kNamesNone},
    {kCmpDefVia, 18, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ内径X :　%.3lf→%.3lf", "No %d FlsNo %-3d:ﾌﾗｯｼｭ内径X :　%.3lf→%.3lf", "No %d FlsNo%-3d,,ﾌﾗｯｼｭ内径X,,%.3lf,,%.3lf", "RVfg", "RVfg", kNamesNone},
    {kCmpDefVia, 19, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ内径Y :　%.3lf→%.3lf", "No %d FlsNo %-3d:ﾌﾗｯｼｭ内径Y :　%.3lf→%.3lf", "No %d FlsNo%-3d,,ﾌﾗｯｼｭ内径Y,,%.3lf,,%.3lf", "RVfg", "RVfg", kNamesNone},
    {kCmpDefVia, 20, "", "No %d FlsNo %-3d:ﾌﾗｯｼｭ種別 :  %s→%s", "No %d FlsNo %-3d:ﾌﾗｯｼｭ種別 :  %s→%s", "No %d FlsNo%-3d,,ﾌﾗｯｼｭ種別,,%s,,%s", "RVno", "RVno", kNamesFlashClass},
    {kCmpHole, 13, "", "No %d :穴開始層  %ld → %ld", "No %d :穴開始層  %ld → %ld", "%d ,,穴開始層,,  %ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpHole, 14, "", "No %d :穴終了層  %ld → %ld", "No %d :穴終了層  %ld → %ld", "%d ,,穴終了層,, %ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpHole, 15, "", "No %d :サイズＸ  %.4lf → %.4lf", "No %d :サイズＸ  %.4lf → %.4lf", "%d ,,サイズＸ,,  %.4lf ,, %.4lf,,", "Rfg", "Rfg", kNamesNone},
    {kCmpHole, 16, "", "No %d :サイズＹ  %.4lf → %.4lf", "No %d :サイズＹ  %.4lf → %.4lf", "%d ,,サイズＹ,,  %.4lf ,, %.4lf,,", "Rfg", "Rfg", kNamesNone},
    {kCmpHole, 17, "", "No %d :種別  %s → %s", "No %d :種別     %s → %s", "%d ,,種別,,  %s ,, %s,,", "Rno", "Rno", kNamesHoleType},
    {kCmpHole, 18, "", "No %d :形状       %s → %s", "No %d :形状       %s → %s", "%d ,,形状,,  %s ,, %s", "Rno", "Rno", kNamesHoleShape},
    {kCmpLine, 13, "", "No %d :基準サイズ番号  %ld → %ld", "No %d :基準サイズ番号  %ld → %ld", "%d ,,基準サイズ番号,,  %ld ,, %ld", "Rmc", "Rmc", kNamesNone},
    {kCmpLine, 14, "", "No %d ;ライン形状　　%s → %s", "No %d ;ライン形状　　%s → %s", "%d ,,ライン形状,,　　%s ,, %s", "Rno", "Rno", kNamesApShape},
    {kCmpLine, 15, "", "No %d ;ラインサイズX　　%.3lf → %.3lf", "No %d ;ラインサイズX　　%.3lf → %.3lf", "%d ,,ラインサイズX,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpLine, 16, "", "No %d ;ラインサイズY　　%.3lf → %.3lf", "No %d ;ラインサイズY　　%.3lf → %.3lf", "%d ,,ラインサイズY,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpLine, 17, "", "No %d ;ラインポジネガ　%s → %s", "No %d ;ラインポジネガ　%s → %s", "%d ,,ラインポジネガ,,　　%s ,, %s", "Rno", "Rno", kNamesLinePolarity},
    {kCmpPlaneLine, 13, "", "No %d :基準サイズ番号  %ld → %ld", "No %d :基準サイズ番号  %ld → %ld", "%d ,,基準サイズ番号,,  %ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpPlaneLine, 14, "", "No %d ;ライン形状　　%s → %s", "No %d ;ライン形状　　%s → %s", "%d ,,ライン形状,,　　%s ,, %s", "Rno", "Rno", kNamesApShape},
    {kCmpPlaneLine, 15, "", "No %d ;ラインサイズX　　%.3lf → %.3lf", "No %d ;ラインサイズX　　%.3lf → %.3lf", "%d ,,ラインサイズX,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpPlaneLine, 16, "", "No %d ;ラインサイズY　　%.3lf → %.3lf", "No %d ;ラインサイズY　　%.3lf → %.3lf", "%d ,,ラインサイズY,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpTextLine, 13, "", "No %d :基準サイズ番号  %ld → %ld", "No %d :基準サイズ番号  %ld → %ld", "%d ,,基準サイズ番号,,  %ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpTextLine, 14, "", "No %d ;ライン形状　　%s → %s", "No %d ;ライン形状　　%s → %s", "%d ,,ライン形状,,　　%s ,, %s", "Rno", "Rno", kNamesApShape},
    {kCmpTextLine, 15, "", "No %d ;ラインサイズX　　%.3lf → %.3lf", "No %d ;ラインサイズX　　%.3lf → %.3lf", "%d ,,ラインサイズX,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpTextLine, 16, "", "No %d ;ラインサイズY　　%.3lf → %.3lf", "No %d ;ラインサイズY　　%.3lf → %.3lf", "%d ,,ラインサイズY,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpTextLine, 17, "", "No %d ;文字幅　　%.3lf → %.3lf", "No %d ;文字幅　　%.3lf → %.3lf", "%d ,,文字幅,,　%.3lf,,%.3lf", "Rfg", "Rfg", kNamesNone},
    {kCmpTextLine, 18, "", "No %d ;文字間隔　　%d → %d", "No %d ;文字間隔　　%d → %d", "%d ,,文字間隔,,　%d,,%d", "Rmc", "Rmc", kNamesNone},
    {kCmpLevel, 13, "", "No %-3d :物理層             %ld → %ld", "No %-3d :物理層             %ld → %ld", "%d ,,物理層      ,,    %ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpLevel, 15, "", "No %-3d :データ層識別コード　%ld → %ld", "No %-3d :データ層識別コード　%ld → %ld", "%d ,,データ層識別コード,,　%ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpLevel, 16, "", "No %-3d :ポジ・ネガ      　 %s → %s", "No %-3d :ポジ・ネガ      　　%s → %s", "%d ,,ポジ・ネガ   ,, 　　%s ,, %s,,", "Rno", "Rno", kNamesLevelPolarity},
    {kCmpLevel, 17, "", "No %-3d :DRC　ｵﾝ･ｵﾌ       　%s → %s", "No %-3d :DRC　ｵﾝ･ｵﾌ       　%s → %s", "%d ,,DRC　ｵﾝ･ｵﾌ   ,,  　%s ,, %s,,", "Rno", "Rno", kNamesDrc},
    {kCmpLevel, 18, "", "No %-3d :配線ルール番号 　　%ld → %ld", "No %-3d :配線ルール番号 　　%ld → %ld", "%d ,,配線ルール番号 ,,  %ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpLevel, 19, "", "No %-3d :ペア層番号     　　%ld → %ld", "No %-3d :ペア層番号     　　%ld → %ld", "%d ,,ペア層番号    ,,　　%ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpLevel, 21, "", "No %-3d :DB変換番号     　　%ld → %ld", "No %-3d :DB変換番号     　　%ld → %ld", "%d ,,DB変換番号    ,,　　%ld ,, %ld,,", "Rmc", "Rmc", kNamesNone},
    {kCmpLevel, 22, "", "No %-3d :用途          　　%s → %s", "No %-3d :用途          　　%s → %s", "%d ,,用途          ,,　　%s ,, %s,,", "Rno", "Rno", kNamesLayerUse},
    // Row counts that differ, worded as the aperture-size table's line.
    {kCmpHole, 1, "===ホール表総数が違っています===", "%s :%3ld→%3ld", "%s :%3ld→%3ld", ",%s ,,%3ld,,%3ld,,", "Lmc", "Lmc", kNamesNone},
    {kCmpLine, 1, "===ライン表総数が違っています===", "%s :%3ld→%3ld", "%s :%3ld→%3ld", ",%s ,,%3ld,,%3ld,,", "Lmc", "Lmc", kNamesNone},
    {kCmpPlaneLine, 1, "===塗込みライン表総数が違っています===", "%s :%3ld→%3ld", "%s :%3ld→%3ld", ",%s ,,%3ld,,%3ld,,", "Lmc", "Lmc", kNamesNone},
    {kCmpTextLine, 1, "===文字ライン表総数が違っています===", "%s :%3ld→%3ld", "%s :%3ld→%3ld", ",%s ,,%3ld,,%3ld,,", "Lmc", "Lmc", kNamesNone},
    {kCmpLevel, 1, "===レベル表総数が違っています===", "%s :%3ld→%3ld", "%s :%3ld→%3ld", ",%s ,,%3ld,,%3ld,,", "Lmc", "Lmc", kNamesNone},
};

// The row is picked by position, not by search. The list and log formats take just the count as
// their value.
struct TitleRow {
  CompareTable table;
  const char* list;
  const char* log;
  const char* csv;  // "%s" at both ends: the line ends
  const char* csvHeader;
};

// In the order of CompareTable.
constexpr TitleRow kTitles[] = {
    {kCmpVia, "VIA表エラー*******************************%ld件", "VIA表エラー******************************%ld件", "%sVIA表エラー*************************%ld件,,,,,%s", "ViaNo,Layer,用途,内容,,ﾏｽﾀｰ,,現在,%s"},
    {kCmpApSize, "基準サイズ表エラー************************%ld件", "基準サイズ表エラー************************%ld件", "%s基準ｻｲｽﾞ表エラー**************************%ld件,,,,%s", "TszNo,,内容,,ﾏｽﾀｰ,,現在,,%s"},
    {kCmpLine, "ライン表エラー****************************%ld件", "ライン表エラー****************************%ld件", "%sライン表エラー****************************%ld件,,,,,%s", "LinNo,,内容,,ﾏｽﾀｰ,,現在,%s"},
    {kCmpPlaneLine, "塗込みライン表エラー**********************%ld件", "塗込みライン表エラー**********************%ld件", "%s塗込みライン表エラー**********************%ld件,,,,,%s", "PLinNo,,内容,,ﾏｽﾀｰ,,現在,%s"},
    {kCmpTextLine, "文字ライン表エラー************************%ld件", "文字ライン表エラー************************%ld件", "%s文字ライン表エラー************************%ld件,,,,,%s", "TLinNo,,内容,,ﾏｽﾀｰ,,現在,%s"},
    {kCmpHole, "ホール表エラー****************************%ld件", "ホール表エラー****************************%ld件", "%sホール表エラー****************************%ld件,,,,,%s", "HoleNo,,内容,,ﾏｽﾀｰ,,現在,%s"},
    {kCmpDefVia, "定義VIA表エラー***************************%ld件", "定義VIA表エラー**************************%ld件", "%s定義VIA表エラー***************************%ld件,,,,,%s", "TdvNo,,内容,,ﾏｽﾀｰ,,現在,%s"},
    {kCmpLevel, "レベル表エラー***************************%ld件", "レベル表エラー***************************%ld件", "%sレベル表エラー****************************%ld件,,,,,%s", "LevNo,,内容,,ﾏｽﾀｰ,,現在,%s"},
};
// Checks the number of rows, not their order: a raised kCmpTables without a new title stops the
// build, but two swapped rows would compile and put each title over the other table's lines.
static_assert(sizeof kTitles / sizeof kTitles[0] == kCmpTables);

// The summary's names of the tables, in the order of CompareTable.
constexpr const char* kSummaryNames[kCmpTables] = {"Via表",    "基準ｻｲｽﾞ表", "ﾗｲﾝ表",     "塗込ﾗｲﾝ表",
                                                   "文字ﾗｲﾝ表", "ホール表",  "定義VIA表", "ﾚﾍﾞﾙ表"};

// A value's text through a name table; a value the table lacks prints as its number.
std::string NameOf(Names names, int32_t v) {
  // The position in each of these arrays is the stored value, so entries can be neither reordered
  // nor dropped: here 0 prints 円, 8 prints 異形 and 9, being past the end, prints "9".
  static constexpr const char* kApShape[] = {"円", "角", "円中抜", "角中抜", "円ｻｰﾏﾙ90", "円ｻｰﾏﾙ45", "角ｻｰﾏﾙ90", "角ｻｰﾏﾙ45", "異形"};
  static constexpr const char* kHoleShape[] = {"円", "角", "円中抜き", "角中抜き", "円ｻｰﾏﾙ90", "角ｻｰﾏﾙ90", "円ｻｰﾏﾙ45", "角ｻｰﾏﾙ90", "異形"};
  static constexpr const char* kHoleType[] = {"空白", "スルー", "ノンスルー", "ダミー", "テスト"};
  static constexpr const char* kFlashClass[] = {"空白", "ﾗﾝﾄﾞ", "ｻｰﾏﾙ", "ｸﾘｱ"};
  static constexpr const char* kApClass[] = {"設定無し", "ランド", "サーマル", "クリア"};
  static constexpr const char* kApUse[] = {"MOVE", "フラッシュ", "共用"};
  static constexpr const char* kLayerUse[] = {"QN論理層", "図形層",   "配線層",   "ﾚｼﾞｽﾄ層", "ﾍﾟｰｽﾄ層", "ｼﾙｸ層",
                                              "寸法線層", "外形層",   "ｴﾘｱ指定層", "ｼｰﾙﾄﾞ層", "部品層",   "ﾜｰｸ層",
                                              "ｼｽﾃﾑ層",   "ﾎﾟｲﾝﾄ層", "ﾗｯﾂ層",    "配線層２"};
  static constexpr const char* kLinePolarity[] = {"ポジ", "ネガ", "破線"};
  auto pick = [v](const auto& table) -> std::string {
    if (v >= 0 && static_cast<size_t>(v) < std::size(table)) return table[v];
    return std::to_string(v);
  };
  switch (names) {
    case kNamesApShape: return pick(kApShape);
    case kNamesHoleShape: return pick(kHoleShape);
    // Unlike the tables read through pick, a value outside 0..4 prints 他 and its number is not
    // shown.
    case kNamesHoleType: return v >= 0 && v < 5 ? kHoleType[v] : "他";
    case kNamesFlashClass: return pick(kFlashClass);
    case kNamesApClass: return pick(kApClass);
    case kNamesApUse: return pick(kApUse);
    // Only the exact values 0x300 and 0x400 have words of their own; every other value, 0
    // included, prints 通常.
    case kNamesViaType: return v == 0x300 ? "テスト端子" : v == 0x400 ? "ダミー" : "通常";
    case kNamesLayerUse: return pick(kLayerUse);
    case kNamesLinePolarity: return pick(kLinePolarity);
    case kNamesLevelPolarity: return v == 0 ? "ﾎﾟｼﾞ" : "ﾈｶﾞ";
    case kNamesDrc: return v == 0 ? "ｵﾌ" : "ｵﾝ";
    default: return std::to_string(v);
  }
}

// Pad kind 0..3 in words, with a wording for each form: 3 is ｻｰﾏﾙ in the list but サーマル in the log
// and the CSV. Other values print as their number.
std::string PadKind(int32_t k, ReportForm form) {
  static constexpr const char* kList[] = {"未結", "結線", "ｸﾘｱ", "ｻｰﾏﾙ"};
  static constexpr const char* kLog[] = {"未結  ", "結線  ", "クリア", "サーマル"};
  static constexpr const char* kCsv[] = {"未結", "結線", "クリア", "サーマル"};
  if (k < 0 || k > 3) return std::to_string(k);
  return form == ReportForm::kList ? kList[k] : form == ReportForm::kLog ? kLog[k] : kCsv[k];
}

// One value for a format. The conversion picks the member that is printed, so a letter of the
// wrong type prints 0 or an empty text from an unset member instead of handing snprintf an
// argument of the wrong type.
struct Arg {
  int32_t i = 0;
  double d = 0;
  std::string s;
};

// printf over a list of values: each conversion takes the next value, as
// its own type says (d, f or s); length modifiers are dropped since every
// number here is 32-bit.
std::string Format(const char* fmt, const std::vector<Arg>& args) {
  std::string out;
  size_t next = 0;
  // Stands for a value past the end of args: the conversion then prints zero or an empty text, and
  // args is not read out of range.
  const Arg none;
  for (const char* p = fmt; *p;) {
    if (*p != '%') {
      out += *p++;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      p += 2;
      continue;
    }
    // Rebuilds the conversion without its l: "%-3ld" becomes "%-3d" and "%2.4lf" becomes "%2.4f",
    // keeping flags, width and precision.
    std::string def = "%";
    const char* q = p + 1;
    // Skips to the first d, s or f. A format may use no other conversion letter, because one such
    // as %x would be read on into the text until a d, s or f turns up.
    for (; *q && !std::strchr("dsf", *q); ++q) {
      if (*q != 'l') def += *q;
    }
    if (!*q) break;
    def += *q;
    const Arg& a = next < args.size() ? args[next] : none;
    ++next;
    // Limits one converted value to 255 bytes; snprintf cuts a longer text. Literal text bypasses
    // it, and the file paths of the reports are joined without Format.
    char buf[256];
    switch (*q) {
      case 'd': std::snprintf(buf, sizeof buf, def.c_str(), a.i); break;
      case 'f': std::snprintf(buf, sizeof buf, def.c_str(), a.d); break;
      default: std::snprintf(buf, sizeof buf, def.c_str(), a.s.c_str()); break;
    }
    out += buf;
    p = q + 1;
  }
  return out;
}

Arg Int(int32_t v) { return {v, 0, {}}; }
// Turns stored units into the printed size; with the 100000 named above, 25400 gives 0.254 under
// %.3lf and 0.2540 under %2.4lf.
Arg Real(int32_t v) { return {0, v / kUnitsPerMm, {}}; }
Arg Text(std::string s) { return {0, 0, std::move(s)}; }

// Expands the letters of a row into values in the order Format will consume them. For RDmc with
// row 3, extra 1 of 0, master 5 and current 6 the values are 3, 1, 5 and 6, which the list format
// of kCmpDefVia kind 14 prints as "No 3 :ドリル(1)  ：5 → 6".
std::vector<Arg> ValuesOf(const LineRow& r, const ParamDiff& d, ReportForm form) {
  std::vector<Arg> a;
  for (const char* v = form == ReportForm::kCsv ? r.csvValues : r.values; *v; ++v) {
    switch (*v) {
      case 'R': a.push_back(Int(d.row)); break;
      case 'V': a.push_back(Int(d.extra1)); break;
      case 'X': a.push_back(Int(d.extra2)); break;
      case 'D': a.push_back(Int(d.extra1 + 1)); break;
      case 'L': a.push_back(Text(r.label)); break;
      case 'm': a.push_back(Int(d.master)); break;
      case 'c': a.push_back(Int(d.current)); break;
      case 'f': a.push_back(Real(d.master)); break;
      case 'g': a.push_back(Real(d.current)); break;
      case 'n': a.push_back(Text(NameOf(r.names, d.master))); break;
      case 'o': a.push_back(Text(NameOf(r.names, d.current))); break;
      case 'u': a.push_back(Text(NameOf(kNamesLayerUse, d.extra2))); break;
      case 'p': a.push_back(Text(PadKind(d.extra2, form))); break;
      // An unknown letter adds nothing, so every value after it moves up to an earlier conversion.
      default: break;
    }
  }
  return a;
}

// An empty line still gets its CRLF and so makes a blank line in the file. The CSV titles bring
// their own line ends and are appended without this helper.
void AddCrLf(std::string* out, const std::string& line) {
  *out += line;
  *out += "\r\n";
}

// Numbers are written without leading zeros and with a colon between date and time: tm_year 124,
// tm_mon 2, tm_mday 5 at 09:07:02 gives 2024/3/5:9:7:2. tm counts years from 1900 and months from
// 0, hence the two additions.
std::string TimeStamp(const std::tm& t) {
  char s[64];
  std::snprintf(s, sizeof s, "%d/%d/%d:%d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return s;
}

// The summary lines without the heading.
std::vector<std::string> SummaryBody(const ParamComparison& results, const CompareSwitches& sw) {
  std::vector<std::string> out;
  // Writes the count line of a table that was compared. Found() is the number reported, while
  // Entries() holds the differences that can be listed; when the list is not complete, a second
  // line gives the size of Entries().
  auto count = [&](CompareTable t) {
    const DiffList& l = results.List(t);
    out.push_back(std::string(kSummaryNames[t]) + ":ｴﾗｰ:" + std::to_string(l.Found()));
    if (!l.Complete()) {
      // The loaded text goes through Format as well, so it has to take the table name as %s first
      // and the entry count as a d conversion second.
      out.push_back(Format(ZevLoadString(kStrPcListIncomplete),
                           {Text(kSummaryNames[t]), Int(static_cast<int32_t>(l.Entries().size()))}));
    }
  };
  auto off = [&](CompareTable t) { out.push_back(std::string(kSummaryNames[t]) + ":No Compare"); };
  sw[kSwVia] ? count(kCmpVia) : off(kCmpVia);
  sw[kSwApSize] ? count(kCmpApSize) : off(kCmpApSize);
  // kSwLine governs three tables. Switched on, each gets its own count line; switched off, one
  // line under the name ﾗｲﾝ表 stands for all three.
  if (sw[kSwLine]) {
    count(kCmpLine);
    count(kCmpPlaneLine);
    count(kCmpTextLine);
  } else {
    off(kCmpLine);
  }
  sw[kSwHole] ? count(kCmpHole) : off(kCmpHole);
  sw[kSwDefVia] ? count(kCmpDefVia) : off(kCmpDefVia);
  sw[kSwLevel] ? count(kCmpLevel) : off(kCmpLevel);
  return out;
}

constexpr char kSummaryHead[] = "［比較結果］";

}  // namespace

// Finds the row for the table and the difference's kind and fills the format of the wanted form. A
// pair without a row gives an empty string, which the report builders still add, so it shows as a
// blank line.
std::string CompareLine(CompareTable table, const ParamDiff& d, ReportForm form) {
  for (const LineRow& r : kLines) {
    if (r.table != table || r.kind != d.kind) continue;
    const char* fmt = form == ReportForm::kList ? r.list : form == ReportForm::kLog ? r.log : r.csv;
    return Format(fmt, ValuesOf(r, d, form));
  }
  return {};
}

// table indexes kTitles without a check, so it must be below kCmpTables. For kCmpVia and a count
// of 3 the list title ends in 3件; the CSV title starts and ends with CRLF, which after a finished
// line leaves a blank line above it.
std::string CompareTitle(CompareTable table, int32_t count, ReportForm form) {
  const TitleRow& t = kTitles[table];
  switch (form) {
    case ReportForm::kList: return Format(t.list, {Int(count)});
    case ReportForm::kLog: return Format(t.log, {Int(count)});
    default: return Format(t.csv, {Text("\r\n"), Int(count), Text("\r\n")});
  }
}

std::vector<std::string> CompareSummaryLines(const ParamComparison& results, const CompareSwitches& sw) {
  std::vector<std::string> out{kSummaryHead};
  for (std::string& l : SummaryBody(results, sw)) out.push_back(std::move(l));
  return out;
}

// The summary, a line with one blank, then for each table that is switched on its title and its
// differences in list wording. The strings carry no line ends, so each element is one line of a
// list.
std::vector<std::string> CompareErrorLines(const ParamComparison& results, const CompareSwitches& sw) {
  std::vector<std::string> out = CompareSummaryLines(results, sw);
  out.emplace_back(" ");
  for (int t = 0; t < kCmpTables; ++t) {
    const auto table = static_cast<CompareTable>(t);
    if (!TableSwitchedOn(sw, table)) continue;
    const DiffList& l = results.List(table);
    // The title is added even when the count is 0. It shows Found(), which need not equal the
    // number of lines below it when the list is incomplete.
    out.push_back(CompareTitle(table, l.Found(), ReportForm::kList));
    for (const ParamDiff& d : l.Entries()) out.push_back(CompareLine(table, d, ReportForm::kList));
  }
  return out;
}

// Builds the log in order: heading with time and file names, the summary, a block for each
// switched-on table, and the end mark. in.results is dereferenced without a test, so it must point
// to a comparison.
std::string CompareLogReport(const CompareReportInput& in) {
  std::string out;
  AddCrLf(&out, "#CpParamaterErrLog:" + TimeStamp(in.when));
  AddCrLf(&out, "");
  AddCrLf(&out, "ﾏｽﾀｰﾌｧｲﾙ名（他TPW）" + in.masterText);
  AddCrLf(&out, "現在のTPWﾌｧｲﾙ名" + in.currentPath);
  AddCrLf(&out, "");
  AddCrLf(&out, "#COMP RESULT");
  for (const std::string& l : SummaryBody(*in.results, in.switches)) AddCrLf(&out, l);
  for (int t = 0; t < kCmpTables; ++t) {
    const auto table = static_cast<CompareTable>(t);
    if (!TableSwitchedOn(in.switches, table)) continue;
    const DiffList& l = in.results->List(table);
    AddCrLf(&out, "");
    AddCrLf(&out, CompareTitle(table, l.Found(), ReportForm::kLog));
    for (const ParamDiff& d : l.Entries()) AddCrLf(&out, CompareLine(table, d, ReportForm::kLog));
  }
  AddCrLf(&out, "");
  AddCrLf(&out, "#End Of File");
  // Conversion is left to the end, so everything before it, names and paths included, must be in
  // the one encoding that ToSjis expects.
  return plat::ToSjis(out);
}

// Builds the CSV from the same input but without the summary and the end mark, so a table that is
// switched off leaves no trace in it.
std::string CompareCsvReport(const CompareReportInput& in) {
  std::string out;
  AddCrLf(&out, "#CpParamaterErrLog:" + TimeStamp(in.when) + ",,,,,");
  AddCrLf(&out, ",,,,,");
  AddCrLf(&out, "ﾏｽﾀｰﾌｧｲﾙ名（他TPW）" + in.masterText + ",,,,,");
  AddCrLf(&out, "現在のTPWﾌｧｲﾙ名" + in.currentPath + ",,,,,");
  AddCrLf(&out, "");
  for (int t = 0; t < kCmpTables; ++t) {
    const auto table = static_cast<CompareTable>(t);
    if (!TableSwitchedOn(in.switches, table)) continue;
    const DiffList& l = in.results->List(table);
    out += CompareTitle(table, l.Found(), ReportForm::kCsv);
    // A table without differences ends after its title; the column headings and lines are skipped.
    if (l.Found() == 0) continue;
    out += Format(kTitles[table].csvHeader, {Text("\r\n")});
    for (const ParamDiff& d : l.Entries()) AddCrLf(&out, CompareLine(table, d, ReportForm::kCsv));
  }
  return plat::ToSjis(out);
}

}  // namespace zev
