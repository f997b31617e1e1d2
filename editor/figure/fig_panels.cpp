// The figure commands' option panels: their procedures on the shared figure
// values, the line-join and intersection records, and the class page.
//
// NOTES ON THE DESIGN
// (1) A value field opens the keyboard value box when it gets the focus;
//     only an accepted box changes anything. The record takes the value in
//     millimetres, the class page in design units (through PanelDesignWork,
//     so a value accepted while the command works reaches the page later).
// (2) The radius, chamfer and fillet panels set their class setting to
//     1.000 mm when they are made, whatever the design held: the commands
//     start from a known size after every design load.
// (3) Radios are not exclusive by themselves: every event shows them from the
//     record again, so a click on the current mode leaves it checked.
// (4) A command shows its panel while it works, when the panel cannot reach
//     the design by itself: FigPanel_Show lends the panel the command's
//     design for the show (the command is blocked in that call), so the show
//     reads the pages and makes the writes kept since the panel was made
//     (panels are made again while a design load works).
// (5) The chamfer and fillet sizes are not announced to the command (it
//     reads them when it builds its shape); their modes, the circle, oval
//     and offset values, the join figures and the corner panel's controls
//     are.
#include "editor/figure/fig_panels.h"

#include <cstdio>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/common/panel_design.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet.h"
#include "platform/ui_thread.h"

namespace {

// The design a command lent for the show it asked for; the UI thread's only.
DDMContext* g_lent = nullptr;

}  // namespace

bool FigPanelWithDesign(const std::function<void(DDMContext*)>& fn) {
  if (!g_lent) return PanelWithDesign(fn);
  fn(g_lent);
  return true;
}

int FigPanel_Show(DDMContext* ctx, int n) {
  int shown = 0;
  plat::CallOnUiThread([&] {
    DDMContext* before = g_lent;
    g_lent = ctx;
    shown = PANEL_Show(n);
    g_lent = before;
  });
  return shown;
}

void PanelDesignWork::Do(Work work) {
  Flush();
  if (!kept_.empty() || !FigPanelWithDesign(work)) kept_.push_back(std::move(work));
}

void PanelDesignWork::Flush() {
  size_t done = 0;
  while (done < kept_.size() && FigPanelWithDesign(kept_[done])) ++done;
  kept_.erase(kept_.begin(), kept_.begin() + static_cast<std::ptrdiff_t>(done));
}

