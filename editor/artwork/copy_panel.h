// The selection panels of the fan and mirror copies as the commands drive
// them: which controls a running copy switches on and off, and the close
// that ends a copy command.
#pragma once
#include <cstdint>

#include "editor/edit/sel_mark.h"
#include "editor/shell/main_state.h"
#include "platform/msgbox.h"

struct DDMContext;

// The fan copy ALL panel (box, polygon, add-select) and the kind-selection
// panels of the fan copy by kind and the mirror copy.
enum CopyPanelType : int { kCopyPanelFanAll = 1, kCopyPanelKinds = 2 };

// Enables (1) or disables (0) the panel's controls. On a kind panel the
// kinds other than figure lines stay off in chain mode, and the chain radio
// follows the figure-line box. Other types do nothing.
void CopyPanelEnable(int type, plat::Hwnd window, const PanelRecord* record, int enable);
// The chain radio of a kind panel alone.
void CopyPanelEnableChain(plat::Hwnd window, int enable);
// The start of a copy command: the button bar on figure data, the panel
// (number n) shown with its controls on (the chain radio off when asked), and
// the design's selection and new-copy marks and work words cleared.
void CopyPanelOpen(int n, int type, plat::Hwnd window, const PanelRecord* record, bool chainOff);
// Controls on, the panel hidden and the selection released.
void CopyPanelClose(DDMContext* ctx, plat::Hwnd view, int type, plat::Hwnd window, const PanelRecord* record);

// The values a copy command reads from its panel at every step.
struct CopyPanelValues {
  int32_t kinds[kSelKinds];  // all on for the fan copy ALL
  int32_t angle;             // thousandths of a degree; 0: not given
  int32_t count;
  int32_t mode;  // SelPanelMode
  int32_t add;   // additional selection
};
// From the record of the panel of the template (248, 249, 390); a missing
// record or zero mode and count read as the panel's creation defaults.
CopyPanelValues CopyPanelRead(int templateId, const PanelRecord* record);
