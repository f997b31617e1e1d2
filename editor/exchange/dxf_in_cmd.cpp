#include "editor/exchange/dxf_in_cmd.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/view/view_port.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/design_run_kind.h"
#include "editor/exchange/dxf_in_reader.h"
#include "editor/exchange/dxf_in_state.h"
#include "editor/exchange/exchange_design_paths.h"
#include "editor/plot/out_design_read.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "platform/text_file.h"

namespace {

void Beep() { SHELL_Port().MessageBeep(0xFFFFFFFFu); }

void Box(plat::Hwnd owner, int text, int caption, unsigned style) {
  VIEW_MessageBox(owner, EDT_LoadString(text), EDT_LoadString(caption), style);
}

// One entry read into the design; its log lines and summary into 'log'.
// Remembers in 'had' (skipped, out of area, over limit) what the file had.
void ReadEntry(plat::Hwnd owner, DDMContext* dc, const DxfFileEntry& e, plat::TextWriter& log, int had[3]) {
  log.Write(std::string("DXF ") + e.fileName + "\r\n");
  DxfInFile file;
  if (plat::ReadTextFile(plat::NativePath(e.fileName), &file.data) != 0) {
    Beep();
    Box(owner, EDS_DXFIN_FILE_OPEN, EDS_DXFIN_CAP, plat::MB_OK);
    log.Write(plat::ToSjis("   ★DXFファイルオープンに失敗しました \r\n\n"));
    return;
  }
  const int cursor = MAIN_SetCursorKind(2);
  std::string lines;
  DxfReadEntities(owner, file, e.levels[0], e.lineNo, dc, &lines);
  log.Write(lines);
  DxfInState& run = DxfInRun();
  int* flags[3] = {&run.skipped, &run.outOfArea, &run.overLimit};
  static const char* const kSummary[3] = {"   ★取り込めない図形等がありました \r\n",
                                          "   ★作業エリア範囲外のデータがありました \r\n",
                                          "   ★制限値を超えるデータがありました \r\n"};
  for (int i = 0; i < 3; ++i) {
    if (!*flags[i]) continue;
    log.Write(plat::ToSjis(kSummary[i]));
    *flags[i] = 0;
    had[i] = 1;
  }
  char level[32];
  std::snprintf(level, sizeof level, "level %d\r\n\n", e.levels[0]);
  log.Write(level);
  MAIN_SetCursorKind(cursor);
}

}  // namespace

DxfInParam& DxfInKeptParam() {
  static DxfInParam param{};
  return param;
}

bool& DxfInParamFilled() {
  static bool filled = false;
  return filled;
}

int DxfInMain(plat::Hwnd owner, DDMContext* dc) {
  const std::string folder = Exchange_DesignFolder(dc);
  const std::string name = Exchange_DesignName(dc);
  DxfInParam& kept = DxfInKeptParam();
  if (!DxfInParamFilled()) {
    for (int i = 0; i < kDxfInFiles; ++i) {
      DxfFileEntry& e = kept.files[i];
      e.lineNo = 1;
      for (int16_t& l : e.levels) l = 0;
      std::snprintf(e.fileName, sizeof e.fileName, "%s%s-%c.dxf", folder.c_str(), name.c_str(), 'A' + i);
    }
  }
  kept.files[0].context = dc;
  DxfInParamFilled() = true;
  // The dialog works on a copy that comes back whatever it answers, so a
  // cancelled dialog keeps its edits for the next run.
  DxfInParam work = kept;
  const int confirmed = DLG_DXFIN(&work);
  kept = work;
  if (!confirmed) return 0;

  DxfInState& run = DxfInRun();
  run.copyPath = name + ".one";
  run.skipped = 0;
  plat::TextWriter log;
  if (log.Open(plat::NativePath(folder + "DxfIn.log")) != 0) {
    Beep();
    Box(owner, EDS_DXFIN_LOG_OPEN, EDS_DXFIN_CAP, plat::MB_OK);
    return 0;
  }
  log.Write("TPW " + folder + name + "\n\n");
  run.outOfArea = run.overLimit = run.lineTableUpdated = run.refusalShown = 0;
  int had[3] = {0, 0, 0};
  {
    // Other designers' updates wait while the files are read in.
    const OutDataLock lock;
    for (const DxfFileEntry& e : kept.files) {
      if (e.fileName[0] == '\0' || e.levels[0] == 0) continue;
      // The name is cut at its field whatever the dialog left in it.
      DxfFileEntry entry = e;
      entry.fileName[sizeof entry.fileName - 1] = '\0';
      ReadEntry(owner, dc, entry, log, had);
    }
  }
  log.Close();
  Beep();
  if (run.lineTableUpdated) Box(owner, EDS_DXFIN_LINE_TABLE, EDS_DXFIN_CAP_DXF, plat::MB_ICONINFORMATION);
  if (had[0])
    Box(owner, EDS_DXFIN_DONE_SKIPPED, EDS_DXFIN_CAP_DONE, plat::MB_OK);
  else
    Box(owner, EDS_DXFIN_DONE, EDS_DXFIN_CAP_DXF, plat::MB_OK);
  run.skipped = 0;
  if (had[1]) Box(owner, EDS_DXFIN_OUT_OF_AREA, EDS_DXFIN_CAP_DXF, plat::MB_ICONWARNING);
  if (had[2]) Box(owner, EDS_DXFIN_OVER_LIMIT, EDS_DXFIN_CAP_DXF, plat::MB_ICONWARNING);
  // The records read in were reported registered as they were stored: the
  // members are asked to redraw, as after any edit that adds records.
  DesignRun_End(dc, VPT_DefaultWindow(), true);
  return 1;
}
