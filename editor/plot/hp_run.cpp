// The plot writer run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The run executes on the UI thread inside the dialog's modal loop and
//     only reads the design, under the concurrent-design data lock with its
//     time-out; the boxes at its end are shown after the lock is given back.
// (2) The summary's texts are written here in UTF-8 and turned into CP932
//     before they are filled; names and paths go in as the CP932 bytes they
//     are.
#include "editor/plot/hp_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/base/heap/heap.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/nets/netin_file.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_pass.h"
#include "editor/plot/out_design_read.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "platform/paths.h"

namespace {

constexpr const char* kSeparator = ">---------------------------------------------------------------------------";

// Valid only once HpOutRun has set outEol, which it does before the first summary text is built.
const char* Eol(HpRunState& run) { return run.outEol; }

std::string Now() {
  char stamp[64] = {};
  TimeStampString(stamp, sizeof stamp);
  return stamp;
}

// One message box, shown at the end of a good run when its bit was set in gbWarn during any of the
// files.
struct WarnBox {
  uint16_t bit;
  int text;
  bool check;  // "警告 ****** 要確認!! ******" with the warning icon
};
// The boxes appear in the order of this table, not of the bits: 0x10 comes before 0x1.
constexpr WarnBox kWarnBoxes[] = {
    {0x10, EDS_HP_WARN_NO_DCODE, false},       {0x1, EDS_HP_WARN_NO_PEN, false},
    {0x2, EDS_GB_WARN_NO_FONT, true},          {0x4, EDS_GB_WARN_VIA_OVERLAP, false},
    {0x8, EDS_GB_WARN_DUMMY_VIA, false},       {0x200, EDS_HP_WARN_NOT_VIA_LAYER, true},
    {0x400, EDS_HP_WARN_NO_DEF_VIA_LAYER, true},
};
// Indexed by error code minus 1, so the order must match the codes HpOutRun assigns: 1 VIA, 2
// plane, 3 line, 4 arc, 5 text, 6 file end, 7 preparation.
constexpr int kErrorTexts[] = {EDS_GB_ERR_VIA, EDS_GB_ERR_PLANE, EDS_GB_ERR_LINE,   EDS_GB_ERR_ARC,
                               EDS_GB_ERR_TEXT, EDS_GB_ERR_END,  EDS_GB_ERR_PREPARE};

// The string behind id must hold exactly one %s, for the path; a result longer than the buffer is
// cut off.
std::string WithPath(HpRunState& run, int id) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, EDT_LoadString(id), plat::DisplayPath(run.outSummaryPath).c_str());
  return buf;
}

void Abort(plat::Hwnd owner, const std::string& text) {
  VIEW_MessageBox(owner, text, EDT_LoadString(EDS_GB_CAP_ABORT), plat::MB_OK | plat::MB_ICONERROR);
}

// count is the last valid row, not the number of rows, hence the <=. A missing table or a level
// outside it gives an empty name.
const char* LevelName(const GbLevelTbl* t, int level) {
  return t && level >= 0 && level <= t->count ? t->rows[level].name : "";
}

const char* OnOff(int v) { return v ? "ＯＮ" : "ＯＦＦ"; }

// The shape column of the VIA table and of the other tables.
const char* ViaShape(int shape) {
  // Each cell brings its own leading bar and is padded to the column of the table head, so a
  // changed text must keep its width in CP932 bytes.
  static const char* const k[] = {"|   円  ", "|   角  ", "| 円中抜", "| 角中抜", "|  ﾌﾗｯｼｭ",
                                  "| ｻｰﾏﾙ90", "| ｻｰﾏﾙ45", "|  異形 ", ""};
  return shape >= 0 && shape <= 8 ? k[shape] : "";
}
const char* LineShape(int shape) {
  static const char* const k[] = {"|   円   ", "|   角   ", "| 円中抜 ", "| 角中抜 ", "|  ﾌﾗｯｼｭ ",
                                  "| ｻｰﾏﾙ90 ", "| ｻｰﾏﾙ45 ", "|  異形  ", "|        "};
  return shape >= 0 && shape <= 8 ? k[shape] : "";
}

std::string Mm(int32_t v) { return OutFormat("|%7.3lf", v / kUnitsPerMm); }
// A zero dimension means none is set; the text takes the same eight CP932 columns as the number
// from Mm.
std::string MmOrNone(int32_t v) { return v == 0 ? OutFormat("| 設定無") : Mm(v); }

