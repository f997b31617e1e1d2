// The design information record.
#include "editor/shell/pcb_info_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_counts.h"
#include "core/db/parts/part_extents.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/display_mode.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_command_port.h"

namespace {

// Moves the design's settings into a flat record and back: PcbInfo_Load copies them out,
// PcbInfo_Click changes the record alone, and PcbInfo_Save writes the record to the design. A
// dialog that is cancelled therefore has nothing to undo from its clicks. PcbInfo_ThermalShapable
// is the exception, as it may write to the design at once. Texts pass through CopyText, which cuts
// them to the field's size and turns null into an empty text. The other functions supply captions,
// lists and button tables for the controls.
void CopyText(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src ? src : ""); }

}  // namespace

void PcbInfo_Load(DDMContext* ctx, PcbInfoRecord* r) {
  *r = PcbInfoRecord{};
  // Without an environ table these fields keep the zeros set above, and PcbInfo_Save skips the
  // same fields when it gets no table. The settings read through ctx further down do not depend on
  // it.
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  if (env) {
    CopyText(r->boardName, sizeof r->boardName, ENV_GetPCBname(env));
    CopyText(r->drawingNo, sizeof r->drawingNo, ENV_GetZuban(env));
    CopyText(r->createDate, sizeof r->createDate, ENV_GetCreateDate(env));
    CopyText(r->designer, sizeof r->designer, ENV_GetDesigner(env));
    CopyText(r->comment, sizeof r->comment, ENV_GetComment(env));
    r->pinPinLines = ENV_GetPinPin_Lines(env);
    // The record holds millimetres while the design holds its own units; PcbInfo_Save multiplies
    // by the same constant.
    r->minLineLen = ENV_GetLineLenMin(env) / kUnitsPerMm;
    r->sigToFig = env->sigToFigConnect;
    r->planeEndNoCatch = env->planeEndNoCatch;
    r->netColourFlags = env->netColourBits;
  }
  if (DataPH* levels = TLV_Of(ctx)) r->layerCount = static_cast<int16_t>(TLV_Get_Layer_UseNum(levels));
  CopyText(r->templateName, sizeof r->templateName, SYS_GetEnvironName(ctx));
  // For display alone: PcbInfo_Save has no step that writes this field back.
  r->defViaUse = DDM_GetDefViaUse(ctx);
  r->planeOffset = SYS_GetFigPlaneMethod_Offset(ctx);
  r->planeDisp = WIN_GetPlaneDispMode(ctx);
  r->lineDisp = WIN_GetLineDispMode(ctx);
  r->viaDisp = WIN_GetViaDispMode(ctx);
  r->holeDisp = ENV_GetHoleDispMode(ctx);
  r->pinNameDisp = ENV_GetPinNoDispMode(ctx);
  r->assignNameHeight = ENV_GetAssignNameHeight(ctx) / kUnitsPerMm;
  r->pinNameHeight = ENV_GetPinNameHeight(ctx) / kUnitsPerMm;
  r->hdManual = ENV_IsHDCheckManual(ctx);
  r->hdSize = ENV_GetHDCheckSize(ctx);
  r->hdTime = ENV_GetHDCheckTime(ctx);
  r->thermalDisp = WIN_GetThermalDispMode1(ctx);
  // Stored inverted: a design value of 0 gives 1 here, and PcbInfo_Save inverts it again. Change
  // both sides together.
  r->thermalAlways = !WIN_GetThermalDispMode2(ctx);
  r->planeCheck = SYS_GetPlaneDrc_OnOff(ctx);
  r->planeShortCheck = SYS_GetPlaneDrc_ShortLineCheck(ctx);
  const double pop = ENV_GetPopUpTime(ctx);
  // 5 is kept, while 0 and 5.1 give 1.75. A NaN fails both comparisons and so gives 1.75 too.
  r->popUpTime = pop > 0 && pop <= 5 ? pop : 1.75;
  r->viewMode = ENV_GetViewMode(ctx);
  r->cursorJump = ENV_GetCursorJump(ctx);
  r->viaSymFixed = ENV_GetViaSymAreaFix(ctx);
  r->viaSymLevel = static_cast<int16_t>(ENV_GetViaSymAreaLevel(ctx));
  r->haichiIchiran = ENV_GetHaichiIchiran(ctx);
  r->lockCopy = ENV_GetLockCopyON(ctx);
  r->levelColourKeep = ENV_GetLevelCororKeep(ctx);
  r->netNames = ENV_GetNetNameGamenDisp(ctx);
  r->drcConfirm = ENV_GetDrcParamDisp(ctx) == 0;
}

