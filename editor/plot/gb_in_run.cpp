// The Gerber input run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The check pass measures every file before anything is created, so a
//     refused file changes nothing in the design.
// (2) The creation pass holds the concurrent-design data lock (with its
//     time-out), so updates of other designers are not applied between the
//     records of one run; the boxes at the end come after it is released.
//     Each record takes its element number from the client and is reported
//     on insertion.
#include "editor/plot/gb_in_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/base/view/view_port.h"
#include "core/editops/design_run_kind.h"
#include "editor/plot/gb_in_interp.h"
#include "editor/plot/gb_in_summary.h"
#include "editor/plot/out_design_read.h"
#include "editor/plot/out_files.h"
#include "editor/plot/out_run_state.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/view_area.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace {

constexpr int32_t kArea = 150000000;

// The text of a file's failing check pass, or of the run's final code.
int ErrorText(int code) {
  switch (code) {
    case 3: return EDS_GB_ERR_PREPARE;
    case 4: return EDS_GBIN_CREATE_FAILED;
    case kGbInTooLong: return EDS_GBIN_BLOCK_LONG;
    case kGbInReadFail: return EDS_GBIN_READ_FAILED;
    case kGbInNoArcCode: return EDS_GBIN_NO_ARC_CODE;
    case kGbInBadWord: return EDS_GBIN_BAD_WORD;
    case kGbInBadChar: return EDS_GBIN_BAD_CHAR;
    default: return EDS_GBIN_FAILED_OTHER;
  }
}

std::string WithPath(const GbInRun& run, int id) {
  const std::string path = plat::DisplayPath(run.out.outSummaryPath);
  char buf[1024];
  std::snprintf(buf, sizeof buf, EDT_LoadString(id), path.c_str());
  return buf;
}

void Box(plat::Hwnd owner, const std::string& text, int caption) {
  VIEW_MessageBox(owner, text, EDT_LoadString(caption), plat::MB_OK);
}

// The check pass: 1 when every file passed and fits.
bool CheckPass(GbInRun& run, plat::Hwnd owner, GbInParam* p, GbInDcodeUse* use, int* outside) {
  GbInEob eob{};
  for (run.out.gbFileIndex = 0; run.out.gbFileIndex < p->fileCount; ++run.out.gbFileIndex) {
    if (!GbInFileBegin(run, p, use, &eob)) {
      run.out.gbError = 5;
      return false;
    }
    const int r = GbInReadFile(run, owner, p, &eob, use, 0);
    if (r != 1) {
      // A read error has set gbError already; the file's own code wins.
      run.out.gbError = static_cast<uint16_t>(r);
      if (!GbInSummaryFileHead(run, &p->cur, p->levelTbl)) run.out.gbError = 5;
      const bool own = r == kGbInTooLong || r == kGbInReadFail || r == kGbInNoArcCode || r == kGbInBadWord ||
                       r == kGbInBadChar;
      OutSummaryAppend(
          run.out,
          OutFormat("%s%s", plat::ToSjis(EDT_LoadString(ErrorText(own ? r : run.out.gbError))).c_str(), run.out.outEol),
          0);
      if (r == kGbInBadWord || r == kGbInBadChar)
        OutSummaryAppend(run.out, OutFormat("ブロック[%s]%s", GbInLastBlock(run), run.out.outEol), 0);
      GbInSummaryEndLine(run);
      return false;
    }
    if (!GbInCheckArea(run, p)) ++*outside;
    if (run.out.gbError) return false;
  }
  return true;
}

void CreationPass(GbInRun& run, plat::Hwnd owner, GbInParam* p, GbInDcodeUse* use) {
  const OutDataLock lock;
  GbInEob eob{};
  for (run.out.gbFileIndex = 0; run.out.gbFileIndex < p->fileCount; ++run.out.gbFileIndex) {
    if (!GbInFileBegin(run, p, use, &eob) || !GbInSummaryFileHead(run, &p->cur, p->levelTbl)) {
      run.out.gbError = 5;
      return;
    }
    if (GbInReadFile(run, owner, p, &eob, use, 1) != 1 || !GbInSummaryDcodes(run, p, use)) {
      run.out.gbError = 4;
      return;
    }
  }
}

}  // namespace

