// The Gerber writer run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The run executes on the UI thread inside the dialog's modal loop and
//     only reads the design (through the work tables taken when the command
//     started, and one design context for the figure-plane offset).
// (2) gbError holds a step code (1-8) when a step failed; error bits ORed in
//     without a failing step, or a failed close alone, are reported with the
//     text of the file error (code 8).
// (3) Files finished before a failure stay; the failing file stays as far as
//     it was written.
#include "editor/plot/gb_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "core/base/heap/heap.h"
#include "core/tables/system_table.h"
#include "editor/plot/gb_passes.h"
#include "editor/plot/gb_rs274x.h"
#include "editor/plot/gb_summary.h"
#include "editor/plot/out_design_read.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "platform/paths.h"

namespace {

struct WarnBox {
  uint16_t bit;
  int text;
  bool plain;  // "警告" with an OK button only
  const char* own = nullptr;  // a text of the writer's own in place of text
};

constexpr WarnBox kWarnBoxes[] = {
    {1, EDS_GB_WARN_NO_DCODE, false},         {2, EDS_GB_WARN_NO_FONT, false},
    {4, EDS_GB_WARN_VIA_OVERLAP, true},       {8, EDS_GB_WARN_DUMMY_VIA, true},
    {0x1000, EDS_GB_WARN_THERMAL_CLASS, false}, {0x10, EDS_GB_WARN_NO_SLIT, false},
    {0x20, EDS_GB_WARN_BAD_THERMAL, false},   {0x40, EDS_GB_WARN_SQUARE_THERMAL, false},
    {0x80, EDS_GB_WARN_SQUARE_RING, false},   {0x100, EDS_GB_WARN_BAD_RING, false},
    {0x200, EDS_GB_WARN_NOT_VIA_LAYER, false}, {0x400, EDS_GB_WARN_ZERO_SIZE, false},
    {0x800, EDS_GB_WARN_TINY_ARC, false},
    {kGbWarnPlaneSkipped, 0, false, "塗り込みラインで描けない塗り込みがあります。\n該当する塗り込みは出力しません。"},
};

constexpr int kErrorTexts[] = {EDS_GB_ERR_VIA, EDS_GB_ERR_PLANE,   EDS_GB_ERR_LINE,    EDS_GB_ERR_ARC,
                               EDS_GB_ERR_TEXT, EDS_GB_ERR_END,    EDS_GB_ERR_PREPARE, EDS_GB_ERR_OPEN_CLOSE};

std::string WithPath(const OutRunState& run, int id) {
  const std::string path = plat::DisplayPath(run.outSummaryPath);
  char buf[1024];
  std::snprintf(buf, sizeof buf, EDT_LoadString(id), path.c_str());
  return buf;
}

void Abort(plat::Hwnd owner, const std::string& text) {
  VIEW_MessageBox(owner, text, EDT_LoadString(EDS_GB_CAP_ABORT), plat::MB_OK | plat::MB_ICONERROR);
}

void ReplaceFirst(std::string* s, const char* from, const char* to) {
  const size_t at = s->find(from);
  if (at != std::string::npos) s->replace(at, std::strlen(from), to);
}

void ReplaceAll(std::string* s, const char* from, const char* to) {
  for (size_t at = 0; (at = s->find(from, at)) != std::string::npos; at += std::strlen(to))
    s->replace(at, std::strlen(from), to);
}

}  // namespace

std::string GbControlCodeModes(const GbOutSet* s) {
  std::string code(s->controlCode, strnlen(s->controlCode, sizeof s->controlCode));
  if (s->coordMode == 1) ReplaceFirst(&code, "G90", "G91");
  else ReplaceFirst(&code, "G91", "G90");
  if (s->unit == 1) ReplaceFirst(&code, "G71", "G70");
  else ReplaceFirst(&code, "G70", "G71");
  return code;
}

std::string GbAdjustControlCode(const GbOutSet* s) {
  std::string code = GbControlCodeModes(s);
  ReplaceAll(&code, "CR", "\r");
  ReplaceAll(&code, "LF", "\n");
  return code;
}

int GbFileCreate(OutRunState& r, const GbOutSet* s, const char* eob) {
  const OutHandle h = OutCreateFile(nullptr, r.gbFilePath, OutAccess::kWrite, OutDisposition::kCreateAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_GB_NEW_FILE_CAP));
    return 0;
  }
  // The control code is the file's first block: no empty block before it.
  if (s->controlCode[0] && s->fileFormat == 0 && !GbWriteText(r, h, nullptr, s, GbAdjustControlCode(s) + eob))
    return 0;  // the failed write closed the file
  return OutCloseFile(r, nullptr, h, 0);
}

int GbFileBegin(OutRunState& r, GbOutParam* p, GbDcodeUse* use, GbCodeTbl* codes) {
  r.gbWarn = 0;
  r.gbError = 0;
  r.gbWritten = 0;
  r.gbCurDcode = 0;
  r.gbLastX = r.gbLastY = 0;
  r.gbRecordFill = 0;
  p->cur = p->sets->sets[r.gbFileIndex];
  p->cur.englishSummary = p->sets->sets[0].englishSummary;
  std::memset(codes, 0, sizeof *codes);
  GbBuildEob(&p->cur, codes->eob);
  GbTemplatesParse(&p->cur, codes);
  std::snprintf(r.gbFilePath, sizeof r.gbFilePath, "%s", p->files[r.gbFileIndex].path);
  if (!GbFileCreate(r, &p->cur, codes->eob)) return 0;
  use->Clear();
  return 1;
}

