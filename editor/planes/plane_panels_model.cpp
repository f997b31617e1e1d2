// The models of the plane and void option panels.
//
// NOTES ON THE DESIGN
// (1) The panels keep their values in the main window's panel part and
//     write the class page and the system table through the design the
//     waiting command lends them; a command reads the records, never a
//     window.
// (2) The records live in the main window's panel part and are read by the
//     commands on their thread: every field goes through SigLoad/SigStore.
#include "editor/planes/plane_panels_model.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/page_store.h"
#include "core/editops/sig_route_settings.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_panels.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/din_request.h"
#include "editor/shell/panel_proc.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"

namespace {
// Keeps the choices of the plane and void option panels in records shared with the commands, and
// turns clicks and entered sizes into changes of those records, the plane class page and the
// system table. A panel procedure that answers a request stores the choice first, so the command
// reads the new value when the answer arrives. The procedures reach the class page and system
// table inside WithDesign. Sizes are millimetres in the records and database units on the page.
// The radius below lies outside the main window's records and serves as the fallback when they
// hold none.
std::atomic<double> gProgramRadiusMm{1.0};
}  // namespace

// Null while there is no main window state, so callers outside the procedures need their own
// default; the procedures go through R() instead.
PlanePanelRecords* PlanePanels_Records() {
  MainWndState* st = MAIN_GetState();
  return st ? &st->panels.planes : nullptr;
}

// Relaxed order is enough here: the radius is a single value and no other data is published with
// it.
double PlanePanels_ProgramRadiusMm() { return gProgramRadiusMm.load(std::memory_order_relaxed); }
void PlanePanels_SetProgramRadiusMm(double mm) { gProgramRadiusMm.store(mm, std::memory_order_relaxed); }

// The panel's radius counts only when above 0. With no main window, or a record still at 0, the
// program's radius is used, 1.0 mm until one is set.
double PlanePanels_CircleRadiusMm() {
  const PlanePanelRecords* r = PlanePanels_Records();
  const double mm = r ? SigLoad(r->plane.circleRadiusMm) : 0.0;
  return mm > 0 ? mm : PlanePanels_ProgramRadiusMm();
}

// ---- the void panels' records and the manual void's class-page choices ----

namespace {
VoidPanelWords* VoidWords(bool manual) {
  PlanePanelRecords* r = PlanePanels_Records();
  return r ? (manual ? &r->manualVoid : &r->autoVoid) : nullptr;
}
}  // namespace

// Loads the record word by word, then lays the words over the parameter struct. Together with the
// reverse copy in VoidPanels_Write this needs both types to have the same size and layout. Without
// a main window the result is all zero.
VoidPanelParam VoidPanels_Read(bool manual) {
  VoidPanelWords words{};
  if (const VoidPanelWords* from = VoidWords(manual))
    for (size_t i = 0; i < std::size(words.w); ++i) words.w[i] = SigLoad(from->w[i]);
  VoidPanelParam p;
  std::memcpy(&p, &words, sizeof p);
  return p;
}

void VoidPanels_Write(bool manual, const VoidPanelParam& p) {
  VoidPanelWords* to = VoidWords(manual);
  if (!to) return;
  VoidPanelWords words;
  std::memcpy(&words, &p, sizeof words);
  for (size_t i = 0; i < std::size(words.w); ++i) SigStore(to->w[i], words.w[i]);
}

// Maps the panel's fields to the void settings; the five clearances are taken by position, so
// their order in the panel record matters.
VoidSettings VoidPanels_Settings(const VoidPanelParam& p) {
  VoidSettings v{};
  v.pinClearance = p.clearances[0];
  v.viaClearance = p.clearances[1];
  v.lineClearance = p.clearances[2];
  v.fillClearance = p.clearances[3];
  v.holeClearance = p.clearances[4];
  std::memcpy(v.excludedNet, p.netName, sizeof v.excludedNet);
  // The copy takes a fixed number of bytes and may bring no terminator, so the last byte is forced
  // to 0; a name filling the field loses its last character.
  v.excludedNet[sizeof v.excludedNet - 1] = 0;
  v.maxPoints = p.maxFigures;
  v.minPerimeter = p.minPerimeter;
  v.hatchAngle = p.carried;
  v.exclusionBits = p.nonTargetBits;
  return v;
}

