// The assign edit dialogs: "アサイン編集" (the prefix list and its four
// modes) and, from its mode 2, "アサイン編集－更新（名指定）". Called on any
// thread: the dialog runs on the user-interface thread while the caller waits,
// and its buttons change the design through the caller's context.
#pragma once
#include <functional>
#include <string>

#include "core/db/store/design_context.h"
#include "editor/nets/assign_edit_model.h"
#include "platform/window_class.h"

// 1 when "実行" in the count-up mode built the count-up list, 0 after EXIT.
// The remembered log name follows the dialog's at every "実行".
int AssignEditDlg_Run(plat::Hwnd owner, AssignEditSettings* s, DDMContext* ctx, std::string* rememberedLog);

// Answers every run instead of the screen while set, on the caller's thread
// (tests of the command); an empty function puts the dialog back.
using AssignEditRunner = std::function<int(AssignEditSettings* s, DDMContext* ctx, std::string* rememberedLog)>;
void AssignEditDlg_SetRunner(AssignEditRunner runner);