// Some boxes store checked, while others ignore it and flip the record's own value. The flipping
// ones need exactly one call for each click, or the record and the box drift apart.
void PcbInfo_Click(PcbInfoRecord* r, int id, int checked, bool limited) {
  switch (id) {
    case PCBINFO_THERMAL_ALWAYS: r->thermalAlways = checked; break;
    case PCBINFO_PLANE_OFFSET: r->planeOffset = checked; break;
    case PCBINFO_LEVEL_COLOURS: r->levelColourKeep = checked; break;
    case PCBINFO_NET_NAMES: r->netNames = checked; break;
    // Touches bit 0x10 and leaves the other flags as loaded: 0x03 becomes 0x13 when checked and
    // 0x03 again when unchecked.
    case PCBINFO_NET_COLOUR_VIAS: r->netColourFlags = checked ? r->netColourFlags | 0x10 : r->netColourFlags & ~0x10u; break;
    case PCBINFO_DRC_CONFIRM: r->drcConfirm = checked; break;
    case PCBINFO_CURSOR_JUMP: r->cursorJump = !r->cursorJump; break;
    case PCBINFO_PLACEMENT_LIST: r->haichiIchiran = !r->haichiIchiran; break;
    case PCBINFO_LOCK_COPY: r->lockCopy = !r->lockCopy; break;
    case PCBINFO_SIG_TO_FIG: r->sigToFig = !r->sigToFig; break;
    case PCBINFO_PLANE_END: r->planeEndNoCatch = !r->planeEndNoCatch; break;
    case PCBINFO_HD_AUTO:
    case PCBINFO_HD_MANUAL:
      if (!limited) r->hdManual = id == PCBINFO_HD_MANUAL;
      // Marks that a button was clicked, not that the value differs, so PcbInfo_Save restarts the
      // timer in concurrent design even if the same choice was clicked again.
      r->hdChanged = 1;
      break;
    case PCBINFO_PLANE_SHORT:
      r->planeShortCheck = checked;
      // The short-line check implies the plane check: switching it on switches the plane check on,
      // and the case below clears it when the plane check goes off. The two together keep the
      // record from holding the short-line check alone.
      if (checked && !r->planeCheck) r->planeCheck = 1;
      break;
    case PCBINFO_PLANE_CHECK:
      r->planeCheck = checked;
      if (!checked && r->planeShortCheck) r->planeShortCheck = 0;
      break;
    case PCBINFO_AREA_DEFAULT: r->viaSymFixed = 0; break;
    case PCBINFO_AREA_VIA: r->viaSymFixed = 1; break;
    default:
      // Radio buttons are looked up in the table, so a new one needs a row there and no case here.
      // Clicking 1572 stores 3 in lineDisp; an id without a row changes nothing.
      for (const PcbInfoRadio& radio : PcbInfo_Radios())
        if (radio.id == id) r->*radio.field = radio.value;
      break;
  }
}

std::string PcbInfo_Caption(const std::string& caption, bool limited) {
  return limited ? caption + EDT_LoadString(EDS_PCBINFO_LIMITED) : caption;
}

