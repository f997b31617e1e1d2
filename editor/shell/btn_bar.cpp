// The button bar's lists and its command handling.
#include "editor/shell/btn_bar.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/table_fields.h"
#include "editor/shell/view_area.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

// Fills the button bar's lists from the design's tables and turns choices in them into active
// table entries, environment settings and posted commands. The Fill functions rebuild a list and
// mark its active entry. A choice enters through BTNBAR_Choose, which stores the index, and goes
// on to BTNBAR_OnCommand, which hands it to the matching Choose function. g_rows, g_sel and
// g_captions keep what was last shown, so it can be read back without a bar window. g_lineHigh,
// g_viaHigh and g_viaRowOf describe the lists as last filled, so a list index holds only until the
// next refill.
const BtnBarControl kBtnBarControlTable[kBtnBarControls] = {
    {137, "<->", BTN_PUSH, 5, 1},
    {164, "ﾚﾍﾞﾙ", BTN_LIST, 16, 1},
    {166, " ", BTN_EDIT, 4, 1},
    {165, "P", BTN_PUSH, 3, 1},
    {162, "ﾚﾍﾞﾙ", BTN_PUSH, 6, 1},
    {146, "ﾗｲﾝ", BTN_PUSH, 4, 1},
    {167, "1  0.100", BTN_LIST, 13, 1},
    {176, "V", BTN_PUSH, 4, 1},
    {169, "123412.34567.890", BTN_LIST, 22, 1},
    {203, "←", BTN_PUSH, 3, 1},
    {204, "→", BTN_PUSH, 3, 1},
    {127, "全", BTN_PUSH, 4, 1},
    {130, "再", BTN_PUSH, 4, 1},
    {175, " ", BTN_ICON, 4, 1},
    {134, "－", BTN_PUSH, 3, 1},
    {117, "＋", BTN_PUSH, 3, 1},
    {137, "<->", BTN_PUSH, 5, 1},
    {132, "PAN", BTN_PUSH, 4, 1},
    {131, "ﾌﾘｰ", BTN_LIST, 8, 1},
    {118, "50%", BTN_LIST, 8, 1},
};

