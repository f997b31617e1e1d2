// The netlist edit dialog ("ＱＮ―ＴＯＬＶＡ  ネットリスト編集") over Qt: 1 after OK
// (the edits applied and logged), 0 after Cancel or when it closes at once.
// Runs on the UI thread over the design context the waiting command lends.
#pragma once
#include <string>

#include "core/db/store/design_context.h"
#include "platform/window_class.h"

int NetListEditDlg_Run(plat::Hwnd owner, DDMContext* ctx, plat::Hwnd view, std::string* logPath);