void PcbInfo_Save(DDMContext* ctx, const PcbInfoRecord& r, plat::Hwnd main_window,
                  const std::function<void(const char*)>& step) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // Reports the name before the field is written, because the comma operator finishes at() before
  // it starts the setter. The name is reported even when a null env makes the write itself be
  // skipped.
  auto at = [&](const char* name) {
    if (step) step(name);
  };
  // Undoes the division made in PcbInfo_Load.
  auto mm = [](double v) { return dtol(v * kUnitsPerMm); };
  at("boardName"), env && ENV_SetPCBname(env, r.boardName);
  at("drawingNo"), env && ENV_SetZuban(env, r.drawingNo);
  at("createDate"), env && ENV_SetCreateDate(env, r.createDate);
  at("designer"), env && ENV_SetDesigner(env, r.designer);
  at("comment"), env && ENV_SetComment(env, r.comment);
  at("layerCount");
  if (DataPH* levels = TLV_Of(ctx)) TLV_Set_Layer_UseNum(levels, r.layerCount);
  at("pinPinLines");
  if (env) ENV_SetPinPin_Lines(env, r.pinPinLines);
  at("templateName"), SYS_SetEnvironName(ctx, r.templateName);
  at("minLineLen");
  if (env) ENV_SetLineLenMin(env, mm(r.minLineLen));
  at("planeOffset"), SYS_SetFigPlaneMethod_Offset(ctx, r.planeOffset);
  at("planeCheck"), SYS_SetPlaneDrc_OnOff(ctx, r.planeCheck);
  at("planeShortCheck"), SYS_SetPlaneDrc_ShortLineCheck(ctx, r.planeShortCheck);
  at("planeDisp"), WIN_SetPlaneDispMode(ctx, r.planeDisp);
  at("lineDisp"), WIN_SetLineDispMode(ctx, r.lineDisp);
  at("viaDisp"), WIN_SetViaDispMode(ctx, r.viaDisp);
  at("holeDisp"), ENV_SetHoleDispMode(ctx, r.holeDisp);
  at("pinNameDisp"), ENV_SetPinNoDispMode(ctx, r.pinNameDisp);
  at("assignNameHeight"), ENV_SetAssignNameHeight(ctx, mm(r.assignNameHeight));
  at("pinNameHeight"), ENV_SetPinNameHeight(ctx, mm(r.pinNameHeight));
  at("hdManual"), ENV_SetHDCheckManual(ctx, r.hdManual);
  at("hdSize"), ENV_SetHDCheckSize(ctx, r.hdSize);
  at("hdTime"), ENV_SetHDCheckTime(ctx, r.hdTime);
  // The auto-backup timer runs only in concurrent design; a changed check
  // restarts it there.
  if (r.hdChanged && ENGENV_ConcurrentMode() == 1) {
    at("backupTimer");
    // The old timer is killed before the new one starts. By this point hdManual, hdSize and hdTime
    // are already in the design, so a restart that reads them gets the new values.
    if (MainCommandPort* port = ROUTE_Port()) port->KillTimer(main_window, kBackupTimerId);
    BackupTimer_Start(main_window, ctx);
  }
  at("thermalDisp"), WIN_SetThermalDispMode1(ctx, r.thermalDisp);
  at("thermalAlways"), WIN_SetThermalDispMode2(ctx, !r.thermalAlways);
  at("popUpTime"), ENV_SetPopUpTime(ctx, r.popUpTime);
  at("viewMode"), ENV_SetViewMode(ctx, r.viewMode);
  at("cursorJump"), ENV_SetCursorJump(ctx, r.cursorJump);
  at("viaSymLevel"), ENV_SetViaSymAreaLevel(ctx, r.viaSymLevel);
  at("viaSymFixed"), ENV_SetViaSymAreaFix(ctx, r.viaSymFixed);
  // Placed after the via-symbol level and fixed flag, so a recalculation that reads them works
  // with the new settings.
  at("partExtents"), PartExtentRecalcAll(ctx);
  at("haichiIchiran"), ENV_SetHaichiIchiran(ctx, r.haichiIchiran);
  at("lockCopy"), ENV_SetLockCopyON(ctx, r.lockCopy);
  at("sigToFig");
  if (env) env->sigToFigConnect = r.sigToFig;
  at("drcConfirm"), ENV_SetDrcParamDisp(ctx, r.drcConfirm ? 0 : 1);
  at("planeEndNoCatch");
  if (env) env->planeEndNoCatch = r.planeEndNoCatch;
  at("levelColourKeep"), ENV_SetLevelCororKeep(ctx, r.levelColourKeep);
  at("netNames"), ENV_SetNetNameGamenDisp(ctx, r.netNames);
  at("netColourFlags");
  if (env) env->netColourBits = r.netColourFlags;
}