namespace {

struct RateRow {
  const char* caption;
  int percent;
};
// The order gives the list index that BTNBAR_OnCommand uses: index 3 sets 75 percent.
constexpr RateRow kRates[] = {{" 10%", 10}, {" 25%", 25}, {" 50%", 50}, {" 75%", 75}, {"100%", 100}};
// Entry 0, the free zoom, stands for every factor not in the list.
constexpr int kZoomFactors[] = {-1, 1, 2, 5, 10};
// Runs parallel to kZoomFactors. Entry 0 is null because BTNBAR_OnCreate loads its caption as a
// string.
constexpr const char* kZoomCaptions[] = {nullptr, " ×１", " ×２", " ×５", " ×10"};

// Must begin with "-": ChosenRow knows the separator by that, as line rows begin with a square or
// circle mark.
constexpr const char* kLineSeparator = "---------";
constexpr const char* kViaSeparator = "----------------";

BtnBarOps* g_ops = nullptr;
std::map<int, std::vector<std::string>> g_rows;
std::map<int, int> g_sel;
std::map<int, std::string> g_captions;
// Number of high-use rows at the head of the line list; when it is above 0, a separator follows
// them.
int g_lineHigh = 0;
int g_viaHigh = 0;

EnvironTable* Env() { return ENV_Of(DDM_SessionContext()); }
ViewWndState* View() { return VIEW_GetState(); }
// Without a view the kind is BAR_DATA_NONE, which LineTable sends to its default table.
int DataKind() { return View() ? View()->barDataKind : BAR_DATA_NONE; }
// The level list shows signal levels only: read from the view's data kind
// each time, so a kind chosen in one view is not left behind for the next.
bool SignalOnly() { return DataKind() == BAR_DATA_SIGNAL_ROUTE; }
int ViaKind() { return View() && View()->barViaKind == BAR_VIA_DEFINED ? BAR_VIA_DEFINED : BAR_VIA_PLAIN; }

void SetList(int id, std::vector<std::string> rows) {
  g_rows[id] = std::move(rows);
  // An old index means nothing in the new rows, so the selection is dropped and the caller selects
  // again after filling.
  g_sel[id] = -1;
  if (g_ops) g_ops->SetList(id, g_rows[id]);
}
void Select(int id, int index) {
  // Kept even without a bar window, and not checked against the rows; -1 stands for no selection.
  g_sel[id] = index;
  if (g_ops) g_ops->Select(id, index);
}
void Caption(int id, const std::string& text) {
  g_captions[id] = text;
  if (g_ops) g_ops->SetCaption(id, text);
}
void Enable(int id, int on) {
  // Changes to the UI thread itself, because the BTNBAR_Enable functions call it directly from
  // whatever thread they are on.
  plat::CallOnUiThread([=] {
    if (g_ops) g_ops->Enable(id, on != 0);
  });
}
void FocusView() {
  if (g_ops) g_ops->FocusView();
}
void Post(int id, int code, intptr_t control) {
  if (MainWindowOps* m = MAIN_Ops()) m->PostCommand(static_cast<uint32_t>(id & 0xFFFF) | static_cast<uint32_t>(code) << 16, control);
}

std::string Mark(bool square) { return square ? "■" : "○"; }

// ---- Level list ---------------------------------------------------------------

bool SignalLevel(DataPH* t, int16_t level) {
  const uint32_t type = TLV_GetLevCode_DatType(t, level);
  return type == 2 || type == 15;
}

// Lists the levels, or only those of type 2 or 15 while SignalOnly() holds, and selects the active
// one. When the filtered list lacks the active level, its first level is made active, so a refill
// can change the level table and not just the bar.
void FillLevelNow() {
  DataPH* t = TLV_Get_TlvClass();
  std::vector<std::string> rows;
  // Without a level table the list is emptied, but the layer caption keeps its last text.
  if (!t) {
    SetList(BTNBAR_LEVEL_LIST, rows);
    return;
  }
  const int n = TLV_Get_Level_DispNum(t);
  int16_t active = TLV_GetActiveLevel(t);
  int select = -1;
  std::vector<int16_t> listed;
  for (int k = 1; k <= n; ++k) {
    const int16_t level = static_cast<int16_t>(k);
    if (SignalOnly() && !SignalLevel(t, level)) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%ld ", static_cast<long>(LevRec_GetNo(t, k)));
    rows.push_back(text + plat::FromSjis(TLV_Get_LevelName(t, level)));
    // A position among the listed rows, not a level number: with levels 1, 3 and 5 listed, active
    // level 3 gives 1.
    if (level == active) select = static_cast<int>(listed.size());
    listed.push_back(level);
  }
  SetList(BTNBAR_LEVEL_LIST, rows);
  if (!SignalOnly()) {
    // The unfiltered rows run from level 1 without gaps, so the index is the level less one.
    select = active - 1;
  } else if (select < 0) {
    select = 0;
    // With no signal level at all the active level becomes 0, and the layer caption below shows a
    // dash.
    active = listed.empty() ? 0 : listed[0];
    TLV_SetActiveLevel(t, active);
  }
  Select(BTNBAR_LEVEL_LIST, select);
  const int16_t shown = SignalOnly() ? (listed.empty() ? 0 : listed[std::max(select, 0)]) : active;
  const int16_t layer = shown > 0 ? TLV_Get_Layer(t, shown) : 0;
  char text[16];
  if (layer == 0) std::snprintf(text, sizeof text, "  -");
  else std::snprintf(text, sizeof text, "%3ld", static_cast<long>(layer));
  Caption(BTNBAR_LAYER, text);
}

// ---- Line list ----------------------------------------------------------------

struct LineSource {
  // Handed to each function below as its first argument, so the pointer and the functions must
  // belong to the same table.
  void* table;
  int32_t (*dispNum)(void*);
  int32_t (*active)(void*);
  int (*setActive)(void*, int32_t);
  uint32_t (*highUse)(void*, int32_t);
  int32_t (*width)(void*, int32_t);
  int (*square)(void*, int32_t);
  // The number of row k, in the form that is compared with active().
  int32_t (*number)(void*, int32_t);
};

int32_t TextLineNumber(void*, int32_t k) { return k; }

LineSource LineTable() {
  // The initialisers follow the field order of LineSource by position. dispNum and active have the
  // same type, as do width and number, so swapping either pair would still compile.
  switch (DataKind()) {
    case BAR_DATA_PLANES:
      return {TPL_Get_TplClass(), TPL_Get_PlnTbl_DispNum, TPL_GetActiveLTblNo, tPL_SetActiveLTblNo,
              TPL_GetLevTypeHighUse, TPL_GetLineWidth, TPL_GetTantenKeijyou, TPL_Get_PlnTblPlnLineNo};
    case BAR_DATA_TEXTS:
      return {TTL_Get_TtlClass(), TTL_Get_TLtbl_DispNum, TTL_GetActiveLTblNo, tTL_SetActiveLTblNo,
              TTL_GetLevTypeHighUse, TTL_Get_TextLinWidth, TextLine_AptIsShape1, TextLineNumber};
    default:
      return {TLL_Get_TllClass(), TLL_Get_ZLinTbl_DispNum, TLL_GetActiveLTblNo, tLL_SetActiveLTblNo,
              TLL_GetLevTypeHighUse, TLL_Get_ZLinWidth, TLL_GetTantenKeijyou, TLL_Get_ZLinTbl_LineTblNo};
  }
}

std::string LineRow(const LineSource& s, int32_t k) {
  char text[64];
  // Row 1 with a width of 0.1 mm gives "  1 0.100" after the mark.
  std::snprintf(text, sizeof text, "%3ld %2.3lf", static_cast<long>(k), s.width(s.table, k) / kUnitsPerMm);
  return Mark(s.square(s.table, k) != 0) + text;
}

// Puts the high-use rows first, then a separator, then the whole table, so a high-use line is
// listed twice. With 8 rows of which 2 and 5 are high-use, the list reads 2, 5, separator, 1 to 8.
void FillLineNow() {
  const LineSource s = LineTable();
  std::vector<std::string> rows;
  g_lineHigh = 0;
  if (!s.table) {
    SetList(BTNBAR_LINE_LIST, rows);
    return;
  }
  const int32_t n = s.dispNum(s.table);
  for (int32_t k = 1; k <= n; ++k)
    if (s.highUse(s.table, k)) {
      rows.push_back(LineRow(s, k));
      ++g_lineHigh;
    }
  if (g_lineHigh > 0) rows.push_back(kLineSeparator);
  for (int32_t k = 1; k <= n; ++k) rows.push_back(LineRow(s, k));
  SetList(BTNBAR_LINE_LIST, rows);
  const int32_t active = s.active(s.table);
  // Counts high-use rows in the order they were listed above, so it is the list index of the row
  // being tested. The active line is therefore selected at the head of the list if it is there.
  int high = 0;
  for (int32_t k = 1; k <= n; ++k) {
    if (!s.highUse(s.table, k)) continue;
    if (s.number(s.table, k) == active) {
      Select(BTNBAR_LINE_LIST, high);
      return;
    }
    ++high;
  }
  // After the separator, row k stands at index g_lineHigh + k: with 2 high-use rows, row 4 is at
  // 6. Without high-use rows there is no separator, and row 4 is at 3.
  Select(BTNBAR_LINE_LIST, g_lineHigh > 0 ? g_lineHigh + active : active - 1);
}

// ---- Via list -----------------------------------------------------------------

std::string Millimetres(int32_t v) {
  // Callers pass 0 where no pad or hole was found; it prints as dashes, not as 0.000.
  if (v == 0) return "  ---";
  char text[32];
  std::snprintf(text, sizeof text, "%6.3lf", v / kUnitsPerMm);
  return text;
}

std::string ViaMark(const TszTblRec* pad, int32_t width, int32_t hole) {
  // With neither pad nor hole there is no shape to mark, so blanks keep the place.
  if (width == 0 && hole == 0) return "   ";
  // A hole without a pad counts as shape 0 and gets the round mark.
  const int shape = pad ? TSZ_Get_ShpCode(pad) : 0;
  // Shape codes above 8 have no round form: shown as squares.
  return Mark(!(shape == 0 || shape == 2 || shape == 4 || shape == 6));
}

// An aperture number of 0 or below gives null, which OuterWidth turns into width 0.
const TszTblRec* Aperture(int32_t apt) { return apt > 0 ? TSZ_Get_TszTblRec(TSZ_Get_TszClass(), apt) : nullptr; }
int32_t OuterWidth(const TszTblRec* r) { return r ? TSZ_Get_OutWidthXY(r).x : 0; }

struct ViaRow {
  const QNViaTblRec* rec;
  bool listed;    // via type 2, 3 or 4
  bool highUse;
};
ViaRow ViaAt(void* vias, int32_t k) {
  const QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
  if (!r) return {nullptr, false, false};
  // The type is the part of setMode above its low byte: 0x0300 gives type 3, which is listed.
  const int type = r->setMode >> 8;
  return {r, type >= 2 && type <= 4, r->reserved540[2] != 0};
}

std::string ViaEntry(const QNViaTblRec* r, ViaLayerRec* layers, int16_t level) {
  // The pad is looked up for one level, so the same via can show another width on another level.
  // That is why ChooseLevel refills the via list after setting the level.
  const TszTblRec* pad = Aperture(TVT_Get_AptNo_Level(layers, r, level));
  const int32_t width = OuterWidth(pad);
  const int32_t hole = ViaRec_GetHoleSize(r);
  char number[16];
  std::snprintf(number, sizeof number, "%4ld", static_cast<long>(r->viaNo));
  return ViaMark(pad, width, hole) + number + " " + Millimetres(width) + " " + Millimetres(hole);
}

void FillDefinedViasNow() {
  std::vector<std::string> rows;
  const MainWndState* st = MAIN_GetState();
  // An opening of the work file for this fill alone. The table comes from it, so DDM_Close must
  // stay after the last use of the table.
  DDMContext* ctx = st && st->workFile ? DDM_Open(st->workFile) : nullptr;
  void* table = ctx ? DDM_Open_DefViaTable(ctx) : nullptr;
  DataPH* levels = TLV_Get_TlvClass();
  if (table && levels) {
    const int16_t active = TLV_GetActiveLevel(levels);
    const int padKind = TLV_GetPosiNega(levels, active) ? 3 : 1;
    const int32_t n = TDV_Get_DefViaTbl_DispNum(table);
    for (int32_t k = 1; k <= n; ++k) {
      const DefViaTblRec* row = TDV_Get_DefViaTblRec(table, k);
      if (!row) continue;
      const TszTblRec* pad = Aperture(TDV_GetAptNo(row, active, padKind));
      const int32_t width = OuterWidth(pad);
      const int32_t drill = TDV_GetDrillNo(row, 0);
      const HoleTblRec* hole = drill > 0 ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
      const int32_t size = hole ? THL_GetHoleSize(ctx, hole).x : 0;
      char number[16];
      std::snprintf(number, sizeof number, " A%ld", static_cast<long>(TDV_GetDefViaNo(row)));
      rows.push_back(ViaMark(pad, width, size) + number + " " + Millimetres(width) + " " + Millimetres(size));
    }
  }
  SetList(BTNBAR_VIA_LIST, rows);
  if (table) Select(BTNBAR_VIA_LIST, TDV_GetActiveDefViaNo(table) - 1);
  if (ctx) DDM_Close(ctx);
}

// The via row of each via-list entry (0 for the separator): rows of other
// via types are not listed, so an entry's index alone does not name its row.
std::vector<int32_t> g_viaRowOf;

void FillViaNow() {
  g_viaHigh = 0;
  // Cleared before the kind is tested, so no row numbers of plain vias remain while defined vias
  // are listed.
  g_viaRowOf.clear();
  if (ViaKind() == BAR_VIA_DEFINED) {
    FillDefinedViasNow();
    return;
  }
  void* vias = TVT_Get_TvtClass();
  DataPH* levels = TLV_Get_TlvClass();
  std::vector<std::string> rows;
  if (!vias || !levels) {
    SetList(BTNBAR_VIA_LIST, rows);
    return;
  }
  ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  const int16_t level = TLV_GetActiveLevel(levels);
  // The high-use part looks through the used rows and the full part through the displayed ones.
  // The two counts are separate, and both are cut at kBtnBarMaxVias.
  const int32_t used = std::min<int32_t>(TVT_Get_ViaTbl_UseNum(vias), kBtnBarMaxVias);
  const int32_t shown = std::min<int32_t>(TVT_Get_ViaTbl_DispNum(vias), kBtnBarMaxVias);
  for (int32_t k = 1; k <= used; ++k) {
    const ViaRow v = ViaAt(vias, k);
    if (v.rec && v.listed && v.highUse) {
      rows.push_back(ViaEntry(v.rec, layers, level));
      // rows and g_viaRowOf grow together, the separator included. ChooseVia relies on an index
      // naming the same entry in both.
      g_viaRowOf.push_back(k);
      ++g_viaHigh;
    }
  }
  if (g_viaHigh > 0) {
    rows.push_back(kViaSeparator);
    g_viaRowOf.push_back(0);
  }
  for (int32_t k = 1; k <= shown; ++k) {
    const ViaRow v = ViaAt(vias, k);
    if (v.rec && v.listed) {
      rows.push_back(ViaEntry(v.rec, layers, level));
      g_viaRowOf.push_back(k);
    }
  }
  SetList(BTNBAR_VIA_LIST, rows);
  // The active via's entry: among the high-use ones first.
  const int32_t active = TVT_Get_ActiveQNViaNo(vias);
  // Stays -1, no selection, when the active via has no entry, for example because its type is not
  // listed.
  int select = -1;
  for (size_t i = 0; i < g_viaRowOf.size() && select < 0; ++i) {
    // Above 0 only for rows whose record was found during the fill, which is why the record is
    // used below without a null test.
    const int32_t k = g_viaRowOf[i];
    if (k > 0 && TVT_Get_QNViaTblRec(vias, k)->viaNo == active) select = static_cast<int>(i);
  }
  Select(BTNBAR_VIA_LIST, select);
}

// The row a list index names with h high-use rows at the head, or 0 on the
// separator (which beeps and rebuilds the list).
int32_t ChosenRow(int id, int index, int high, const std::vector<int32_t>& high_rows, void (*refill)()) {
  // Without a high-use part there is no separator, and index 0 is row 1.
  if (high <= 0) return index + 1;
  const std::vector<std::string>& rows = g_rows[id];
  // rfind with position 0 tests only the start of the text. The bounds come first because the
  // index can be -1.
  if (index >= 0 && index < static_cast<int>(rows.size()) && rows[index].rfind("-", 0) == 0) {
    plat::MessageBeep(plat::MB_ICONHAND);
    // Refilling also takes the selection off the separator and back to the active entry.
    refill();
    return 0;
  }
  // With 2 high-use rows, index 2 is the separator and index 3 is row 1.
  if (index > high) return index - high;
  // An index in the head names its row through high_rows; -1 ends up as 0, no row.
  return index >= 0 && index < static_cast<int>(high_rows.size()) ? high_rows[index] : 0;
}

void ChooseLine(int index) {
  const LineSource s = LineTable();
  if (!s.table) return;
  // Gathered in the same order as FillLineNow lists them, so that a list index in the head fits
  // this vector.
  std::vector<int32_t> high;
  for (int32_t k = 1; k <= s.dispNum(s.table); ++k)
    if (s.highUse(s.table, k)) high.push_back(k);
  const int32_t row = ChosenRow(BTNBAR_LINE_LIST, index, g_lineHigh, high, FillLineNow);
  if (row <= 0) return;
  s.setActive(s.table, row);
  // For planes and texts a choice only changes the active line; for the other kinds it is also
  // given as an answer.
  if (DataKind() != BAR_DATA_PLANES && DataKind() != BAR_DATA_TEXTS) DIN_Answer(DIN_ANS_LINE, 0, nullptr);
}

void ChooseVia(int index) {
  if (ViaKind() == BAR_VIA_DEFINED) {
    const MainWndState* st = MAIN_GetState();
    // Closed again before FillViaNow below opens the work file for itself.
    if (DDMContext* ctx = st && st->workFile ? DDM_Open(st->workFile) : nullptr) {
      if (void* table = DDM_Open_DefViaTable(ctx)) TDV_SetActiveDefViaNo(table, index + 1);
      DDM_Close(ctx);
    }
  } else {
    void* vias = TVT_Get_TvtClass();
    if (!vias) return;
    // Three cases: -1 is an index outside the list, 0 the separator, and above 0 a row of the via
    // table.
    const int32_t row = index >= 0 && index < static_cast<int>(g_viaRowOf.size()) ? g_viaRowOf[index] : -1;
    if (row == 0) {
      plat::MessageBeep(plat::MB_ICONHAND);
      FillViaNow();
      return;
    }
    if (row < 0) return;
    TVT_Set_ActiveQNViaNo(vias, row);
  }
  // The refill selects the first entry of the active via, so the selection can move from the full
  // part to the high-use part. It is done before the answer goes out.
  FillViaNow();
  DIN_Answer(DIN_ANS_VIA, 0, nullptr);
}

void ChooseLevel(int index) {
  DataPH* t = TLV_Get_TlvClass();
  if (!t) return;
  int16_t level = 0;
  if (!SignalOnly()) {
    level = static_cast<int16_t>(index + 1);
  } else {
    // Counts signal levels to undo the filter of the list: with signal levels 1, 3 and 5, index 1
    // is level 3. When the index matches none, level stays 0 and FillLevelNow then makes the first
    // listed level active.
    int seen = 0;
    for (int k = 1; k <= TLV_Get_Level_DispNum(t); ++k) {
      if (!SignalLevel(t, static_cast<int16_t>(k))) continue;
      if (seen++ == index) {
        level = static_cast<int16_t>(k);
        break;
      }
    }
  }
  TLV_SetActiveLevel(t, level);
  FillLevelNow();
  FillViaNow();
  if (Env() && Env()->contrast) VIEW_Invalidate(nullptr, 1, 1);
}

int ZoomEntry(double zoom) {
  // Starts at 1 so that the -1 of the free zoom is not compared. The match is exact: 2.0 gives
  // entry 2, while 2.5 gives 0, the free zoom.
  for (int i = 1; i < 5; ++i)
    if (zoom == kZoomFactors[i]) return i;
  return 0;
}

void SelectRate() {
  if (!Env()) return;
  const int rate = ENV_GetDefRate(Env());
  // A rate not in the list leaves the selection as it is.
  for (int i = 0; i < 5; ++i)
    if (kRates[i].percent == rate) Select(BTNBAR_RATE_LIST, i);
}

template <class F>
void OnUi(F f) {
  plat::CallOnUiThread(f);
}

}  // namespace

