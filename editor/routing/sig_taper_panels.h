// The signal taper panels: 80 (smooth switch, taper length, via or
// defined-via number, line number and the single/box mode) for the taper
// creating commands, and 81 (the mode alone) for taper deletion. Both keep
// the seven taper words in the shared signal settings and in the design's
// common settings page, so a mode chosen for deletion is the mode of the
// next creation and the other way round.
#pragma once
#include <memory>

#include "core/editops/taper_panel_values.h"
#include "editor/shell/panel_proc.h"
#include "platform/msgbox.h"

inline constexpr int kSigTaperPanelNo = 80, kSigTaperDelPanelNo = 81;
inline constexpr int kSigTaperTemplate = 298, kSigTaperDelTemplate = 299;

enum : int {
  kSigTaperSmooth = 1736,
  kSigTaperSingle = 1737,
  kSigTaperBox = 1738,
  kSigTaperLength = 1740,
  kSigTaperVia = 1741,
  kSigTaperDefVia = 1742,
  kSigTaperNumber = 1743,
  kSigTaperLine = 1744,
  kSigTaperViaGroup = 1904,
  kSigTaperLineGroup = 1905,
  kSigTaperNumberGroup = 1906,
};

// The taper words as the commands read them (one snapshot).
PanelValues SigTaper_Settings();

// The single/box buttons of panel 80 and of panel 81 on or off; the via
// kind, via number and line number controls of panel 80 on or off.
void SigTaperPanel_EnableModes(plat::Hwnd panel, int on);
void SigTaperDelPanel_EnableModes(plat::Hwnd panel, int on);
void SigTaperPanel_EnableViaLine(plat::Hwnd panel, int on);

std::unique_ptr<PanelProc> SigTaperPanelProc(bool modeOnly);
void SigTaperPanelWindows_Register();
