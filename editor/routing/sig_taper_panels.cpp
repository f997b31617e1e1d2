// The signal taper panels (see sig_taper_panels.h). Their procedure is the
// one every taper panel shares (editor/edit/taper_panels.h); here are their
// controls and their record, the taper words of the shared signal settings.
#include "editor/routing/sig_taper_panels.h"

#include <initializer_list>

#include "core/editops/sig_route_settings.h"
#include "editor/edit/edit_panels.h"
#include "editor/edit/taper_panels.h"
#include "editor/routing/route_panels.h"

namespace {

// Connects the taper record of the shared routing settings to the common taper panel procedure.
// That procedure reads and writes through Get and Put, which convert between PanelValues and
// PdsTaper by position, so both must keep the same order of the seven words. The commands read the
// same record through SigTaper_Settings and switch controls through the Enable functions.
class SettingsWords : public TaperWords {
 public:
  PdsTaper Get() const override {
    const PanelValues v = SigTaperSnapshot(SigRoute_Settings()->taper);
    return {v.smooth, v.taperLength, v.numberingKind, v.viaNo, v.defViaNo, v.lineNo, v.boxMode};
  }
  void Put(const PdsTaper& t) override {
    SigTaperStore(SigRoute_Settings()->taper,
                  PanelValues{t.smooth, t.length, t.defViaFlag, t.viaNo, t.defViaNo, t.lineNo, t.mode});
  }
};

// Also positional: the order must match the members of TaperPanelIds.
constexpr TaperPanelIds kIds{kSigTaperSmooth, kSigTaperLength, kSigTaperVia,    kSigTaperDefVia,
                             kSigTaperNumber, kSigTaperLine,   kSigTaperSingle, kSigTaperBox};

// Controls are switched through a hook; while it is not set, the calls do nothing.
void Enable(plat::Hwnd panel, std::initializer_list<int> ids, int on) {
  if (!gSelPanelEnableControl) return;
  for (int id : ids) gSelPanelEnableControl(panel, id, on);
}

}  // namespace

PanelValues SigTaper_Settings() { return SigTaperSnapshot(SigRoute_Settings()->taper); }

void SigTaperPanel_EnableModes(plat::Hwnd panel, int on) { Enable(panel, {kSigTaperSingle, kSigTaperBox}, on); }
void SigTaperDelPanel_EnableModes(plat::Hwnd panel, int on) { Enable(panel, {kSigTaperSingle, kSigTaperBox}, on); }
void SigTaperPanel_EnableViaLine(plat::Hwnd panel, int on) {
  Enable(panel,
         {kSigTaperVia, kSigTaperDefVia, kSigTaperNumber, kSigTaperViaGroup, kSigTaperLine, kSigTaperLineGroup,
          kSigTaperNumberGroup},
         on);
}

// Each call gives the procedure its own SettingsWords, but all of these work on the one shared
// record.
std::unique_ptr<PanelProc> SigTaperPanelProc(bool modeOnly) {
  return TaperWordsPanelProc(std::make_unique<SettingsWords>(), kIds, modeOnly);
}