// The low two bits of flags are the use and the next three the kind: flags 9 gives use 1 (flash)
// and kind 2 (thermal). Kinds above 3 have no text.
std::string ViaRow(HpRunState& run, const PlotSizeRow& s, const HpCountEntry& e) {
  static const char* const kUse[] = {"|  ﾗｲﾝ ", "| ﾌﾗｯｼｭ", "|  共用", ""};
  static const char* const kKind[] = {"| 空白", "| ﾗﾝﾄﾞ", "| ｻｰﾏﾙ", "| ｸﾘｱ "};
  const uint32_t kind = (s.flags >> 2) & 7;
  std::string row = OutFormat("| %3d", e.sizeNo) + Mm(s.outX) + MmOrNone(s.outY) + MmOrNone(s.inX) + MmOrNone(s.inY);
  row += OutFormat(ViaShape(s.shape)) + OutFormat(kUse[s.flags & 3]) + OutFormat(kind < 4 ? kKind[kind] : "");
  row += OutFormat("|%3d", e.pen) + (s.mark <= 0 ? OutFormat("| 無") : OutFormat("| %2d", s.mark));
  return row + OutFormat("|%6ld|%s", static_cast<long>(e.count), Eol(run));
}

// Serves lines, texts and fills; width is false for fills, whose table head has no width column.
std::string LineRow(HpRunState& run, const PlotSizeRow& s, const HpCountEntry& e, bool width) {
  static const char* const kUse[] = {"|  ﾗｲﾝ  ", "| ﾌﾗｯｼｭ ", "|  共用 ", "|       "};
  std::string row = OutFormat("|  %3d ", e.sizeNo) + OutFormat("|%7.3lf ", s.outX / kUnitsPerMm);
  row += OutFormat(LineShape(s.shape)) + OutFormat(kUse[s.flags & 3]) + OutFormat("| %3d ", e.pen);
  if (width) row += OutFormat(s.widthFlag == 0 ? "| 幅無 " : s.widthFlag == 1 ? "| 幅有 " : "|      ");
  return row + OutFormat("|%6ld |%s", static_cast<long>(e.count), Eol(run));
}

}  // namespace

// Creates the summary anew, dropping one left from an earlier run, and closes it again; the later
// parts are added through OutSummaryAppend.
int HpSummaryBegin(HpRunState& run, const PlotParam* p) {
  const OutHandle h = OutCreateFile(nullptr, run.outSummaryPath, OutAccess::kWrite, OutDisposition::kCreateAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_OUT_HP_SUM_OPEN_CAP));
    return 0;
  }
  const std::string text = OutFormat("****** ＨＰ作成 実行結果 *****%s%s", Eol(run), Eol(run)) +
                           OutFormat("処理ファイル名 [ %s ]%s", p->boardName, Eol(run)) +
                           OutFormat("%s%s%s", Eol(run), kSeparator, Eol(run));
  if (!OutWriteSummary(nullptr, h, text.c_str(), 1)) return 0;
  if (!OutCloseSummary(nullptr, h, 1)) {
    run.gbError |= kGbErrClose;
    return 0;
  }
  return 1;
}

