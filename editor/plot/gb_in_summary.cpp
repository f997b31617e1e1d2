// The Gerber input summary (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Each piece is formed whole and written in one open, write and close,
//     so the file is complete on disk after every step. The formats are the
//     summary's own texts in UTF-8, turned into CP932 before they are
//     filled; file and level names go in as the CP932 bytes they are.
#include "editor/plot/gb_in_summary.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/base/geometry/geometry_types.h"
#include "core/base/heap/heap.h"
#include "editor/nets/netin_file.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// GbInExec sets outEol before GbInSummaryOpen; every piece written here takes its line ends from
// it, so it must be set before any of these functions runs.
const char* Eol(const GbInRun& run) { return run.out.outEol; }

std::string Stamp() {
  char t[20];
  TimeStampString(t, sizeof t);
  return t;
}

const char* Separator() { return ">---------------------------------------------------------------------------"; }

// Writes the piece to the summary, created anew or appended: 1, or 0.
int Write(GbInRun& run, const std::string& text, OutDisposition how) {
  // The path comes from the run, so GbInSummaryOpen has to store it before the first write.
  // kCreateAlways drops the summary of an earlier run, while kOpenAlways keeps what this run has
  // written so far.
  const OutHandle h = OutCreateFile(nullptr, run.out.outSummaryPath, OutAccess::kWrite, how);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_GBIN_SUM_OPEN_CAP));
    return 0;
  }
  if (!OutWriteSummary(nullptr, h, text.c_str(), 0)) return 0;
  if (OutCloseSummary(nullptr, h, 0)) return 1;
  // The bit is or-ed in, so an error code already held in gbError keeps its own bits.
  run.out.gbError |= kGbErrClose;
  return 0;
}

// A fixed UTF-8 text as CP932, for a value filled into a format.
std::string Sj(const char* utf8) { return plat::ToSjis(utf8); }

// The name of the value; values past the list take its last name.
std::string Pick(int v, std::initializer_list<const char*> names) {
  // Negative values take the last name too: with the three zero-suppress names, both -1 and 7 give
  // ＴＲＡＩＬＩＮＧ. The index therefore stays inside the list, which must not be empty.
  const int n = static_cast<int>(names.size());
  return Sj(names.begin()[v >= 0 && v < n ? v : n - 1]);
}

std::string Mm(int32_t v, bool first) {
  const double mm = v / kUnitsPerMm;
  const char* pad = mm < 10 ? " " : "";
  if (first) return OutFormat("%s%.3lf ", pad, mm);
  return v == 0 ? std::string(7, ' ') : OutFormat(" %s%.3lf", pad, mm);
}

// A D-code that is not in the aperture table leaves the row zeroed; it is still listed, with size
// 0.000 and the first name of each list, so no counted data drop out of the summary. The aperture
// count is the last valid index, hence the inclusive loop.
std::string Row(const GbInRun& run, const GbInParam* p, const GbInDcodeEntry& e) {
  GbApertureRow a{};
  if (const GbApertureTbl* t = p->apertureTbl)
    for (int32_t i = 0; i <= t->count; ++i)
      if (t->rows[i].dcode == e.dcode) {
        a = t->rows[i];
        break;
      }
  static const char* const kShapes[] = {"     円  ", "     角  ", "   円中抜", "   角中抜",
                                        "    ﾌﾗｯｼｭ", "   ｻｰﾏﾙ90", "   ｻｰﾏﾙ45", "     異形"};
  static const char* const kUses[] = {"  MOVE", " ﾌﾗｯｼｭ", "  共用", ""};
  static const char* const kTypes[] = {"  設定無", "    ﾗﾝﾄﾞ", "    ｻｰﾏﾙ", "     ｸﾘｱ"};
  // The low two bits of the flags select the use and the next three the type. Flags of 9 (binary
  // 01001) give use 1, ﾌﾗｯｼｭ, and type 2, ｻｰﾏﾙ. Types 4 to 7 have no name and print nothing.
  const unsigned type = (a.flags >> 2) & 7;
  std::string row = OutFormat(" %3d  ", int{e.dcode});
  row += Mm(a.outX, true) + Mm(a.outY, false) + Mm(a.inX, false) + Mm(a.inY, false);
  row += Sj(a.shape >= 0 && a.shape < 8 ? kShapes[a.shape] : "") + Sj(kUses[a.flags & 3]) +
         Sj(type < 4 ? kTypes[type] : "");
  row += OutFormat(" %4d  ", int{e.number}) + OutFormat(" %6ld%s", long{e.count}, Eol(run));
  return row;
}

