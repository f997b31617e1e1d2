// The option panels: small hidden child dialogs of the main window that the
// running command shows under the side menu list while it works.
//
// Panels are numbered 1 to 103 (55, 56, 91 and 94 have none); two more
// entries have no number and are made but never shown. Some panels share one
// value record, so a change in one is seen by the others.
#pragma once
#include <cstdint>

#include "editor/shell/main_state.h"

struct PanelTblRec {
  plat::Hwnd* slot;     // where the panel's window is kept
  uint16_t templateId;  // the panel's dialog template
  int16_t number;       // 1-103, or 0 for the two panels that are never shown
  PanelRecord* record;  // the values the panel edits and its commands read
};

// The panel table of st (kPanelCount entries) in a heap block the caller
// frees with MemFree; its size in bytes goes to out_size. Null when the block
// cannot be had.
PanelTblRec* PanelTable(MainWndState* st, int* out_size);

// Makes every panel, hidden, and keeps its window in its slot (a panel that
// cannot be made keeps a null slot). 0 when the table cannot be built.
int PANEL_CreateAll(MainWndState* st);
// Shows panel n under the side menu list: 1, or 0 when n has no panel (n
// still becomes the active number). A panel already shown is hidden first.
int PANEL_Show(int n);
// Hides the active panel: 1, or 0 when there is none.
int PANEL_Hide();
// Destroys and makes every panel again with all records cleared (message
// 1037): 1, or 0 when a panel window could not be destroyed.
int PANEL_RecreateAll(MainWndState* st);
// The window of the active panel, or null.
plat::Hwnd PANEL_ActiveWindow(const MainWndState* st);
// The window of option panel n, or null.
plat::Hwnd PANEL_Window(const MainWndState* st, int n);
// The number of the panel table's entry (0 for the panels never shown).
int PANEL_NumberAt(int entry);
// The record panel n edits, or null when n has no panel.
PanelRecord* PANEL_Record(MainWndState* st, int n);
