// The hatching section of the ".drc" report: its numbered lines, their
// texts and their marker figures (see drc_hatch_pass.h).
#include <cstring>
#include <string>

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_file.h"
#include "editor/drc/drc_hatch_pass.h"
#include "editor/drc/drc_report.h"
#include "editor/drc/drc_report_internal.h"
#include "editor/figure/fig_paint.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/shell_port.h"
#include "platform/sjis.h"

using drc_report::Format;
using drc_report::Sj;

namespace {

// Writes the hatching section of the report and places two marker figures in the design for each
// numbered line. DrcHatch_WriteReport clears old markers where that applies, opens the file,
// writes the opening line and hands the records to Section::Records, which places the markers
// through Marker and Insert before writing the line. Section carries the line and marker counts
// from there to the closing lines, which are tried however the records ended, as long as the file
// is open.
constexpr uint32_t kMarkerStatus = 0x80000;

// How the section's record lines ended.
enum class Ended { kAll, kMaxReached, kNoErrorLevel, kNoErrorLine, kWriteFailed };

QNFigRec Marker(const DRCParam* param, int32_t line, const DrcMarkShape& m) {
  QNFigRec r{};
  r.status = kMarkerStatus;
  r.tableNo = param->errorLine;
  r.phNet = line;  // leads a picked marker back to its report line
  r.lgNet = -1;
  r.pinNo = -1;
  r.u.ends = {m.x1, m.y1, m.x2, m.y2};
  // For an arc, g1 and g2 are the centre and g3 the length; a straight marker derives its values
  // from the ends, so (10, 20) to (40, 60) gives d = (30, 40).
  if (m.flags & kDrclaFlagArc) {
    r.kind = kFigKindArcCcw;
    r.p.centre = {m.g1, m.g2};
    r.length = m.g3;
  } else {
    r.kind = kFigKindLine;
    r.p.d = {m.x2 - m.x1, m.y2 - m.y1};
    r.length = Distance_Pnt_to_Pnt(m.x1, m.y1, m.x2, m.y2);
  }
  return r;
}

// Paints the stored record that the insertion returns, not the local copy. False means nothing was
// stored or painted, and the caller then leaves the marker uncounted.
bool Insert(int16_t level, QNFigRec rec) {
  DataPH* page = nullptr;
  const QNFigRec* slot = PDL_InsertNewData(level, &rec, &page);
  if (!slot) return false;
  PdlPaintLine(page, slot, level, 1);
  return true;
}

// The level that receives the markers of a record: the common level with
// the common-level option, else the error level of the record's level.
int16_t ErrorLevel(const DRCParam* param, int32_t level) {
  return (param->flags & kDrcCommonLevel) ? param->commonErrorLevel : DrcReport_EntryErrorLevel(param, level);
}

struct Section {
  DDMContext* ctx;
  const DRCParam* param;
  DrcHandle file;
  int32_t written = 0;
  int32_t markers = 0;

  bool Write(const std::string& text) const { return DrcFile_Write(nullptr, file, text.c_str()) != 0; }

  Ended Records(int32_t count, const DrcErrArray& errors) {
    // Both bounds apply: a count of 10 with 7 records held gives at most 7 lines.
    for (int32_t i = 0; i < count && i < errors.Count(); ++i) {
      const DrcErrRec& rec = errors.recs[static_cast<size_t>(i)];
      const int16_t level = ErrorLevel(param, rec.pair.level);
      // Tested before the line is counted, so a stop here leaves the totals matching the lines
      // already written.
      if (level < 1) return Ended::kNoErrorLevel;
      if (param->errorLine < 1) return Ended::kNoErrorLine;
      ++written;
      if (Insert(level, Marker(param, written, rec.markA))) ++markers;
      if (Insert(level, Marker(param, written, rec.markB))) ++markers;
      if (!Write(Format("%5d %s\n", written, DrcHatch_PairText(ctx, rec).c_str()))) return Ended::kWriteFailed;
      // Tested after both markers of a record: with errorMax 5 and every insertion succeeding, the
      // count goes 2, 4, 6 and the section stops after the third line.
      if (markers >= param->errorMax) {
        if (!Write(plat::ToSjis(EDT_LoadString(EDS_DRC_REPORT_MAX_REACHED)) + "\n")) return Ended::kWriteFailed;
        return Ended::kMaxReached;
      }
    }
    return Ended::kAll;
  }
};

}  // namespace

std::string DrcHatch_PairText(DDMContext* ctx, const DrcErrRec& rec) {
  return DrcReport_ConflictText(ctx, rec, nullptr, DrcTextPass::kHatching);
}

int DrcHatch_WriteReport(const DRCParam* param, int32_t count, const DrcErrArray& errors, int32_t* written) {
  int32_t sink = 0;
  if (!written) written = &sink;
  *written = 0;
  if (!param) return 0;
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  // The markers of the last run go first (none are cleared with the common
  // level, whose level other checks share).
  if (!(param->flags & kDrcCommonLevel)) DrcReport_ClearErrorLevels(param);
  Section s{ctx, param, nullptr};
  const char* path = param->outputs[kDrcOutErrors].path;
  DrcFile_OpenAlways(nullptr, &s.file, path);
  Ended ended = Ended::kWriteFailed;
  if (s.file && s.Write(Sj("\n@h----------------　ハッチングＤＲＣエラー（開始）　------------------------------------------\n")))
    ended = s.Records(count, errors);
  *written = s.written;
  // The && chain stops at the first failed write, and closed is true only when the total, the
  // blank line and the end mark were all written.
  const bool closed =
      s.file &&
      s.Write(Format(Sj("------------------　ハッチングＤＲＣエラー（終了）　合計 %5ld(%5ld) 件  ---------------------------\n").c_str(),
                     static_cast<long>(s.written), static_cast<long>(s.markers))) &&
      s.Write("\n") && s.Write("@he" + std::string(77, '*') + "\n");
  DrcFile_Close(nullptr, s.file);
  if (ctx) DDM_Close(ctx);
  // The other early ends show no box here; this one waits until the file and the context are
  // closed.
  if (ended == Ended::kMaxReached)
    SHELL_Port().MessageBox(nullptr, EDT_LoadString(EDS_DRC_HATCH_MAX_REACHED), EDT_LoadString(EDS_DRC_HATCH_MAX_CAPTION),
                            plat::MB_OK);
  // A 0 can also mean that no record was written; *written keeps its count even when closing
  // fails.
  return closed ? s.written : 0;
}