int GbInCheckArea(GbInRun& run, GbInParam* p) {
  const GbInState& s = run.file;
  struct Limit {
    bool over;
    int32_t value;
    const char* text;
  };
  const bool vias = p->cur.viaOmit == 0;
  const Limit limits[] = {
      {s.lineMaxX > kArea, s.lineMaxX, "ラインのＸ座標値が最大領域を超えています。データ最大値[%.4lf]%s"},
      {s.lineMaxY > kArea, s.lineMaxY, "ラインのＹ座標値が最大領域を超えています。データ最大値[%.4lf]%s"},
      {s.lineMinX < -kArea, s.lineMinX, "ラインのＸ座標値が最小領域を超えています。データ最大値[%.4lf]%s"},
      {s.lineMinY < -kArea, s.lineMinY, "ラインのＹ座標値が最小領域を超えています。データ最大値[%.4lf]%s"},
      {vias && s.viaMaxX > kArea, s.viaMaxX, "ＶＩＡのＸ座標値が最大領域を超えています。データ最大値[%.4lf]%s"},
      {vias && s.viaMaxY > kArea, s.viaMaxY, "ＶＩＡのＹ座標値が最大領域を超えています。データ最大値[%.4lf]%s"},
      {vias && s.viaMinX < -kArea, s.viaMinX, "ＶＩＡのＸ座標値が最小領域を超えています。データ最大値[%.4lf]%s"},
      {vias && s.viaMinY < -kArea, s.viaMinY, "ＶＩＡのＹ座標値が最小領域を超えています。データ最大値[%.4lf]%s"},
  };
  bool any = false;
  for (const Limit& l : limits) any = any || l.over;
  if (!any) return 1;
  if (!GbInSummaryFileHead(run, &p->cur, p->levelTbl)) {
    run.out.gbError = 5;
    return 0;
  }
  for (const Limit& l : limits)
    if (l.over) OutSummaryAppend(run.out, OutFormat(l.text, l.value / kUnitsPerMm, run.out.outEol), 0);
  GbInSummaryEndLine(run);
  return 0;
}

int GbInExec(plat::Hwnd owner, GbInParam* p) {
  auto use = std::make_unique<GbInDcodeUse>();
  GbInRun run;  // the run's words and file state, handed to every step
  run.out.outEol = "\r\n";
  if (!GbInSummaryOpen(run, p)) {
    Box(owner, EDT_LoadString(EDS_GBIN_INIT_FAILED), EDS_GB_CAP_WARN);
    return 0;
  }
  run.out.gbWarn = 0;
  run.out.gbError = 0;
  int outside = 0;
  if (!p->sets || !p->levelTbl || !p->apertureTbl || !p->viaTbl) run.out.gbError = 5;
  if (!run.out.gbError && CheckPass(run, owner, p, use.get(), &outside) && outside == 0)
    CreationPass(run, owner, p, use.get());
  if (outside > 0) {
    OutSummaryAppend(
        run.out,
        OutFormat("ガーバーデータが配置領域を超えているので全てのガーバーインを中止します。%s", run.out.outEol), 0);
    if (run.out.gbError == 0) run.out.gbError = 3;
  }
  use.reset();
  // The records read in were reported registered as they were stored: the
  // members are asked to redraw, as after any edit that adds records.
  DesignRun_End(nullptr, VPT_DefaultWindow(), true);
  if (run.out.gbError != 0) {
    Box(owner, EDT_LoadString(ErrorText(run.out.gbError)), EDS_GB_CAP_WARN);
    Box(owner, WithPath(run, EDS_GBIN_RUN_FAILED), EDS_GB_CAP_WARN);
    return 0;
  }
  if (run.out.gbWarn == 1)
    Box(owner, WithPath(run, EDS_GBIN_DONE_NO_DCODE), EDS_GB_CAP_WARN);
  else if (run.out.gbWarn == 2)
    Box(owner, WithPath(run, EDS_GBIN_DONE_SHORT), EDS_GB_CAP_WARN);
  else
    Box(owner, WithPath(run, EDS_GBIN_DONE), EDS_GB_CAP_CONFIRM);
  return 1;
}