int GbFileEnd(OutRunState& r, GbOutParam* p, GbCodeTbl* codes, GbDcodeUse* use) {
  const GbOutSet* s = &p->cur;
  const OutHandle h = OutCreateFile(nullptr, r.gbFilePath, OutAccess::kWrite, OutDisposition::kOpenAlways);
  if (h == kOutNoFile) {
    ErrMsgFormat(nullptr, errno, EDT_LoadString(EDS_GB_FILE_OPEN_CAP));
    return 0;
  }
  r.gbWritten = 0;
  int32_t x = 0, y = 0;
  if (s->coordMode == 1) {
    x = -r.gbLastX;
    y = -r.gbLastY;
    r.gbLastX = r.gbLastY = 0;
  }
  std::string xText, yText;
  if (!GbFormatNumber(r, s, x, &xText) || !GbFormatNumber(r, s, y, &yText)) {
    OutCloseFile(r, nullptr, h, 0);
    return 0;
  }
  if (!GbWriteText(r, h, nullptr, s, GbBuildCodeText(codes->move, codes->eob, xText, yText)) ||
      !GbWriteText(r, h, nullptr, s, std::string(s->stopCode) + codes->eob))
    return 0;
  if (s->recordLen != 0 && r.gbRecordFill != 0 && !GbEndRecord(r, h, nullptr, s)) return 0;
  if (!OutCloseFile(r, nullptr, h, 0)) {
    r.gbError |= kGbErrClose;
    return 0;
  }
  if (s->fileFormat == 1 && !GbRs274xJoin(r, p, use)) return 0;
  if (!GbSumApertures(r, p->apertureTbl, use, s->fileFormat)) return 0;
  if (s->englishSummary && !GbSumAperturesEn(r, p->apertureTbl, use, s->fileFormat)) return 0;
  return 1;
}

int GbOutRun(plat::Hwnd owner, GbOutParam* p) {
  OutRunState r;  // the run's words, handed to every step
  GbDcodeUse use;
  try {
    use.rows.reserve(19999);
  } catch (const std::bad_alloc&) {
    Abort(owner, EDT_LoadString(EDS_GB_RUN_NO_MEMORY));
    return 0;
  }
  r.outEol = "\r\n";
  if (!p->sets || p->sets->count < 1) {
    Abort(owner, EDT_LoadString(EDS_GB_RUN_INIT_FAILED));
    return 0;
  }
  p->cur = p->sets->sets[0];
  if (!GbSummaryBegin(r, p) || (p->cur.englishSummary && !GbSummaryBeginEn(r, p))) {
    Abort(owner, EDT_LoadString(EDS_GB_RUN_INIT_FAILED));
    return 0;
  }
  if (!GbDcodeCheck(r, owner, p)) {
    Abort(owner, EDT_LoadString(EDS_GB_RUN_DCODE_FAILED));
    return 0;
  }
  std::optional<OutDataLock> lock;
  lock.emplace();
  r.gbFigPlaneOffset = OutFigPlaneOffset();
  r.gbWarn = 0;
  r.gbError = 0;
  r.gbFileIndex = 0;
  uint16_t total = 0;
  using Step = int (*)(OutRunState&, GbOutParam*, GbCodeTbl*, GbDcodeUse*);
  static constexpr Step kSteps[] = {GbOutVias, GbOutPlanes, GbOutLines, GbOutArcs, GbOutTexts, GbFileEnd};
  const int count = p->sets->count > kGbMaxFiles ? kGbMaxFiles : p->sets->count;
  GbCodeTbl codes{};
  while (r.gbFileIndex < count) {
    if (!GbFileBegin(r, p, &use, &codes) || !GbSummaryFileHead(r, &p->cur, &p->files[r.gbFileIndex], p->levelTbl) ||
        (p->cur.englishSummary && !GbSummaryFileHeadEn(r, &p->cur, &p->files[r.gbFileIndex], p->levelTbl))) {
      r.gbError = 7;
      break;
    }
    for (int step = 0; step < 6 && r.gbError == 0; ++step)
      if (!kSteps[step](r, p, &codes, &use)) r.gbError = static_cast<uint16_t>(step + 1);
    total |= r.gbWarn;
    if (r.gbError != 0) break;
    ++r.gbFileIndex;
  }
  GbPassesRunEnd(r);
  lock.reset();  // the boxes wait for the user: not under the lock
  if (r.gbError == 0) {
    for (const WarnBox& w : kWarnBoxes)
      if (total & w.bit)
        VIEW_MessageBox(owner, w.own ? w.own : EDT_LoadString(w.text),
                        EDT_LoadString(w.plain ? EDS_GB_CAP_WARN : EDS_GB_CAP_CHECK),
                        w.plain ? plat::MB_OK : plat::MB_OK | plat::MB_ICONWARNING);
    if (total)
      VIEW_MessageBox(owner, WithPath(r, EDS_GB_RUN_DONE_CHECK), EDT_LoadString(EDS_GB_CAP_CHECK), plat::MB_OK);
    else
      VIEW_MessageBox(owner, WithPath(r, EDS_GB_RUN_DONE), EDT_LoadString(EDS_GB_CAP_CONFIRM), plat::MB_OK);
    return 1;
  }
  Abort(owner, EDT_LoadString(r.gbError >= 1 && r.gbError <= 8 ? kErrorTexts[r.gbError - 1] : EDS_GB_ERR_OPEN_CLOSE));
  Abort(owner, WithPath(r, EDS_GB_RUN_FAILED));
  return 0;
}