namespace {
// Null for a null page; the getters below then give 0 and the setters do nothing.
PzbClass* VoidClass(DataPH* cls) { return cls ? static_cast<PzbClass*>(DAM_GetPageData(cls)) : nullptr; }
}  // namespace

int32_t PzbGetVoidSelectMode(DataPH* cls) { return VoidClass(cls) ? VoidClass(cls)->value116 : 0; }
void PzbSetVoidSelectMode(DataPH* cls, int32_t v) {
  if (VoidClass(cls)) VoidClass(cls)->value116 = v;
}
int32_t PzbGetVoidAddSelect(DataPH* cls) { return VoidClass(cls) ? VoidClass(cls)->value120 : 0; }
void PzbSetVoidAddSelect(DataPH* cls, int32_t v) {
  if (VoidClass(cls)) VoidClass(cls)->value120 = v;
}
// The target word is the first of the page's reserved bytes at 368.
int32_t PzbGetVoidTarget(DataPH* cls) {
  // Copied with memcpy because the word lies in raw bytes, which are not to be read through an
  // int32_t pointer.
  int32_t v = 0;
  if (VoidClass(cls)) std::memcpy(&v, VoidClass(cls)->reserved368, sizeof v);
  return v;
}
void PzbSetVoidTarget(DataPH* cls, int32_t v) {
  if (VoidClass(cls)) std::memcpy(VoidClass(cls)->reserved368, &v, sizeof v);
}

// ---- the procedures ----

