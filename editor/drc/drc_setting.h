// The "DRC設定" command: the report files named after the open design, the
// options dialog, the confirmation before a run that compares nets, the run,
// its end message and the result list. Further designers may not join while
// it runs.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

struct DDMContext;
struct DRCParam;

// The options dialog (dialog 158) over the context's copies: units digit 1
// "閉じる", 2 "ｷｬﾝｾﾙ", 3 "DRC実行"; tens digit 1 when the level settings were
// edited and confirmed from the dialog. Until the dialog library has it, a
// stand-in answers 3 and leaves the copy as it is; tests script it.
int DLG_Drc(DDMContext* ctx);
// The stand-in's answer from now on (null: 3 again).
void DLG_DrcSetTestHook(int (*answer)(DDMContext* ctx));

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
