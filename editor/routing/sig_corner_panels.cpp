// The corner panels (see sig_corner_panels.h).
//
// NOTES ON THE DESIGN
// (1) A size of 0 would make the commands round or cut nothing: the panels
//     make it 1.000 mm whenever they are made or shown.
// (2) The mode radios are not exclusive by themselves: a click sets the mode
//     of the clicked button and every event shows both from the record, so
//     a click on the current mode leaves it checked (and still gives the
//     command a fresh request of that mode).
// (3) The size boxes keep to the environment's limits, read from the design;
//     while the design cannot be reached (the command works) no box opens.
#include "editor/routing/sig_corner_panels.h"

#include <cstdio>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "editor/figure/fig_panels.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet.h"

namespace {

std::string Size(double v) {
  char b[48];
  std::snprintf(b, sizeof b, "%.3lf", v);
  return b;
}

void DefaultSize(double& field) {
  if (SigLoad(field) == 0.0) SigStore(field, 1.0);
}

class CornerPanel : public PanelProc {
 public:
  explicit CornerPanel(int templateId) : tmpl_(templateId) {}

  void Create(PanelControls& c) override {
    SigRouteSettings* s = SigRoute_Settings();
    if (SigLoad(s->cornerFlagA) != 0 && SigLoad(s->cornerFlagB) != 0) {
      SigStore(s->cornerFlagA, 1);
      SigStore(s->cornerFlagB, 1);
    }
    FigPanelWithDesign([&](DDMContext* ctx) {
      if (const EnvironTable* env = DDM_Open_EnvironTable(ctx)) SigStore(s->cornerContrast, env->contrast);
    });
    for (int id : {kSigCornerDrc, kSigCornerContrast}) c.Enable(id, false);
    if (tmpl_ == kSigPairFilletTemplate)
      for (int id : {kSigCornerSingle, kSigCornerBox}) c.Enable(id, false);
    Show(c);
  }
  void Shown(PanelControls& c, bool on) override {
    if (on) Show(c);
  }

  void Command(PanelControls& c, int id, int code) override {
    SigRouteSettings* s = SigRoute_Settings();
    if (code == kPanelFocused && (id == kSigCornerFilletSize || id == kSigCornerChamferSize)) {
      c.FocusTo(id);
      const bool fillet = id == kSigCornerFilletSize;
      EnvSizeLimit lim{};
      if (!FigPanelWithDesign([&](DDMContext* ctx) {
            lim = ENV_GetSizeLimit(DDM_Open_EnvironTable(ctx), fillet ? kSigFilletSizeLimit : kSigChamferSizeLimit);
          }))
        return;
      double v = 0.0;
      if (QuilletFloat(c.Window(), &v, lim.min / kUnitsPerMm, lim.max / kUnitsPerMm, 1, 0) != 1) return;
      SigStore(fillet ? s->filletMm : s->chamferMm, v);
      c.SetText(id, Size(v));
      return;
    }
    if (code != kPanelClicked) return;
    switch (id) {
      case kSigCornerSingle:
      case kSigCornerBox:
        SigStore(s->cornerMode, id == kSigCornerBox ? 1 : 0);
        Show(c);
        DIN_Answer(DIN_ANS_PANEL, 0, nullptr);
        return;
      case kSigCornerDrc:
        SigStore(s->cornerDrc, SigLoad(s->cornerDrc) ? 0 : 1);
        break;
      case kSigCornerContrast: {
        const int32_t on = SigLoad(s->cornerContrast) ? 0 : 1;
        SigStore(s->cornerContrast, on);
        FigPanelWithDesign([&](DDMContext* ctx) {
          if (EnvironTable* env = DDM_Open_EnvironTable(ctx)) env->contrast = on;
        });
        break;
      }
      default: return;
    }
    Show(c);
  }

 private:
  void Show(PanelControls& c) {
    SigRouteSettings* s = SigRoute_Settings();
    DefaultSize(s->filletMm);
    DefaultSize(s->chamferMm);
    const int32_t mode = SigLoad(s->cornerMode);
    c.SetCheck(kSigCornerSingle, mode == 0);
    c.SetCheck(kSigCornerBox, mode == 1);
    c.SetText(kSigCornerFilletSize, Size(SigLoad(s->filletMm)));
    c.SetText(kSigCornerChamferSize, Size(SigLoad(s->chamferMm)));
    c.SetCheck(kSigCornerDrc, SigLoad(s->cornerDrc) == 0);
    c.SetCheck(kSigCornerContrast, SigLoad(s->cornerContrast) == 0);
  }
  int tmpl_;
};

}  // namespace

std::unique_ptr<PanelProc> SigCornerPanelsProc(int templateId) { return std::make_unique<CornerPanel>(templateId); }