void BTNBAR_SetOps(BtnBarOps* ops) { g_ops = ops; }

BtnBarPlace BTNBAR_Place(int i, int cw, int lh, int bar_height) {
  // Starts at -1, and each control ahead adds its width and one pixel. With cw 8 and a first
  // control 5 units wide, the second one starts at -1 + 40 + 1 = 40.
  int x = -1;
  for (int k = 0; k < i; ++k) x += kBtnBarControlTable[k].width * cw + 1;
  const BtnBarControl& c = kBtnBarControlTable[i];
  int h = bar_height - 2;
  if (c.kind == BTN_LIST) h = 30 * lh;
  if (c.kind == BTN_EDIT || c.kind == BTN_EDIT_RIGHT) h = lh + 3;
  if (c.kind == BTN_ICON) h = lh + 7;
  return {x, 1, c.width * cw, h};
}

void BTNBAR_OnCreate() {
  std::vector<std::string> rates;
  for (const RateRow& r : kRates) rates.push_back(r.caption);
  SetList(BTNBAR_RATE_LIST, rates);
  // A default for when SelectRate changes nothing, as with no environment or a rate that is not in
  // the list.
  Select(BTNBAR_RATE_LIST, 0);
  SelectRate();
  std::vector<std::string> zooms{EDT_LoadString(EDS_BAR_FREE_ZOOM)};
  for (int i = 1; i < 5; ++i) zooms.push_back(kZoomCaptions[i]);
  SetList(BTNBAR_ZOOM_LIST, zooms);
  Select(BTNBAR_ZOOM_LIST, 0);
  // Without an environment the 0.0 matches no factor, and the free zoom stays selected.
  Select(BTNBAR_ZOOM_LIST, ZoomEntry(Env() ? ENV_GetZoom(Env()) : 0.0));
  Caption(BTNBAR_LINE_BTN, EDT_LoadString(EDS_BAR_KIND_LINE));
}