// One table of the kind: its rows, or false when no entry counted.
bool Table(const GbInRun& run, const GbInParam* p, const GbInDcodeUse* use, int kind, const char* heading,
           std::string* out) {
  // Rows are gathered first so that the heading is added only when there is something below it; on
  // false the output text is untouched and the caller adds its own "0 entries" line.
  std::string rows;
  // The field last is an index, not a count, so the entry at last is included.
  for (int32_t i = 0; i <= use->last; ++i)
    if (use->entries[i].kind == kind && use->entries[i].count > 0) rows += Row(run, p, use->entries[i]);
  if (rows.empty()) return false;
  *out += OutFormat(heading, Eol(run)) + rows;
  return true;
}

}  // namespace

int GbInSummaryOpen(GbInRun& run, GbInParam* p) {
  std::snprintf(run.out.outSummaryPath, sizeof run.out.outSummaryPath, "%s", p->summaryPath);
  const char* eol = Eol(run);
  return Write(run,
               OutFormat("***** ガーバーイン 実行結果 *****%s%s", eol, eol) +
                   OutFormat("処理ファイル名 [ %s ]%s%s", p->boardName, eol, eol) +
                   OutFormat("%s%s%s", Separator(), eol, eol),
               OutDisposition::kCreateAlways);
}

int GbInSummaryFileHead(GbInRun& run, const GbInSet* s, const GbLevelTbl* levels) {
  const char* eol = Eol(run);
  // The count of the level table is its last index, so a level equal to it is valid. A missing
  // table or a level out of range gives an empty name instead of a read outside the rows.
  const char* levelName = levels && s->level >= 0 && s->level <= levels->count ? levels->rows[s->level].name : "";
  char name[33];
  std::snprintf(name, sizeof name, "%.32s", levelName);
  const bool inch = s->unit != 0;
  std::string t = OutFormat("ガーバーファイル名 [ %s ]%s", s->fileName, eol);
  t += OutFormat("読み込みレベル     [%2d : %s]%s", int{s->level}, name, eol);
  t += OutFormat("%s開始時刻  ", eol) + Stamp() + eol;
  // OutFormat converts the format text only, so a Japanese value filled into it must pass through
  // Sj first, or UTF-8 bytes would end up in the CP932 file.
  t += OutFormat("%s文字コード           : %s%s", eol, Sj(s->charCode ? "ＡＳＣＩＩ" : "ＥＢＣＤＩＣ").c_str(), eol);
  t += OutFormat("座標モード           : %s%s", Sj(s->coordMode ? "相対座標(INC)" : "絶対座標(ABS)").c_str(), eol);
  t += OutFormat("座標単位             : %s%s", Sj(inch ? "インチ" : "ミリ").c_str(), eol);
  t += OutFormat("ＶＩＡ省略           : %s%s", Sj(s->viaOmit ? "ＯＮ" : "ＯＦＦ").c_str(), eol);
  t += OutFormat("座標フォーマット     : 整数部 %d 桁  , 小数部 %d 桁%s", int{s->intDigits}, int{s->decDigits}, eol);
  t += OutFormat("ゼロ省略             : %s%s",
                 Pick(s->zeroSuppress, {"ＯＦＦ", "ＬＥＡＤＩＮＧ", "ＴＲＡＩＬＩＮＧ"}).c_str(), eol);
  t += OutFormat("ローテーション       : %s%s", Pick(s->rotation, {"０゜", "９０゜", "１８０゜", "２７０゜"}).c_str(),
                 eol);
  t += OutFormat("ミラー               : %s%s", Pick(s->mirror, {"ＯＦＦ", "Ｘ軸ミラー", "Ｙ軸ミラー"}).c_str(), eol);
  // The scale is stored as an integer with 100000 for 1:1, so 150000 prints as 1.500.
  t += OutFormat("スケール             : %.3lf倍%s", s->scale / 100000.0, eol);
  // Offsets are held in the same internal unit for both settings; just the divisor changes. With
  // inches, a stored 2540000 prints as 1.000.
  const double div = inch ? 2540000.0 : kUnitsPerMm;
  t += OutFormat("オフセット           : X=%.3lf , Y=%.3lf  (%s)%s", s->offsetX / div, s->offsetY / div,
                 Sj(inch ? "ｲﾝﾁ" : "ﾐﾘ").c_str(), eol);
  t += OutFormat("ＥＯＢ               : ");
  if (s->eobStar) t += Sj("＊");
  if (s->eobDollar) t += Sj("＄");
  // The text may fill its whole array without a terminator, so the length is bounded by the array
  // size. Its bytes are added as they are, without conversion.
  if (s->eobOther) t.append(s->eobOtherText, strnlen(s->eobOtherText, sizeof s->eobOtherText));
  if (s->eobCR) t += "[CR]";
  if (s->eobLF) t += "[LF]";
  t += std::string(eol) + eol;
  return Write(run, t, OutDisposition::kOpenAlways);
}

