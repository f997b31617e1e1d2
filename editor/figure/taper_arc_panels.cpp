// The arc-taper and surface-mount taper panels: their procedures on the
// shared taper values, the class page and the common settings page.
//
// NOTES ON THE DESIGN
// (1) The record mirrors the pages: it is filled from them when a panel is
//     made, and every change goes to the record at once and to the page
//     through PanelDesignWork (made at the next event when the command is at
//     work). Creation reads that cannot run then run at the next event too,
//     before anything else the panel does.
// (2) Only the values the command needs at once are announced: the taper
//     value, the via and line numbers, the error level and panel 103's mode.
//     The mode radios of the arc-taper panels, the error switch, the error
//     line number and panel 103's length and width are read when the command
//     next needs them.
// (3) Changing the via kind on panel 74 clears the via number: a via number
//     is no defined-via number.
#include "editor/figure/taper_arc_panels.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/pds_taper.h"
#include "core/db/figures/via_kind.h"
#include "core/db/store/page_store.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/figure/fig_panels.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

using namespace taper_values;

constexpr uint32_t kViaTableCode = 0x2070, kDefViaTableCode = 0x2060, kLineTableCode = 0x2080;

void Answer(int value) { DIN_Answer(DIN_ANS_PANEL, value, nullptr); }

// The via kind is the class page's word at 20, kept without an accessor.
int32_t ViaKindOf(const DataPH* cls) {
  int32_t v = 0;
  if (cls) std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(cls)) + offsetof(PdlClass, taperValue20), 4);
  return v;
}
void SetViaKind(DataPH* cls, int32_t v) {
  if (cls) std::memcpy(static_cast<char*>(DAM_GetPageData(cls)) + offsetof(PdlClass, taperValue20), &v, 4);
}