void BTNBAR_Choose(int id, int index, intptr_t control) {
  // Stored first, because BTNBAR_OnCommand reads the index from g_sel. Code 1 is the one it takes
  // as a choice.
  g_sel[id] = index;
  BTNBAR_OnCommand(id, 1, control);
}

void BTNBAR_OnCommand(int id, int code, intptr_t control) {
  const MainWndState* st = MAIN_GetState();
  DDMContext* ctx = st && st->workFile ? DDM_Open(st->workFile) : nullptr;
  // Tested with count because g_sel[id] would add an unknown id with value 0, which reads as the
  // first entry.
  const int index = g_sel.count(id) ? g_sel[id] : -1;
  switch (id) {
    case BTNBAR_LEVEL_LIST:
    case BTNBAR_RATE_LIST:
    case BTNBAR_LINE_LIST:
    case BTNBAR_VIA_LIST:
      // Both codes give the focus back to the view, but only code 1 goes on to use the index.
      if (code == 8 || code == 1) FocusView();
      if (code != 1) break;
      if (id == BTNBAR_RATE_LIST && index >= 0 && index < 5 && Env()) ENV_SetDefRate(Env(), kRates[index].percent);
      if (id == BTNBAR_LEVEL_LIST) ChooseLevel(index);
      if (id == BTNBAR_LINE_LIST) ChooseLine(index);
      if (id == BTNBAR_VIA_LIST) ChooseVia(index);
      break;
    case BTNBAR_ZOOM_LIST:
      if (code == 8) {
        FocusView();
        if (g_ops) g_ops->MoveViewCursor();
      } else if (code == 1) {
        FocusView();
        // The free zoom at entry 0 and a missing selection post nothing. For a fixed factor the
        // environment is set before the post, so the value is in place when the command is
        // handled.
        if (index > 0 && index < 5) {
          if (Env()) ENV_SetWinZoom(Env(), kZoomFactors[index]);
          Post(id, 1, control);
        }
      }
      break;
    default:
      Post(id, code, control);
  }
  if (ctx) DDM_Close(ctx);
}