// Prepares the run for the file at gbFileIndex: copies its settings and pens to where the steps
// read them, resets the drawing state, and creates the plot file. The file is closed again before
// the steps start, and HpFileEnd opens it anew.
int HpFileBegin(HpRunState& run, PlotParam* p, PlotCountTbl* countTbl) {
  OutRunState& o = run;
  HpRunState& r = run;
  p->cur = p->sets->sets[o.gbFileIndex];
  // The size table is shared by all files, so its pen columns are overwritten for each one.
  // Without a pen table they are set to zero, or the pens of the file before would still apply.
  if (p->sizeTbl) {
    const PlotPenTbl* pens = p->penTbls[o.gbFileIndex];
    // count is the last valid row, so the loop includes it; the pen table must have as many rows
    // as the size table.
    for (int32_t i = 0; i <= p->sizeTbl->count; ++i) {
      PlotSizeRow& s = p->sizeTbl->rows[i];
      const PlotPenRow none{};
      const PlotPenRow& pen = pens ? pens->rows[i] : none;
      s.linePen = pen.linePen, s.flashPen = pen.flashPen, s.mark = pen.mark, s.widthFlag = pen.widthFlag;
    }
  }
  // Warnings are kept per file; HpOutRun has already merged those of the file before into its
  // total.
  o.gbWarn = 0;
  o.gbError = 0;
  // The setting counts in 1/100000, so 150000 gives a factor of 1.5; zero or a negative value
  // falls back to 1.0.
  r.hpScale = p->cur.scale > 0 ? p->cur.scale / 100000.0 : 1.0;
  r.hpMirror = p->cur.mirror;
  r.hpRotation = p->cur.rotation;
  r.hpOffsetX = p->cur.offsetX;
  r.hpOffsetY = p->cur.offsetY;
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  // Without a grid block the origin is the design's 0,0.
  const FmtXY origin = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  r.hpOriginX = origin.x;
  r.hpOriginY = origin.y;
  // One HpRunState serves the whole run, so the polyline, pen, record fill and command text left
  // by the file before must be cleared here.
  r.hpPolyLast = -1;
  r.hpPen = 0;
  r.hpRecordFill = 0;
  r.hpCmd.clear();
  std::snprintf(o.gbFilePath, sizeof o.gbFilePath, "%s", p->files[o.gbFileIndex].path);
  const OutHandle h = OutCreateFile(nullptr, o.gbFilePath, OutAccess::kWrite, OutDisposition::kCreateAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_HP_NEW_FILE_CAP));
    return 0;
  }
  if (!HpWrite(run, h, nullptr, p->cur, "CT0;")) return 0;
  if (!OutCloseFile(run, nullptr, h, 1)) return 0;
  // The counts are per file as well; HpFileEnd has already put the earlier ones into the summary.
  countTbl->entries.clear();
  return 1;
}

// Must follow HpFileBegin, which sets the cur, hpScale and gbFilePath printed here. The text is
// collected whole and appended in one write.
int HpSummaryFileHead(HpRunState& run, const PlotParam* p) {
  const OutRunState& o = run;
  const PlotSet& s = p->cur;
  const PlotFile& f = p->files[o.gbFileIndex];
  const HpRunState& r = run;
  std::string t = OutFormat("%s出力ファイル名 [ %s ]%s", Eol(run), o.gbFilePath, Eol(run));
  t += OutFormat("  出力レベル%s", Eol(run));
  // The level list ends at the first zero, or at kPlotFileLevels when it is full.
  for (int i = 0; i < kPlotFileLevels && f.levels[i] != 0; ++i)
    t += OutFormat("        %2d %s%s", f.levels[i], LevelName(p->levelTbl, f.levels[i]), Eol(run));
  t += f.viaLevel
           ? OutFormat("  ＶＩＡ出力レベル＝ %d (%s)%s", f.viaLevel, LevelName(p->levelTbl, f.viaLevel), Eol(run))
           : OutFormat("  ＶＩＡ出力ＯＦＦ%s", Eol(run));
  t += OutFormat("%s開始時刻  ", Eol(run)) + Now() + Eol(run) + Eol(run);
  // OutFormat turns only its format into CP932, not its arguments. A Japanese word passed as an
  // argument therefore goes through an OutFormat of its own first, here and in the lines below.
  t += OutFormat("ファイルフォーマット : %s%s", OutFormat(s.format ? "ＨＰＧＬ２" : "ＨＰＧＬ").c_str(), Eol(run));
  if (s.format == 1)
    t += OutFormat("塗込ハッチング       : %s%s", OutFormat(s.hatch ? "ベタ" : "縞々").c_str(), Eol(run));
  const char* mirror = s.mirror == 0 ? "ＯＦＦ" : s.mirror == 1 ? "Ｘ軸ミラー" : "Ｙ軸ミラー";
  t += OutFormat("ミラー               : %s%s", OutFormat(mirror).c_str(), Eol(run));
  const char* turn = s.rotation == 0 ? "０゜" : s.rotation == 1 ? "９０゜" : s.rotation == 2 ? "１８０゜" : "２７０゜";
  t += OutFormat("ローテーション       : %s%s", OutFormat(turn).c_str(), Eol(run));
  t += OutFormat("スケール             : %.3lf倍%s", r.hpScale, Eol(run));
  t += OutFormat("レコード長　　　　　 : %s%s", OutFormat(s.recordMode ? "可変" : "固定").c_str(), Eol(run));
  t += OutFormat("単線出力  　　　　　 : %s%s", OutFormat(OnOff(s.singleLine)).c_str(), Eol(run));
  t += OutFormat("ＶＩＡ重複チェック   : %s%s", OutFormat(OnOff(s.viaOverlapCheck)).c_str(), Eol(run));
  t += OutFormat("塗込アウトライン     : %s%s", OutFormat(OnOff(s.fillOutline)).c_str(), Eol(run));
  t += OutFormat("オフセット           : X=%.3lf , Y=%.3lf  (ﾐﾘ)%s", s.offsetX / kUnitsPerMm, s.offsetY / kUnitsPerMm,
                 Eol(run));
  t += OutFormat("ＣＲ／ＬＦ           : %s%s", OutFormat(OnOff(s.lineEnd)).c_str(), Eol(run));
  t += OutFormat("ネット名             : %s%s", OutFormat(OnOff(s.netPen)).c_str(), Eol(run));
  if (s.netPen == 1) {
    t += OutFormat("ネット名［ペン番号］%s", Eol(run));
    if (const PlotNetTbl* nets = p->netPens[o.gbFileIndex]) {
      int32_t seen = 0;
      // count is the number of nets with a pen, not the length of the array, and entries start at
      // 1. With count 2 and pens at entries 1 and 4, the loop skips 2 and 3 and stops after 4.
      // Nothing else bounds it, so count must agree with the entries.
      for (int32_t i = 1; seen < nets->count; ++i) {
        const PlotNetEntry& e = nets->entries[i];
        if (e.pen <= 0) continue;
        ++seen;
        // The extra zeroed byte ends a name that fills all 32 bytes.
        char name[33] = {};
        std::memcpy(name, e.name, 32);
        // A net without a name is listed by its number.
        t += name[0] ? OutFormat("%s [%d]%s", name, e.pen, Eol(run)) : OutFormat("%d [%d]%s", e.net, e.pen, Eol(run));
      }
    }
  }
  t += Eol(run);
  return OutSummaryAppend(run, t, 1);
}