// The stored line of a drop-down list: the first selected, as a number
// (index + 1), or 0.
int PickedNumber(PanelControls& c, int id) {
  const std::vector<bool> sel = c.ListSelection(id);
  for (size_t i = 0; i < sel.size(); ++i)
    if (sel[i]) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<bool> Selecting(size_t count, int stored) {
  std::vector<bool> sel(count, false);
  if (stored >= 1 && static_cast<size_t>(stored) <= count) sel[size_t(stored - 1)] = true;
  return sel;
}

// The error output's controls, shared by panels 17, 74 and 103: the switch
// and the two lists, and their events.
class ErrorOutput {
 public:
  ErrorOutput(PanelRecord* rec, PanelDesignWork& design) : rec_(rec), design_(design) {}

  void Show(PanelControls& c) {
    c.SetCheck(kTaperErrorOut, PanelGet(rec_, kErrorOutput) != 0);
    FigPanelWithDesign([&](DDMContext* ctx) {
      LevelComboFill(c, kTaperErrorLevel, ctx, PanelGet(rec_, kErrorLevel));
      LineNoComboFill(c, kTaperErrorLineNo, ctx, PanelGet(rec_, kErrorLineNo));
    });
  }
  // True when the event was one of its controls'.
  bool Command(PanelControls& c, int id, int code) {
    if (id == kTaperErrorOut && code == kPanelClicked) {
      const int32_t on = PanelGet(rec_, kErrorOutput) ? 0 : 1;
      PanelSet(rec_, kErrorOutput, on);
      c.SetCheck(kTaperErrorOut, on != 0);
      design_.Do([on](DDMContext*) { PdlSetArcTaperErrOut(PDL_Get_PdlClass(), on); });
      return true;
    }
    if (id == kTaperErrorLevel && code == kPanelSelChanged) {
      const int n = PickedNumber(c, id);
      if (n == 0) return true;
      PanelSet(rec_, kErrorLevel, static_cast<int16_t>(n));
      design_.Do([n](DDMContext*) { PdlSetArcTaperErrLevel(PDL_Get_PdlClass(), n); });
      Answer(0);
      return true;
    }
    if (id == kTaperErrorLineNo && code == kPanelSelChanged) {
      const int n = PickedNumber(c, id);
      if (n == 0) return true;
      PanelSet(rec_, kErrorLineNo, n);
      design_.Do([n](DDMContext*) { PdlSetArcTaperErrLineNo(PDL_Get_PdlClass(), n); });
      return true;
    }
    return false;
  }
  // The record's error fields from the class page.
  static void Read(PanelRecord* rec, const DataPH* cls) {
    PanelSet(rec, kErrorOutput, PdlGetArcTaperErrOut(cls));
    PanelSet(rec, kErrorLevel, PdlGetArcTaperErrLevel(cls));
    PanelSet(rec, kErrorLineNo, PdlGetArcTaperErrLineNo(cls));
  }

 private:
  PanelRecord* rec_;
  PanelDesignWork& design_;
};

// Panels 16, 17 and 74.
class ArcTaperPanel : public PanelProc {
 public:
  ArcTaperPanel(PanelRecord* rec, bool errors, bool viaKinds)
      : rec_(rec), errors_(errors), viaKinds_(viaKinds), error_(rec, design_) {}

  void Create(PanelControls& c) override {
    PanelRecord* rec = rec_;
    design_.Do([rec](DDMContext*) {
      const DataPH* cls = PDL_Get_PdlClass();
      if (!cls) return;
      PanelSet(rec, kMode, PdlGetArcTaperMode(cls));
      PanelSet(rec, kTaperLength, PdlGetArcTaperLength(cls) / kUnitsPerMm);
      PanelSet(rec, kTaperRadius, PdlGetArcTaperR(cls) / kUnitsPerMm);
      PanelSet(rec, kViaKind, ViaKindOf(cls));
      PanelSet(rec, kViaNo, PdlGetArcTaperViaNo(cls));
      PanelSet(rec, kLineNo, PdlGetArcTaperLineNo(cls));
      ErrorOutput::Read(rec, cls);
    });
    if (errors_) error_.Show(c);
  }
  void Shown(PanelControls& c, bool on) override {
    design_.Flush();
    if (!on) return;
    ShowMode(c);
    ShowViaNo(c);
    c.SetText(kTaperLineNoEdit, FigPanelFormat(" %3d ", PanelGet(rec_, kLineNo)));
    if (errors_) error_.Show(c);
    if (viaKinds_) ShowViaKind(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    design_.Flush();
    if (errors_ && error_.Command(c, id, code)) return;
    if (code == kPanelClicked && (id == kTaperByLength || id == kTaperByRadius)) {
      const int32_t mode = id == kTaperByRadius ? 1 : 0;
      PanelSet(rec_, kMode, mode);
      design_.Do([mode](DDMContext*) { PdlSetArcTaperMode(PDL_Get_PdlClass(), mode); });
      ShowMode(c);
    } else if (code == kPanelFocused && id == kTaperValueEdit) {
      double mm = 0;
      if (QuilletFloat(c.Window(), &mm, 0, 100, 1, 0) != 1) return;
      const bool radius = PanelGet(rec_, kMode) == 1;
      PanelSet(rec_, radius ? kTaperRadius : kTaperLength, mm);
      const int32_t units = FigPanelUnits(mm);
      design_.Do([radius, units](DDMContext*) {
        DataPH* cls = PDL_Get_PdlClass();
        radius ? PdlSetArcTaperR(cls, units) : PdlSetArcTaperLength(cls, units);
      });
      c.SetText(kTaperValueEdit, FigPanelFormat("%7.3lf", mm));
      Answer(0);
    } else if (code == kPanelFocused && (id == kTaperViaNoEdit || id == kTaperLineNoEdit)) {
      const bool line = id == kTaperLineNoEdit;
      const uint32_t table = line ? kLineTableCode : DefinedVias() ? kDefViaTableCode : kViaTableCode;
      int32_t maximum = 0, v = 0;
      if (!FigPanelWithDesign([&](DDMContext* ctx) { maximum = SYS_GetTblMax(ctx, table); })) return;
      if (QuilletInteger(c.Window(), &v, 0, maximum, 1, 0) != 1) return;
      PanelSet(rec_, line ? kLineNo : kViaNo, v);
      design_.Do([line, v](DDMContext*) {
        line ? PdlSetArcTaperLineNo(PDL_Get_PdlClass(), v) : PdlSetArcTaperViaNo(PDL_Get_PdlClass(), v);
      });
      if (line)
        c.SetText(kTaperLineNoEdit, FigPanelFormat(" %3d ", v));
      else
        ShowViaNo(c);
      Answer(0);
    } else if (viaKinds_ && code == kPanelClicked && (id == kTaperVia || id == kTaperDefVia)) {
      const int32_t kind = id == kTaperDefVia ? 1 : 0;
      if (PanelGet(rec_, kViaKind) != kind) {
        PanelSet(rec_, kViaKind, kind);
        PanelSet(rec_, kViaNo, 0);
        design_.Do([kind](DDMContext*) {
          SetViaKind(PDL_Get_PdlClass(), kind);
          PdlSetArcTaperViaNo(PDL_Get_PdlClass(), 0);
        });
        ShowViaNo(c);
      }
      ShowViaKind(c);
    }
  }

 private:
  bool DefinedVias() const { return viaKinds_ && PanelGet(rec_, kViaKind) == 1; }
  void ShowMode(PanelControls& c) {
    const bool radius = PanelGet(rec_, kMode) == 1;
    c.SetCheck(kTaperByLength, !radius);
    c.SetCheck(kTaperByRadius, radius);
    c.SetText(kTaperValueEdit, FigPanelFormat("%7.3lf", PanelGet(rec_, radius ? kTaperRadius : kTaperLength)));
  }
  void ShowViaNo(PanelControls& c) {
    const int32_t n = PanelGet(rec_, kViaNo);
    c.SetText(kTaperViaNoEdit, FigPanelFormat(DefinedVias() && n != 0 ? " A%d " : " %3d ", n));
  }
  void ShowViaKind(PanelControls& c) {
    c.SetCheck(kTaperVia, PanelGet(rec_, kViaKind) == 0);
    c.SetCheck(kTaperDefVia, PanelGet(rec_, kViaKind) == 1);
  }

  PanelRecord* rec_;
  bool errors_, viaKinds_;
  PanelDesignWork design_;
  ErrorOutput error_;
};

// Panel 103.
class SmdTaperPanel : public PanelProc {
 public:
  explicit SmdTaperPanel(PanelRecord* rec) : rec_(rec), error_(rec, design_) {}

  void Create(PanelControls& c) override {
    PanelRecord* rec = rec_;
    design_.Do([rec](DDMContext* ctx) {
      if (DataPH* pds = DDM_Open_PDSCommon(ctx)) {
        PanelSet(rec, kSelectionMode, PdsTaperGet(pds).mode);
        PanelSet(rec, kTaperWidth, PdsTaperWidthGet(pds));
      }
      if (const DataPH* cls = PDL_Get_PdlClass()) {
        PanelSet(rec, kTaperLength, PdlGetArcTaperLength(cls) / kUnitsPerMm);
        ErrorOutput::Read(rec, cls);
      }
    });
    error_.Show(c);
    c.SetText(kSmdTaperLength, FigPanelFormat("%7.4lf", PanelGet(rec_, kTaperLength)));
    ShowMode(c);
  }
  void Shown(PanelControls& c, bool on) override {
    design_.Flush();
    if (!on) return;
    c.SetText(kSmdTaperLength, FigPanelFormat("%7.4lf", PanelGet(rec_, kTaperLength)));
    c.SetText(kSmdTaperWidth, FigPanelFormat("%7.4lf", PanelGet(rec_, kTaperWidth) / kUnitsPerMm));
    error_.Show(c);
    ShowMode(c);
  }
  void Command(PanelControls& c, int id, int code) override {
    design_.Flush();
    if (error_.Command(c, id, code)) return;
    if (code == kPanelFocused && (id == kSmdTaperLength || id == kSmdTaperWidth)) {
      // The focus goes off every control, so the next click opens the box again.
      c.FocusTo(0);
      double mm = 0;
      if (QuilletFloat(c.Window(), &mm, 0, 100, 1, 0) != 1) return;
      const int32_t units = FigPanelUnits(mm);
      if (id == kSmdTaperLength) {
        PanelSet(rec_, kTaperLength, mm);
        design_.Do([units](DDMContext*) { PdlSetArcTaperLength(PDL_Get_PdlClass(), units); });
      } else {
        PanelSet(rec_, kTaperWidth, units);
        design_.Do([units](DDMContext* ctx) { PdsTaperWidthPut(DDM_Open_PDSCommon(ctx), units); });
      }
      c.SetText(id, FigPanelFormat("%7.4lf", mm));
    } else if (code == kPanelClicked && (id == kSmdTaperSingle || id == kSmdTaperBox)) {
      const int32_t mode = id == kSmdTaperBox ? 2 : 0;
      PanelSet(rec_, kSelectionMode, mode);
      design_.Do([mode](DDMContext* ctx) {
        DataPH* pds = DDM_Open_PDSCommon(ctx);
        PdsTaper t = PdsTaperGet(pds);
        t.mode = mode;
        PdsTaperPut(pds, t);
      });
      ShowMode(c);
      Answer(mode);
    }
  }

 private:
  // Neither radio for a mode of neither 0 nor 2.
  void ShowMode(PanelControls& c) {
    const int32_t mode = PanelGet(rec_, kSelectionMode);
    c.SetCheck(kSmdTaperSingle, mode == 0);
    c.SetCheck(kSmdTaperBox, mode == 2);
  }

  PanelRecord* rec_;
  PanelDesignWork design_;
  ErrorOutput error_;
};

}  // namespace

void LevelComboFill(PanelControls& c, int id, DDMContext* ctx, int stored) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  const int32_t count = levels ? TLV_Get_Level_UseNum(levels) : 0;
  std::vector<std::string> lines;
  for (int32_t k = 1; k <= count; ++k) {
    const char* name = TLV_Get_LevelName(levels, static_cast<int16_t>(k));
    const std::string bounded(name, strnlen(name, sizeof(LevelRec::name)));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%-32s", bounded.c_str());
    lines.push_back(plat::FromSjis(buf));
  }
  c.SetList(id, lines, Selecting(lines.size(), stored));
}

void LineNoComboFill(PanelControls& c, int id, DDMContext* ctx, int stored) {
  void* table = ctx ? DDM_Open_LineLineTable(ctx) : nullptr;
  const int32_t count = table ? TLL_Get_ZLinTbl_UseNum(table) : 0;
  std::vector<std::string> lines;
  for (int32_t n = 1; n <= count; ++n) lines.push_back(FigPanelFormat(" %3d ", static_cast<int>(n)));
  c.SetList(id, lines, Selecting(lines.size(), stored));
}

std::unique_ptr<PanelProc> ArcTaperPanelProc(PanelRecord* record) {
  return std::make_unique<ArcTaperPanel>(record, false, false);
}
std::unique_ptr<PanelProc> ArcTaperErrPanelProc(PanelRecord* record) {
  return std::make_unique<ArcTaperPanel>(record, true, false);
}
std::unique_ptr<PanelProc> ArcTaperViaPanelProc(PanelRecord* record) {
  return std::make_unique<ArcTaperPanel>(record, true, true);
}
std::unique_ptr<PanelProc> SmdTaperPanelProc(PanelRecord* record) { return std::make_unique<SmdTaperPanel>(record); }