// Ends a file's section when its reading stops early; a file that is read to the end gets its end
// time from GbInSummaryDcodes instead.
int GbInSummaryEndLine(GbInRun& run) {
  const char* eol = Eol(run);
  return Write(run, OutFormat("%s終了時刻  %s%s%s", eol, Stamp().c_str(), eol, eol), OutDisposition::kOpenAlways);
}

int GbInSummaryDcodes(GbInRun& run, GbInParam* p, GbInDcodeUse* use) {
  // Must come before the sort and the tables: counts not yet flushed into the entries would be
  // missing from the rows, and an entry with count 0 is left out.
  GbInFlushCounts(run, p, use);
  auto& e = use->entries;
  // Sorts the entries themselves, in ascending D-code order, so an index into them taken before
  // this point no longer names the same entry.
  for (int32_t i = 0; i <= use->last; ++i)
    for (int32_t j = i + 1; j <= use->last; ++j)
      if (e[j].dcode < e[i].dcode) std::swap(e[i], e[j]);
  const char* eol = Eol(run);
  std::string t = OutFormat("[ラインデータ入力個数]%s", eol);
  // Kind 1 entries are lines and kind 2 are vias. The heading serves as a format whose single %s
  // takes the line end.
  if (!Table(run, p, use, 1, "Dｺｰﾄﾞ  外径X   外径Y   内径X   内径Y   形状  使途   種別   ﾗｲﾝNo   個数%s", &t))
    t += OutFormat("　ラインデータの入力個数は０個です。%s", eol);
  t += OutFormat("%s[ＶＩＡデータ入力個数]%s", eol, eol);
  if (p->cur.viaOmit)
    t += OutFormat("　ＶＩＡ省略がオンの為、ＶＩＡデータは入力されません。%s", eol);
  else if (!Table(run, p, use, 2, "Dｺｰﾄﾞ  外径X   外径Y   内径X   内径Y   形状  使途   種別   VIANo   個数%s", &t))
    t += OutFormat("　ＶＩＡデータの入力個数は０個です。%s", eol);
  t += OutFormat("%s終了時刻  %s%s", eol, Stamp().c_str(), eol);
  t += OutFormat("%s%s%s%s", eol, Separator(), eol, eol);
  return Write(run, t, OutDisposition::kOpenAlways);
}