std::string FigPanelFormat(const char* format, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

std::string FigPanelFormat(const char* format, int v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

int32_t FigPanelUnits(double mm) { return dtol(mm * kUnitsPerMm); }

namespace {

using namespace fig_values;

void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

// A millimetre value from the keyboard box: true with *mm on acceptance.
bool AskMm(PanelControls& c, double minimum, double maximum, double* mm) {
  double v = 0;
  if (QuilletFloat(c.Window(), &v, minimum, maximum, 1, 0) != 1) return false;
  *mm = v;
  return true;
}

// The box range of an environment size limit, in mm; false when the design
// cannot be reached now (no box then).
bool SizeLimitMm(int n, double* minimum, double* maximum) {
  return FigPanelWithDesign([&](DDMContext* ctx) {
    const EnvSizeLimit l = ENV_GetSizeLimit(DDM_Open_EnvironTable(ctx), n);
    *minimum = l.min / 100000.0;
    *maximum = l.max / 100000.0;
  });
}

// One size of the class page as a value panel sees it.
struct ClassSize {
  int32_t (*get)(const DataPH*);
  void (*set)(DataPH*, int32_t);
};

// The radius, oval, chamfer, fillet and offset panels: one value field,
// for the chamfer and fillet a single/BOX mode too.
struct ValuePanelDef {
  int edit;
  PanelField<double> value;
  ClassSize page;
  int sizeLimit;       // the box range's environment size limit; 0: 0 to 100 mm
  bool resetOnCreate;  // 1.000 mm at creation (else read from the page)
  bool readOnShow;     // the page's value shown again each time
  bool announce;
  PanelField<int32_t> mode;  // word -1: no mode radios
  int single, box;
};

class ValuePanel : public PanelProc {
 public:
  ValuePanel(PanelRecord* rec, const ValuePanelDef& def) : rec_(rec), d_(def) {}

  void Create(PanelControls& c) override {
    if (d_.resetOnCreate) {
      PanelSet(rec_, d_.value, 1.0);
      if (d_.mode.word >= 0) PanelSet(rec_, d_.mode, 1);
      WritePage(1.0);
    } else {
      design_.Do([rec = rec_, d = d_](DDMContext*) { Read(rec, d); });
    }
    ShowModes(c);
  }
  void Shown(PanelControls& c, bool on) override {
    design_.Flush();
    if (!on) return;
    if (d_.readOnShow && !design_.Pending()) ReadPage();
    c.SetText(d_.edit, FigPanelFormat("%7.3lf", PanelGet(rec_, d_.value)));
    ShowModes(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    design_.Flush();
    if (id == d_.edit && code == kPanelFocused) {
      double lo = 0, hi = 100, mm = 0;
      if (d_.sizeLimit && !SizeLimitMm(d_.sizeLimit, &lo, &hi)) return;
      if (!AskMm(c, lo, hi, &mm)) return;
      PanelSet(rec_, d_.value, mm);
      WritePage(mm);
      c.SetText(d_.edit, FigPanelFormat("%7.3lf", mm));
      if (d_.announce) Answer(0);
    } else if (d_.mode.word >= 0 && code == kPanelClicked && (id == d_.single || id == d_.box)) {
      const int32_t mode = id == d_.single ? 1 : 2;
      const bool changed = PanelGet(rec_, d_.mode) != mode;
      PanelSet(rec_, d_.mode, mode);
      ShowModes(c);
      if (changed) Answer(0);
    }
  }

 private:
  void WritePage(double mm) {
    const int32_t units = FigPanelUnits(mm);
    auto set = d_.page.set;
    design_.Do([set, units](DDMContext*) { set(PDL_Get_PdlClass(), units); });
  }
  // The page's value into the record (nothing without a page).
  static void Read(PanelRecord* rec, const ValuePanelDef& d) {
    if (const DataPH* cls = PDL_Get_PdlClass()) PanelSet(rec, d.value, d.page.get(cls) / kUnitsPerMm);
  }
  // Reads the page again; the record's value is kept while the design cannot
  // be reached.
  void ReadPage() {
    FigPanelWithDesign([&](DDMContext*) { Read(rec_, d_); });
  }
  void ShowModes(PanelControls& c) {
    if (d_.mode.word < 0) return;
    const int32_t mode = PanelGet(rec_, d_.mode);
    c.SetCheck(d_.single, mode == 1);
    c.SetCheck(d_.box, mode == 2);
  }

  PanelRecord* rec_;
  ValuePanelDef d_;
  PanelDesignWork design_;
};

constexpr PanelField<int32_t> kNoMode{-1};

// The class page's sizes as the panels write them (setters answer the page
// or the old value; the panels need neither).
#define FIG_CLASS_SIZE(Get, Set) ClassSize{Get, [](DataPH* p, int32_t v) { Set(p, v); }}

// The line-join panel: two figures, at least one of them on.
class LineJoinPanel : public PanelProc {
 public:
  explicit LineJoinPanel(PanelRecord* rec) : rec_(rec) {}
  void Create(PanelControls& c) override {
    PanelSet(rec_, line_join_values::kFigure1On, 1);
    PanelSet(rec_, line_join_values::kFigure2On, 1);
    Show(c);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on) Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelFocused || (id != kFigJoinFigure1 && id != kFigJoinFigure2)) return;
    const bool first = id == kFigJoinFigure1;
    c.FocusTo(first ? kFigJoinCaption1 : kFigJoinCaption2);
    const PanelField<int32_t> mine = first ? line_join_values::kFigure1On : line_join_values::kFigure2On;
    const PanelField<int32_t> other = first ? line_join_values::kFigure2On : line_join_values::kFigure1On;
    // A figure is switched off only while the other stays on.
    if (PanelGet(rec_, mine) && !PanelGet(rec_, other)) return;
    PanelSet(rec_, mine, PanelGet(rec_, mine) ? 0 : 1);
    Show(c);
    Answer(0);
  }

 private:
  void Show(PanelControls& c) {
    for (auto [edit, field] : {std::pair{kFigJoinFigure1, line_join_values::kFigure1On},
                               std::pair{kFigJoinFigure2, line_join_values::kFigure2On}})
      c.SetText(edit, PanelGet(rec_, field) ? " ＯＮ " : " ＯＦＦ ");
  }
  PanelRecord* rec_;
};

// The intersection panel: single or BOX.
class IntersectionPanel : public PanelProc {
 public:
  explicit IntersectionPanel(PanelRecord* rec) : rec_(rec) {}
  void Create(PanelControls& c) override {
    PanelSet(rec_, kIntersectionMode, 1);
    Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked || (id != kFigIntersectBox && id != kFigIntersectSingle)) return;
    const int32_t mode = id == kFigIntersectBox ? 2 : 1;
    const bool changed = PanelGet(rec_, kIntersectionMode) != mode;
    PanelSet(rec_, kIntersectionMode, mode);
    Show(c);
    if (changed) Answer(0);
  }

 private:
  void Show(PanelControls& c) {
    const int32_t mode = PanelGet(rec_, kIntersectionMode);
    c.SetCheck(kFigIntersectSingle, mode == 1);
    c.SetCheck(kFigIntersectBox, mode == 2);
  }
  PanelRecord* rec_;
};

// The corner panel (line select and the clearance ring) and the clearance
// panel (the ring only).
class ClearancePanel : public PanelProc {
 public:
  ClearancePanel(PanelRecord* rec, bool lineSelect) : rec_(rec), lineSelect_(lineSelect) {}
  void Create(PanelControls& c) override {
    if (lineSelect_) {
      PanelSet(rec_, kLineSelectState, 1);
      c.SetCheck(kFigLineSelect, false);
    }
    ShowClearance(c);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on) ShowClearance(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (lineSelect_ && id == kFigLineSelect && code == kPanelClicked) {
      PanelSet(rec_, kLineSelectState, c.Checked(kFigLineSelect) ? 2 : 1);
      Answer(kFigLineSelect);
    } else if (id == kFigClearanceEdit && code == kPanelFocused) {
      c.FocusTo(kFigClearanceEdit);
      double mm = 0;
      if (!AskMm(c, 0, 99.9999, &mm)) return;
      PanelSet(rec_, kClearanceValue, mm);
      ShowClearance(c);
      Answer(kFigClearanceEdit);
    } else if (id == kFigClearanceCheck && code == kPanelClicked) {
      PanelSet(rec_, kClearanceOn, PanelGet(rec_, kClearanceOn) ? 0 : 1);
      ShowClearance(c);
      Answer(kFigClearanceCheck);
    }
  }

 private:
  void ShowClearance(PanelControls& c) {
    c.SetCheck(kFigClearanceCheck, PanelGet(rec_, kClearanceOn) != 0);
    c.SetText(kFigClearanceEdit, FigPanelFormat("%7.4lf", PanelGet(rec_, kClearanceValue)));
  }
  PanelRecord* rec_;
  bool lineSelect_;
};

}  // namespace