namespace {

template <typename T>
T Get(const T& field) {
  return SigLoad(field);
}
// T is deduced from both arguments, so the value must have exactly the field's type; hence the
// int32_t(...) and int16_t(...) casts at the calls.
template <typename T>
void Put(T& field, T v) {
  SigStore(field, v);
}

// Lets the procedures run without a main window: their values then go to a spare record, which
// PlanePanels_Records never hands to a command.
PlanePanelRecords& R() {
  static PlanePanelRecords spare{};
  PlanePanelRecords* r = PlanePanels_Records();
  return r ? *r : spare;
}

// Call it last in a handler: the command may read the records as soon as it gets the answer.
void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

// The class page and the system table, written with the design the waiting
// command lends (or, with no command, the design itself).
void WithDesign(const std::function<void(DDMContext*)>& fn) { FigPanelWithDesign(fn); }

bool AskMm(PanelControls& c, double lo, double hi, double* mm) {
  double v = 0;
  // On any result but 1 the caller's *mm stays as it was and nothing may be stored.
  if (QuilletFloat(c.Window(), &v, lo, hi, 1, 0) != 1) return false;
  *mm = v;
  return true;
}

// Limit number n of the environment table in millimetres: a stored 1000 gives 0.01. When no design
// can be lent, lo and hi keep what the caller put there, so callers preset them.
bool SizeLimitMm(int n, double* lo, double* hi) {
  return FigPanelWithDesign([&](DDMContext* ctx) {
    const EnvSizeLimit l = ENV_GetSizeLimit(DDM_Open_EnvironTable(ctx), n);
    *lo = l.min / 100000.0;
    *hi = l.max / 100000.0;
  });
}

// The buttons that exclude each other. The stored edit mode is one of these ids, so a new mode
// button has to be added here to be checked, answered and enabled with the rest.
constexpr int kModeButtons[] = {kPeCornerMove, kPeCornerAdd, kPeCornerDelete, kPeMakeup,  kPeChainDelete, kPeVoidMove,
                                kPeVoidAdd,    kPeVoidDelete, kPeChamfer,     kPeFillet, kPeArcLine};

// The plane edit panel: one edit mode, the size belonging to chamfer or fillet, and two check
// switches. Modes and sizes are answered to the command; the switches go straight to the system
// table without an answer.
class PlaneEditProc : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    Put(R().plane.editMode, int32_t(kPeCornerMove));
    // PZB_Get_PzbClass takes no context, so it is called while the design is lent.
    WithDesign([](DDMContext*) {
      Put(R().plane.filletMm, PzbGetFilletR(PZB_Get_PzbClass()) / kUnitsPerMm);
      Put(R().plane.chamferMm, PzbGetChamferSize(PZB_Get_PzbClass()) / kUnitsPerMm);
    });
    ReadSwitches(c);
  }
  // Each showing starts again at corner move, without an answer, and reads the switches anew since
  // the system table may have changed while the panel was hidden.
  void Shown(PanelControls& c, bool show) override {
    if (!show) return;
    Put(R().plane.editMode, int32_t(kPeCornerMove));
    for (int id : kModeButtons) c.SetCheck(id, id == kPeCornerMove);
    ReadSwitches(c);
    ShowSize(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    // Entering the size field opens the number dialog; the field is not typed into directly.
    if (id == kPeSizeField && code == kPanelFocused) return SizeEntry(c);
    if (code != kPanelClicked) return;
    if (id == kPePlaneDrc || id == kPeShortLine) return Switch(c, id);
    for (int b : kModeButtons)
      if (b == id) {
        Put(R().plane.editMode, int32_t(id));
        for (int o : kModeButtons) c.SetCheck(o, o == id);
        ShowSize(c);
        Answer(id);
        return;
      }
  }

 private:
  // The switches as last read or set. Switch keeps the rule that the short-line check is on only
  // with the plane check on.
  bool drc_ = false, shortLine_ = false;

  void ReadSwitches(PanelControls& c) {
    WithDesign([&](DDMContext* ctx) {
      drc_ = SYS_GetPlaneDrc_OnOff(ctx) != 0;
      shortLine_ = SYS_GetPlaneDrc_ShortLineCheck(ctx) != 0;
    });
    c.SetCheck(kPePlaneDrc, drc_);
    c.SetCheck(kPeShortLine, shortLine_);
  }
  // One label and field pair serves both sizes: it shows the chamfer or the fillet value and is
  // hidden in the other modes.
  void ShowSize(PanelControls& c) {
    const int32_t mode = Get(R().plane.editMode);
    const bool sized = mode == kPeChamfer || mode == kPeFillet;
    c.Show(kPeSizeLabel, sized);
    c.Show(kPeSizeField, sized);
    if (!sized) return;
    c.SetText(kPeSizeLabel, mode == kPeChamfer ? "面取りｻｲｽﾞ" : "Ｒ付けｻｲｽﾞ");
    c.SetText(kPeSizeField, PlanePanels_Format("%7.3lf", mode == kPeChamfer ? Get(R().plane.chamferMm)
                                                                             : Get(R().plane.filletMm)));
  }
  void SizeEntry(PanelControls& c) {
    double lo = 0.01, hi = 99.999, mm = 0;
    SizeLimitMm(7, &lo, &hi);
    if (!AskMm(c, lo, hi, &mm)) return;
    // Read after the dialog has closed, so the size goes to the mode in force then; in a mode
    // without a size the entry is dropped.
    const int32_t mode = Get(R().plane.editMode);
    if (mode != kPeChamfer && mode != kPeFillet) return;
    const int32_t units = dtol(mm * kUnitsPerMm);
    if (mode == kPeChamfer) {
      Put(R().plane.chamferMm, mm);
      WithDesign([units](DDMContext*) { PzbSetChamferSize(PZB_Get_PzbClass(), units); });
    } else {
      Put(R().plane.filletMm, mm);
      WithDesign([units](DDMContext*) { PzbSetFilletR(PZB_Get_PzbClass(), units); });
    }
    c.SetText(kPeSizeField, PlanePanels_Format("%7.3lf", mm));
    Answer(kPeSizeField);
  }
  // Ticking the short-line check with the plane check off turns both on; clearing the plane check
  // clears both. One click can thus change two boxes, so both are redrawn and both values written.
  void Switch(PanelControls& c, int id) {
    const bool on = c.Checked(id);
    if (id == kPePlaneDrc) {
      drc_ = on;
      if (!on) shortLine_ = false;
    } else {
      shortLine_ = on;
      if (on) drc_ = true;
    }
    c.SetCheck(kPePlaneDrc, drc_);
    c.SetCheck(kPeShortLine, shortLine_);
    WithDesign([this](DDMContext* ctx) {
      SYS_SetPlaneDrc_OnOff(ctx, drc_ ? 1 : 0);
      SYS_SetPlaneDrc_ShortLineCheck(ctx, shortLine_ ? 1 : 0);
    });
  }
};

