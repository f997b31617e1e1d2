// The figure-taper option panels: 300 (panel 82: smooth switch, taper length,
// via or defined-via number, line number and the single/box mode) and 301
// (panel 83: the mode only), on one shared record that mirrors the taper
// words of the design's common settings page. Also the enable operations the
// taper and arc-taper commands call on these panels and on panel 449, and
// the procedure every panel of the seven taper words is made of (the signal
// taper panels use it with their own controls and record).
#pragma once
#include <memory>

#include "core/db/figures/pds_taper.h"
#include "editor/shell/main_state.h"
#include "editor/shell/panel_proc.h"
#include "platform/msgbox.h"

inline constexpr int kTaperPanelNo = 82, kTaperModePanelNo = 83;

// The shared record (null state: all zero).
PdsTaper TaperPanel_Record(MainWndState* st);

void SingleBoxPanel_Enable(plat::Hwnd panel, int on);
void SingleBoxPanel_Enable2(plat::Hwnd panel, int on);
void TaperPanel_EnableWidth(plat::Hwnd panel, int on);
void TaperPanel_EnableNumbers(plat::Hwnd panel, int on);

std::unique_ptr<PanelProc> TaperPanelProc(PanelRecord* record, bool modeOnly);

// A taper panel's controls and the record its seven words live in.
struct TaperPanelIds {
  int smooth, length, via, defVia, number, line, single, box;
};
class TaperWords {
 public:
  virtual ~TaperWords() = default;
  virtual PdsTaper Get() const = 0;
  virtual void Put(const PdsTaper& t) = 0;
};
// The procedure of a taper panel: the page's words into the record when it
// is made and shown, every change into both, a mode click answered to the
// waiting request (kind 7, the mode 0 or 2). modeOnly: the panel has the two
// mode buttons alone.
std::unique_ptr<PanelProc> TaperWordsPanelProc(std::unique_ptr<TaperWords> words, const TaperPanelIds& ids,
                                               bool modeOnly);
void TaperPanelWindows_Register();