// Sorts the entries in place by base size, then goes through them once per table. The sort is
// stable, so entries of one size, such as those with different pens, stay in the order they were
// counted.
int HpSummaryCounts(HpRunState& run, const PlotSizeTbl* sizeTbl, PlotCountTbl* countTbl) {
  std::vector<HpCountEntry>& e = countTbl->entries;
  std::stable_sort(e.begin(), e.end(), [](const HpCountEntry& a, const HpCountEntry& b) { return a.sizeNo < b.sizeNo; });
  struct Table {
    int16_t kind;
    const char* title;
    const char* head;
  };
  static constexpr const char* kLineHead = "|基準No|  外径X |  形状  |  使途 | ﾍﾟﾝ | 幅付 |  個数 | %s";
  static constexpr Table kTables[] = {
      {1, "[ＶＩＡデータ出力個数]%s", "|基準| 外径X | 外径Y | 内径X | 内径Y |  形状 | 使途 | 種別|ﾍﾟﾝ|ﾏｰｸ| 個数 |%s"},
      {2, "[ラインデータ出力個数]%s", kLineHead},
      {3, "[文字データ出力個数]%s", kLineHead},
      {4, "[塗り込みデータ出力個数]%s", "|基準No|  外径X |  形状  |  使途 | ﾍﾟﾝ |  個数 | %s"},
  };
  std::string t;
  for (const Table& table : kTables) {
    std::string rows;
    for (const HpCountEntry& c : e) {
      if (c.kind != table.kind) continue;
      const PlotSizeRow none{};
      // A size number outside the table is still listed with its count, with the values of an
      // all-zero row.
      const PlotSizeRow& s = sizeTbl && c.sizeNo >= 0 && c.sizeNo <= sizeTbl->count ? sizeTbl->rows[c.sizeNo] : none;
      rows += table.kind == 1 ? ViaRow(run, s, c) : LineRow(run, s, c, table.kind != 4);
    }
    // A table without rows is left out together with its title and head.
    if (rows.empty()) continue;
    t += Eol(run) + OutFormat(table.title, Eol(run)) + OutFormat(table.head, Eol(run)) + rows;
  }
  t += OutFormat("%s終了時刻  %s%s", Eol(run), Now().c_str(), Eol(run)) + kSeparator + Eol(run);
  return OutSummaryAppend(run, t, 1);
}

