// The level designation panels (see level_design_panel.h).
//
// NOTES ON THE DESIGN
// (1) The panels run on the UI thread and reach the design only through
//     PanelWithDesign, that is while the command thread waits for an answer;
//     a switch clicked while the command works changes the record alone.
// (2) A designation position is written over the old one (the low 16 bits
//     cleared first), so a level whose list position moved never carries a
//     mix of the two.
// (3) A command shows its panel while it works, when the panel cannot reach
//     the design: LevelDesignPanel_Show fills the list on the command's
//     thread and leaves it for the show to take.
// (4) The class page keeps the clearance pair and the automatic switches
//     unaligned in its reserved area; they are copied in and out bytewise.
#include "editor/figure/level_design_panel.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "core/db/figures/figure_line.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "editor/common/panel_design.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/shell/btn_bar.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Byte offsets in the class page's data.
constexpr size_t kClearanceOnAt = 54, kClearanceAt = 58, kAutoScaleAt = 66, kAutoLockAt = 78;
static_assert(kAutoLockAt + 4 <= offsetof(PdlClass, taperLineNo));

constexpr double kClearanceMax = 99.9999;

template <typename T>
T ClassField(const DataPH* cls, size_t at) {
  T v{};
  if (cls) std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(const_cast<DataPH*>(cls))) + at, sizeof v);
  return v;
}
template <typename T>
void SetClassField(DataPH* cls, size_t at, T v) {
  if (cls) std::memcpy(static_cast<char*>(DAM_GetPageData(cls)) + at, &v, sizeof v);
}

bool Listable(DataPH* levels, int16_t level) {
  return TLV_Get_Layer(levels, level) > 0 && LevelDesignSignalType(TLV_GetLevCode_DatType(levels, level));
}

// The list a command filled for the show it is about to ask for.
std::mutex g_prefilledLock;
std::optional<LevelDesignList> g_prefilled;

std::optional<LevelDesignList> TakePrefilled() {
  std::lock_guard<std::mutex> g(g_prefilledLock);
  std::optional<LevelDesignList> out;
  out.swap(g_prefilled);
  return out;
}

void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

std::string Mm(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%7.4lf", v);
  return b;
}

class LevelDesignPanel : public PanelProc {
 public:
  // A panel made without a record (never shown) keeps its values to itself.
  explicit LevelDesignPanel(PanelRecord* record) : rec_(record ? record : &own_) {}

  void Create(PanelControls& c) override {
    using namespace fig_values;
    PanelWithDesign([&](DDMContext* ctx) {
      ShowList(c, LevelDesignListFill(ctx, rec_));
      DataPH* cls = PDL_Get_PdlClass();
      PanelSet(rec_, kClearanceOn, PdlGetClearanceOn(cls));
      PanelSet(rec_, kClearanceValue, PdlGetClearance(cls));
      PanelSet(rec_, kAutoScale, PdlGetAutoScale(cls));
      PanelSet(rec_, kAutoLock, PdlGetAutoLock(cls));
    });
    c.SetCheck(kLevelClearanceOn, PanelGet(rec_, kClearanceOn) != 0);
    c.SetText(kLevelClearanceValue, Mm(PanelGet(rec_, kClearanceValue)));
    c.SetCheck(kLevelAutoScale, false);
    c.SetCheck(kLevelAutoLock, false);
  }

  void Shown(PanelControls& c, bool on) override {
    using namespace fig_values;
    if (!on) return;
    std::optional<LevelDesignList> prefilled = TakePrefilled();
    if (!PanelWithDesign([&](DDMContext* ctx) { ShowList(c, LevelDesignListFill(ctx, rec_)); }) && prefilled)
      ShowList(c, *prefilled);
    c.SetCheck(kLevelClearanceOn, PanelGet(rec_, kClearanceOn) != 0);
    c.SetText(kLevelClearanceValue, Mm(PanelGet(rec_, kClearanceValue)));
    c.SetCheck(kLevelAutoScale, PanelGet(rec_, kAutoScale) != 0);
    c.SetCheck(kLevelAutoLock, PanelGet(rec_, kAutoLock) != 0);
  }

  void Command(PanelControls& c, int id, int code) override {
    using namespace fig_values;
    if (id == kLevelDesignList && code == kPanelSelChanged) {
      const std::vector<bool> selected = c.ListSelection(kLevelDesignList);
      PanelWithDesign([&](DDMContext* ctx) { LevelDesignListApply(ctx, selected, rec_); });
      return;
    }
    if (id == kLevelClearanceValue && code == kPanelFocused) {
      c.FocusTo(kLevelClearanceValue);
      double v = 0.0;
      if (QuilletFloat(c.Window(), &v, 0.0, kClearanceMax, 1, 0) != 1) return;
      PanelSet(rec_, kClearanceValue, v);
      c.SetText(kLevelClearanceValue, Mm(v));
      PanelWithDesign([&](DDMContext*) { PdlSetClearance(PDL_Get_PdlClass(), v); });
      Answer(kLevelClearanceValue);
      return;
    }
    if (code != kPanelClicked) return;
    switch (id) {
      case kLevelHoldButton:
        Answer(kLevelHoldButton);
        break;
      case kLevelAsButton:  // the command hears it as the auto-scale switch
        Answer(kLevelAutoScale);
        break;
      case kLevelAutoScale:
        Toggle(c, id, kAutoScale, PdlSetAutoScale);
        break;
      case kLevelAutoLock:
        Toggle(c, id, kAutoLock, PdlSetAutoLock);
        Answer(id);
        break;
      case kLevelClearanceOn:
        Toggle(c, id, kClearanceOn, PdlSetClearanceOn);
        Answer(id);
        break;
      default:
        break;
    }
  }