// Serves two panels: the hatch angle alone, or with circle set, the angle and the circle's radius.
class HatchAngleProc : public PanelProc {
 public:
  explicit HatchAngleProc(bool circle) : circle_(circle) {}
  void Create(PanelControls& c) override {
    // The class page holds tenths of a degree: 900 there is 90.0 in the record.
    WithDesign([](DDMContext*) { Put(R().plane.hatchAngle, PzbGetHatchAngle(PZB_Get_PzbClass()) / 10.0); });
    if (circle_) {
      Put(R().plane.circleRadiusMm, PlanePanels_ProgramRadiusMm());
      c.SetText(kCpRadius, PlanePanels_Format("%7.3lf", PlanePanels_ProgramRadiusMm()));
    }
  }
  void Shown(PanelControls& c, bool show) override {
    if (!show) return;
    // There are only two buttons, so any angle above 0, such as 45, shows as 90.
    const bool zero = Get(R().plane.hatchAngle) <= 0;
    c.SetCheck(kHaAngle0, zero);
    c.SetCheck(kHaAngle90, !zero);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (circle_ && id == kCpRadius && code == kPanelFocused) {
      double lo = 0.01, hi = 1500, mm = 0;
      SizeLimitMm(5, &lo, &hi);
      if (!AskMm(c, lo, hi, &mm)) return;
      // Kept in both places: the record serves the running panel, the program's radius fills the
      // field when the panel is created again.
      PlanePanels_SetProgramRadiusMm(mm);
      Put(R().plane.circleRadiusMm, mm);
      c.SetText(kCpRadius, PlanePanels_Format("%7.3lf", mm));
      Answer(0);
      return;
    }
    if (code != kPanelClicked || (id != kHaAngle0 && id != kHaAngle90)) return;
    const bool zero = id == kHaAngle0;
    Put(R().plane.hatchAngle, zero ? 0.0 : 90.0);
    c.SetCheck(kHaAngle0, zero);
    c.SetCheck(kHaAngle90, !zero);
    WithDesign([zero](DDMContext*) { PzbSetHatchAngle(PZB_Get_PzbClass(), zero ? 0 : 900); });
    // The circle panel answers 1 or 2 because 0 already means a new radius there; the plain panel
    // answers the angle itself in tenths of a degree.
    Answer(circle_ ? (zero ? 1 : 2) : (zero ? 0 : 900));
  }

 private:
  bool circle_;
};

