// The netlist update dialog ("ﾈｯﾄﾘｽﾄ更新") and its result dialog
// ("ネットリスト更新") over Qt. The update dialog stays open after a run of
// its OK; it ends with "ｷｬﾝｾﾙ". Runs on the UI thread over the design context
// the waiting command lends.
#pragma once
#include "core/db/store/design_context.h"
#include "editor/common/netlist_update_names.h"
#include "platform/window_class.h"

int NetListUpdateDlg_Run(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p);
// The result dialog: 1 after OK (the edits applied), 0 after Cancel.
int NetListUpdateResultDlg_Run(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, NetListUpdateParam* p);