const std::vector<PcbInfoRadio>& PcbInfo_Radios() {
  using R = PcbInfoRecord;
  // Each row names its field by member pointer, so one loop can serve every group; the fields must
  // all be int32_t. Values do not follow button order: 1579 stores 3 and 1580 stores 2. The table
  // is built on first use and lives on, so the returned reference stays valid.
  static const std::vector<PcbInfoRadio> radios = {
      {1579, &R::planeDisp, 3},    {1580, &R::planeDisp, 2},                               // plane
      {1571, &R::lineDisp, 2},     {1572, &R::lineDisp, 3},    {1573, &R::lineDisp, 0},    // line
      {1574, &R::viaDisp, 1},      {1575, &R::viaDisp, 2},     {1576, &R::viaDisp, 0},     // via
      {1585, &R::holeDisp, 1},     {1586, &R::holeDisp, 0},                                // hole
      {1587, &R::pinNameDisp, 0},  {1588, &R::pinNameDisp, 1},                             // pin name
      {1582, &R::thermalDisp, 1},  {1583, &R::thermalDisp, 0},                             // thermal
      {1763, &R::viewMode, 0},     {1764, &R::viewMode, 1},    {1765, &R::viewMode, 2},    // view mode
  };
  return radios;
}

const std::vector<int>& PcbInfo_LimitedControls() {
  // The capacity check's buttons, 1695 and 1696, are not listed; PcbInfo_Click itself holds their
  // value when limited is set.
  static const std::vector<int> ids = {1099, 1039, 1100, 1101, 1102, 1790, 1103, 1104, 1105,
                                       1569, 1570, 1762, 1584, 1779, 1780, 1781, 1791};
  return ids;
}

std::vector<int32_t> PcbInfo_TableMaxima(DDMContext* ctx) {
  // The order is that of the controls from 1106 on, not that of the codes: 0x2070 at index 3
  // belongs to 1109 and 0x2060 at index 4 to 1110. Reordering would put maxima beside the wrong
  // labels.
  static const uint32_t codes[] = {0x2030, 0x2040, 0x2050, 0x2070, 0x2060, 0x20B0, 0x2080, 0x2090, 0x20A0};
  std::vector<int32_t> out;
  for (uint32_t code : codes) out.push_back(SYS_GetTblMax(ctx, code));
  return out;
}

std::string PcbInfo_WorkFileLine(DDMContext* ctx) {
  // A null context, handle or store is shown as 0 total and 0 used.
  DAMHandle* dam = ctx ? DDM_GetDamHandle(ctx) : nullptr;
  const uint32_t size = dam && dam->store ? dam->store->size : 0;
  const uint32_t used = dam && dam->store ? dam->store->used : 0;
  char buf[128];
  // The loaded text is the format, so it must take exactly two ints, total first. Division drops
  // the fraction: 1572864 bytes show as 1.
  std::snprintf(buf, sizeof buf, EDT_LoadString(EDS_PCBINFO_WORK_FILE), static_cast<int>(size / 1048576u),
                static_cast<int>(used / 1048576u));
  return buf;
}

std::vector<std::string> PcbInfo_LevelEntries(DDMContext* ctx) {
  std::vector<std::string> out;
  DataPH* levels = TLV_Of(ctx);
  if (!levels) return out;
  const int32_t n = TLV_Get_Level_UseNum(levels);
  // Levels count from 1, so entry i of the result is level i + 1. Level 3 named TOP gives 4
  // blanks, "3", 2 blanks, "TOP" and a blank; a null name leaves the number alone, and a long one
  // is cut to the buffer.
  for (int16_t k = 1; k <= n; ++k) {
    char buf[96];
    const char* name = TLV_Get_LevelName(levels, k);
    std::snprintf(buf, sizeof buf, " %4d  %-s ", k, name ? name : "");
    out.push_back(buf);
  }
  return out;
}

bool PcbInfo_ThermalShapable(DDMContext* ctx) {
  if (IsThermalShapableTSZ(ctx)) return true;
  // This changes the design but no record: one loaded earlier keeps its old thermalDisp, which
  // PcbInfo_Save would write back.
  WIN_SetThermalDispMode1(ctx, 0);
  return false;
}

int PcbInfo_HasExternalPins(DDMContext* ctx) { return DDM_SearchQVEXTPIN(ctx); }