void BTNBAR_EnableLevelBtn(int enable) { Enable(BTNBAR_LEVEL_BTN, enable); }
void BTNBAR_EnableLevelList(int enable) { Enable(BTNBAR_LEVEL_LIST, enable); }
void BTNBAR_EnablePBtn(int enable) { Enable(BTNBAR_PAIR, enable); }
void BTNBAR_EnableViaBtn(int enable) { Enable(BTNBAR_VIA_BTN, enable); }
void BTNBAR_EnableLineBtn(int enable) { Enable(BTNBAR_LINE_BTN, enable); }

void BTNBAR_SetDataKind(int kind) {
  OnUi([kind] {
    // Stored before the fills, as both read it through DataKind(). The level list is refilled too
    // because the kind also decides whether it is filtered.
    if (ViewWndState* v = View()) v->barDataKind = kind;
    Caption(BTNBAR_LINE_BTN, EDT_LoadString(kind == BAR_DATA_PLANES  ? EDS_BAR_KIND_PLANE
                                            : kind == BAR_DATA_TEXTS ? EDS_BAR_KIND_TEXT
                                                                     : EDS_BAR_KIND_LINE));
    FillLineNow();
    FillLevelNow();
  });
}

void BTNBAR_SetViaKind(int kind) {
  OnUi([kind] {
    if (ViewWndState* v = View()) v->barViaKind = kind == BAR_VIA_DEFINED ? BAR_VIA_DEFINED : BAR_VIA_PLAIN;
    Caption(BTNBAR_VIA_BTN, EDT_LoadString(kind == BAR_VIA_DEFINED ? EDS_BAR_DEF_VIA : EDS_BAR_VIA));
    FillViaNow();
  });
}