 private:
  void Toggle(PanelControls& c, int id, PanelField<int32_t> field, void (*store)(DataPH*, int32_t)) {
    const int32_t on = PanelGet(rec_, field) ? 0 : 1;
    PanelSet(rec_, field, on);
    c.SetCheck(id, on != 0);
    PanelWithDesign([&](DDMContext*) { store(PDL_Get_PdlClass(), on); });
  }

  static void ShowList(PanelControls& c, const LevelDesignList& list) {
    std::vector<std::string> lines;
    for (const std::string& l : list.lines) lines.push_back(plat::FromSjis(l));
    c.SetList(kLevelDesignList, lines, list.selected);
  }

  PanelRecord own_{};
  PanelRecord* rec_;
};

}  // namespace

int32_t PdlGetClearanceOn(const DataPH* cls) { return ClassField<int32_t>(cls, kClearanceOnAt); }
void PdlSetClearanceOn(DataPH* cls, int32_t on) { SetClassField(cls, kClearanceOnAt, on); }
double PdlGetClearance(const DataPH* cls) { return ClassField<double>(cls, kClearanceAt); }
void PdlSetClearance(DataPH* cls, double mm) { SetClassField(cls, kClearanceAt, mm); }
int32_t PdlGetAutoScale(const DataPH* cls) { return ClassField<int32_t>(cls, kAutoScaleAt); }
void PdlSetAutoScale(DataPH* cls, int32_t on) { SetClassField(cls, kAutoScaleAt, on); }
int32_t PdlGetAutoLock(const DataPH* cls) { return ClassField<int32_t>(cls, kAutoLockAt); }
void PdlSetAutoLock(DataPH* cls, int32_t on) { SetClassField(cls, kAutoLockAt, on); }

LevelDesignList LevelDesignListFill(DDMContext* ctx, PanelRecord* record) {
  LevelDesignList list;
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  int32_t designated = 0;
  for (int32_t n = 1; levels && n <= TLV_Get_Level_UseNum(levels); ++n) {
    const auto level = static_cast<int16_t>(n);
    const uint32_t was = TLV_GetLevStatus(levels, level);
    if (!Listable(levels, level)) {
      if (was & kLevelListed) TLV_ClearLevStatus(levels, level, kLevelListed | kLevelListPosition);
      continue;
    }
    char line[64];
    std::snprintf(line, sizeof line, "%3ld %-32s", static_cast<long>(n), TLV_Get_LevelName(levels, level));
    list.lines.push_back(line);
    TLV_SetLevStatus(levels, level, kLevelListed);
    const bool on = (was & kLevelListPosition) != 0;
    if (on) {
      TLV_ClearLevStatus(levels, level, kLevelListPosition);
      TLV_SetLevStatus(levels, level, static_cast<uint32_t>(list.lines.size()));
      ++designated;
    }
    list.selected.push_back(on);
  }
  if (record) PanelSet(record, fig_values::kDesignatedLevelCount, designated);
  return list;
}

void LevelDesignListApply(DDMContext* ctx, const std::vector<bool>& selected, PanelRecord* record) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  int32_t designated = 0;
  for (size_t i = 0; levels && i < selected.size(); ++i) {
    const auto position = static_cast<int32_t>(i) + 1;
    const int16_t level = TLV_GetSigListLevel(ctx, kLevelListed, position);
    if (level <= 0) break;
    TLV_ClearLevStatus(levels, level, kLevelListPosition);
    if (!selected[i]) continue;
    TLV_SetLevStatus(levels, level, static_cast<uint32_t>(position));
    if (designated++ == 0) TLV_SetActiveLevel(levels, level);
  }
  if (record) PanelSet(record, fig_values::kDesignatedLevelCount, designated);
  BTNBAR_FillLevelList();
}

int LevelDesignPanel_Show(DDMContext* ctx, int panelNo) {
  MainWndState* st = MAIN_GetState();
  PanelRecord* record = st ? PANEL_Record(st, panelNo) : nullptr;
  {
    std::lock_guard<std::mutex> g(g_prefilledLock);
    g_prefilled = LevelDesignListFill(ctx, record);
  }
  int shown = 0;
  plat::CallOnUiThread([&] { shown = PANEL_Show(panelNo); });
  TakePrefilled();  // not left for a later show when this one did not take it
  return shown;
}

std::unique_ptr<PanelProc> LevelDesignPanelProc(PanelRecord* record) {
  return std::make_unique<LevelDesignPanel>(record);
}