std::unique_ptr<PanelProc> CirclePanelProc(PanelRecord* record) {
  return std::make_unique<ValuePanel>(record, ValuePanelDef{kFigRadiusEdit, kCircleR,
                                                            FIG_CLASS_SIZE(PdlGetCircleR, PdlSetCircleR), 5, true,
                                                            true, true, kNoMode, 0, 0});
}

std::unique_ptr<PanelProc> OvalPanelProc(PanelRecord* record) {
  return std::make_unique<ValuePanel>(record, ValuePanelDef{kFigRadiusEdit, kOvalWidth,
                                                            FIG_CLASS_SIZE(PdlGetOvalWidth, PdlSetOvalWidth), 5,
                                                            false, false, true, kNoMode, 0, 0});
}

std::unique_ptr<PanelProc> ChamferPanelProc(PanelRecord* record) {
  return std::make_unique<ValuePanel>(record, ValuePanelDef{kFigChamferEdit, kChamferLen,
                                                            FIG_CLASS_SIZE(PdlGetChamferLen, PdlSetChamferLen), 4,
                                                            true, false, false, kChamferMode, kFigChamferSingle,
                                                            kFigChamferBox});
}

std::unique_ptr<PanelProc> FilletPanelProc(PanelRecord* record) {
  return std::make_unique<ValuePanel>(record, ValuePanelDef{kFigFilletEdit, kFilletR,
                                                            FIG_CLASS_SIZE(PdlGetFilletR, PdlSetFilletR), 7, true,
                                                            false, false, kFilletMode, kFigFilletSingle,
                                                            kFigFilletBox});
}

std::unique_ptr<PanelProc> COffsetPanelProc(PanelRecord* record) {
  return std::make_unique<ValuePanel>(record, ValuePanelDef{kFigOffsetEdit, kOffsetDist,
                                                            FIG_CLASS_SIZE(PdlGetCOffset, PdlSetCOffset), 0, false,
                                                            false, true, kNoMode, 0, 0});
}

std::unique_ptr<PanelProc> LineJoinPanelProc(PanelRecord* record) { return std::make_unique<LineJoinPanel>(record); }

std::unique_ptr<PanelProc> IntersectionPanelProc(PanelRecord* record) {
  return std::make_unique<IntersectionPanel>(record);
}

std::unique_ptr<PanelProc> CornerPanelProc(PanelRecord* record) {
  return std::make_unique<ClearancePanel>(record, true);
}

std::unique_ptr<PanelProc> ClearancePanelProc(PanelRecord* record) {
  return std::make_unique<ClearancePanel>(record, false);
}

#undef FIG_CLASS_SIZE

void LineJoinPanelEnable(plat::Hwnd panel, int flag) {
  PANEL_EnableControl(panel, kFigJoinFigure1, flag);
  PANEL_EnableControl(panel, kFigJoinFigure2, flag);
}

void CornerPanelEnableLineSelect(plat::Hwnd panel, int flag) { PANEL_EnableControl(panel, kFigLineSelect, flag); }