void BTNBAR_FillLevelList() { OnUi(FillLevelNow); }
void BTNBAR_FillLineList() { OnUi(FillLineNow); }
void BTNBAR_FillViaList() { OnUi(FillViaNow); }

int BTNBAR_SetZoom(double zoom) {
  // Written inside the lambda and read after it, so the call on the UI thread must be finished
  // before the return. The result is 1 for a fixed factor and 0 for the free zoom.
  int entry = 0;
  OnUi([&] {
    entry = ZoomEntry(zoom);
    Select(BTNBAR_ZOOM_LIST, entry);
    if (Env()) {
      ENV_SetZoom(Env(), zoom);
      ENV_SetScaleManualChange(Env(), 0);
    }
  });
  return entry ? 1 : 0;
}

void BTNBAR_ShowRate() { OnUi(SelectRate); }

void BTNBAR_ShowZoomStep() {
  OnUi([] {
    // The step that a choice in the zoom list stores, not the zoom BTNBAR_SetZoom sets. A value
    // that is no fixed factor shows as the free zoom.
    const int step = Env() ? ENV_GetWinZoom(Env()) : 0;
    int entry = 0;
    for (int i = 1; i < 5; ++i)
      if (kZoomFactors[i] == step) entry = i;
    Select(BTNBAR_ZOOM_LIST, entry);
  });
}

// An id without a list gets an empty one here, so the reference is valid for any id; the next
// SetList for that id changes the rows behind it.
const std::vector<std::string>& BTNBAR_ListRows(int id) { return g_rows[id]; }
int BTNBAR_ListSelection(int id) { return g_sel.count(id) ? g_sel[id] : -1; }
std::string BTNBAR_Caption(int id) { return g_captions[id]; }