// The last step of a file: writes the closing commands, fills up the last record, and adds the
// counts and end time to the summary.
int HpFileEnd(HpRunState& run, PlotParam* p, PlotCountTbl* countTbl) {
  OutRunState& o = run;
  HpRunState& r = run;
  const OutHandle h = OutCreateFile(nullptr, o.gbFilePath, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_HP_FILE_OPEN_CAP));
    return 0;
  }
  // PA0,0 moves to the plotter's origin and SP0 puts the pen away.
  r.hpCmd = "PA0,0;SP0;";
  if (!HpWrite(run, h, nullptr, p->cur, r.hpCmd)) return 0;
  // With fixed records the last one is filled up with blanks: after 30 bytes, kHpRecord - 30
  // follow. This must come after the closing commands, as they count towards the record too.
  if (p->cur.recordMode == 0 && r.hpRecordFill > 0 &&
      !HpWrite(run, h, nullptr, p->cur, std::string(kHpRecord - r.hpRecordFill, ' ')))
    return 0;
  if (!OutCloseFile(run, nullptr, h, 1)) {
    o.gbError |= kGbErrClose;
    return 0;
  }
  return HpSummaryCounts(run, p->sizeTbl, countTbl);
}

// Begins the summary, then under the data lock takes each file through HpFileBegin,
// HpSummaryFileHead and the six steps. The first failure ends the run: later files are not
// started, and what was already written stays on disk.
int HpOutRun(plat::Hwnd owner, PlotParam* p) {
  HpRunState run;  // the run's state, handed to every step
  OutRunState& o = run;
  PlotCountTbl counts;
  o.outEol = "\r\n";
  std::snprintf(o.outSummaryPath, sizeof o.outSummaryPath, "%s", p->summaryPath);
  if (!p->sets || p->sets->count < 1 || !HpSummaryBegin(run, p)) {
    Abort(owner, EDT_LoadString(EDS_HP_RUN_INIT_FAILED));
    return 0;
  }
  // Held in an optional so that it can be given back before the end of the function.
  std::optional<OutDataLock> lock;
  lock.emplace();
  // Read once under the lock, so that every file is drawn with the same plane method; HpPlaneDraw
  // tests it.
  o.gbFigPlaneOffset = OutFigPlaneOffset();
  o.gbWarn = 0;
  o.gbError = 0;
  o.gbFileIndex = 0;
  uint16_t total = 0;
  using Step = int (*)(HpRunState&, PlotParam*, PlotCountTbl*);
  // kCodes runs parallel to this list: a failed HpOutPlanes sets 2, a failed HpViaOut 1. HpFileEnd
  // must stay last, as it closes off the file's commands and prints the counts of the other steps.
  static constexpr Step kSteps[] = {HpOutPlanes, HpViaOut, HpOutLines, HpOutArcs, HpOutTexts, HpFileEnd};
  static constexpr uint16_t kCodes[] = {2, 1, 3, 4, 5, 6};
  const int count = std::min<int>(p->sets->count, kPlotMaxFiles);
  while (o.gbFileIndex < count) {
    if (!HpFileBegin(run, p, &counts) || !HpSummaryFileHead(run, p)) {
      o.gbError = 7;
      break;
    }
    for (int step = 0; step < 6 && o.gbError == 0; ++step)
      if (!kSteps[step](run, p, &counts)) o.gbError = kCodes[step];
    // Merged before the error test and before the next HpFileBegin clears gbWarn.
    total |= o.gbWarn;
    if (o.gbError != 0) break;
    ++o.gbFileIndex;
  }
  lock.reset();  // the boxes wait for the user: not under the lock
  if (o.gbError == 0) {
    for (const WarnBox& w : kWarnBoxes)
      if (total & w.bit)
        VIEW_MessageBox(owner, EDT_LoadString(w.text), EDT_LoadString(w.check ? EDS_GB_CAP_CHECK : EDS_GB_CAP_WARN),
                        w.check ? plat::MB_OK | plat::MB_ICONWARNING : plat::MB_OK);
    // Any bit asks for a check of the summary, even one that has no box in kWarnBoxes.
    if (total)
      VIEW_MessageBox(owner, WithPath(run, EDS_HP_RUN_DONE_CHECK), EDT_LoadString(EDS_GB_CAP_CHECK), plat::MB_OK);
    else
      VIEW_MessageBox(owner, WithPath(run, EDS_HP_RUN_DONE), EDT_LoadString(EDS_GB_CAP_CONFIRM), plat::MB_OK);
    return 1;
  }
  // A failed close alone (bit 0x10) is reported with the text of its step.
  const int code = o.gbError & 0xF;
  // Code 4, for instance, takes kErrorTexts[3], the arc text; a code outside 1 to 7 takes the
  // file-end text.
  Abort(owner, EDT_LoadString(code >= 1 && code <= 7 ? kErrorTexts[code - 1] : EDS_GB_ERR_END));
  Abort(owner, WithPath(run, EDS_HP_RUN_FAILED));
  return 0;
}
