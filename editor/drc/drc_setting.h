// The "DRC設定" command: the report files named after the open design, the
// options dialog, the confirmation before a run that compares nets, the run,
// its end message and the result list. Further designers may not join while
// it runs.
#pragma once
#include <cstdint>

#include "dialogs/options/drc_options_model.h"
#include "platform/msgbox.h"

struct DDMContext;
struct DRCParam;

// The options dialog (dialog 158) over the context's copies, DLG_Drc, and its
// test hook come from the dialog library.

// The windows of the command, replaceable for tests: the confirmation
// dialog (0 run, 1 back to the options) and the result list.
struct DrcSettingUi {
  int (*confirm)(plat::Hwnd view, const DRCParam* param);
  int (*resultList)(plat::Hwnd view);
};
const DrcSettingUi& DrcSetting_Ui();
// DrcSetting_SetUi(nullptr) puts the program's windows back.
void DrcSetting_SetUi(const DrcSettingUi* ui);

// The end message of a run for the figure-line warning and the part outline
// error (its string id, *icon the box's icon flags); 0 for a warning outside
// 0..2, which shows nothing.
int DrcSetting_EndMessage(int32_t warning, int32_t outlineError, unsigned* icon);

// The run itself with the windows of the command (the handler's body
// between its bracket): the view owns the boxes.
void DrcSetting_Run(plat::Hwnd view, plat::Hwnd mainWindow);
