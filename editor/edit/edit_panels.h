// The option panels of the copy, move and delete commands as the commands
// see them: the records the panels keep in the main window's state (read
// field by field without a lock), the edit option record built from them,
// and the enabling of the panels' controls.
#pragma once
#include <cstdint>

#include "editor/edit/sel_mark.h"
#include "editor/shell/main_state.h"

// Fields of the panels' records (layouts in editor/edit/sel_panel_model.h).
namespace edit_panel {
// A field read or written as the one word it is, relaxed: the panel writes
// on the UI thread while the command reads on its own.
int32_t Get(const PanelRecord* rec, int word);
void Set(PanelRecord* rec, int word, int32_t value);
}  // namespace edit_panel

// The panel number of an edit type (3-8), 0 for others, and its template.
int EditPanelNumber(int32_t editType);
int EditPanelTemplate(int32_t editType);
// The prompt of the selection: 101 copy, 100 move, 102 delete.
int EditPromptNo(int32_t editType);
// The copy count for the copy types, 1 for the move types, else 0.
int32_t EditRepeatCount(const SelKindFilter& rec);

// Fills the edit option record of the type from its panel's record in st
// (null: the panels' creation defaults).
void EditParamLoad(MainWndState* st, int32_t editType, SelKindFilter& rec);

// Enables (1) or disables (0) one control of a panel window. The panels'
// windows install this; until then it does nothing. Tests record it.
extern void (*gSelPanelEnableControl)(plat::Hwnd panel, int controlId, int on);

// Button bar data kind 1 and the type's panel shown with its controls on.
void EditPanelShow(SelKindFilter& rec);
// The type's panel controls on or off, keeping the panel's own rules.
void EditPanelEnable(SelKindFilter& rec, int on);
// Whether a running edit command holds its selection on the panel of this
// template (its controls were turned off): the panel's own refresh then
// leaves them off.
bool EditPanelHeld(int templateId);
// Controls on, the panel hidden, the selection released.
void EditPanelClose(DDMContext* ctx, plat::Hwnd view, SelKindFilter& rec);
