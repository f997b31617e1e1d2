// The part choice list's window.
#pragma once
#include "editor/parts/pick_choice_model.h"

// Runs the chooser on the view: 1 chosen (param->list is the chosen one),
// 0 closed without a choice.
int PickChoiceDlg_Run(plat::Hwnd view, PickChoiceParam* param);