// Two independent choices kept as flags. The net name command combines them into its sub-mode:
// delete (2) with box (1) gives 3.
class NetNameProc : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    Put(R().netNameAdd, int32_t(1));
    Put(R().netNameSingle, int32_t(1));
    Show(c);
  }
  void Shown(PanelControls& c, bool show) override {
    if (show) Show(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (code != kPanelClicked) return;
    if (id == kNnAdd || id == kNnDelete)
      Put(R().netNameAdd, int32_t(id == kNnAdd));
    else if (id == kNnSingle || id == kNnBox)
      Put(R().netNameSingle, int32_t(id == kNnSingle));
    else
      return;
    Show(c);
    // Sent even when the clicked button was already on; the command then closes its request and
    // pushes one chosen from the flags just stored.
    Answer(id);
  }

 private:
  static void Show(PanelControls& c) {
    const bool add = Get(R().netNameAdd) != 0, single = Get(R().netNameSingle) != 0;
    c.SetCheck(kNnAdd, add);
    c.SetCheck(kNnDelete, !add);
    c.SetCheck(kNnSingle, single);
    c.SetCheck(kNnBox, !single);
  }
};

// The hatch display panel sends no answer; its choices are only left in the records.
class HatchDispProc : public PanelProc {
 public:
  void Create(PanelControls& c) override {
    Put(R().hatchDisp.level, int16_t(1));
    Put(R().hatchDisp.outline, int32_t(1));
    Put(R().hatchDisp.hatching, int32_t(1));
    c.SetCheck(kHdOutline, true);
    c.SetCheck(kHdHatching, false);
  }
  void Shown(PanelControls& c, bool show) override {
    if (!show) return;
    std::vector<std::string> lines;
    WithDesign([&](DDMContext* ctx) {
      DataPH* t = DDM_Open_LevelTable(ctx);
      const int32_t n = t ? TLV_Get_Level_UseNum(t) : 0;
      // Rows are added in level order from 1, because the list's selection is turned back into a
      // level by position: level 5 is row index 4.
      for (int32_t k = 1; k <= n; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%3d %-32s", int(k), TLV_Get_LevelName(t, int16_t(k)));
        lines.push_back(plat::FromSjis(line));
      }
    });
    std::vector<bool> selected(lines.size(), false);
    const int16_t level = Get(R().hatchDisp.level);
    // A stored level beyond the table selects no row, and the record is left alone.
    if (level >= 1 && size_t(level) <= selected.size()) selected[size_t(level) - 1] = true;
    c.SetList(kHdLevels, lines, selected);
  }
  void Command(PanelControls& c, int id, int code) override {
    if (id == kHdLevels && code == kPanelSelChanged) {
      const std::vector<bool> sel = c.ListSelection(kHdLevels);
      // With several rows selected the last one wins; with none the level stays.
      for (size_t i = 0; i < sel.size(); ++i)
        if (sel[i]) Put(R().hatchDisp.level, int16_t(i + 1));
      return;
    }
    if (code != kPanelClicked || (id != kHdOutline && id != kHdHatching)) return;
    // A click makes the two exclusive: one flag becomes 1 and the other 0.
    const bool outline = id == kHdOutline;
    Put(R().hatchDisp.outline, int32_t(outline));
    Put(R().hatchDisp.hatching, int32_t(!outline));
    c.SetCheck(kHdOutline, outline);
    c.SetCheck(kHdHatching, !outline);
  }
};

}  // namespace

std::string PlanePanels_Format(const char* format, double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Affects the mode buttons only; the size field and the two switches keep their state.
void PlaneEditPanel_Enable(plat::Hwnd panel, int enable) {
  for (int id : kModeButtons) PANEL_EnableControl(panel, id, enable);
}

// Each call makes a fresh procedure with its own members, while the records behind it are shared.
std::unique_ptr<PanelProc> PlaneEditPanelProc() { return std::make_unique<PlaneEditProc>(); }
std::unique_ptr<PanelProc> HatchAnglePanelProc(bool circle) { return std::make_unique<HatchAngleProc>(circle); }
std::unique_ptr<PanelProc> PlaneNetNamePanelProc() { return std::make_unique<NetNameProc>(); }
std::unique_ptr<PanelProc> HatchDispPanelProc() { return std::make_unique<HatchDispProc>(); }
