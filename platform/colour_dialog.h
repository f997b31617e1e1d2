// The colour chooser: the system's dialog for picking one colour, fully
// opened, started on a given colour, with 16 custom colours. Any thread may
// ask: it runs on the UI thread while the caller waits. Tests install a hook
// that answers from a script.
#pragma once
#include <array>
#include <functional>

#include "platform/dc.h"
#include "platform/msgbox.h"

namespace plat {

struct ColourDialogCall {
  Hwnd owner = nullptr;                // null: the active window
  ColorRef initial = 0;                // 0x00BBGGRR
  std::array<ColorRef, 16> custom{};   // the custom colours offered
};

// True with *chosen set when the user chose a colour; false after Cancel.
bool RunColourDialog(const ColourDialogCall& call, ColorRef* chosen);

// The hook answers every colour chooser instead of the screen while set
// (tests): true and the colour, or false for Cancel. An empty function
// removes it.
using ColourDialogHook = std::function<bool(const ColourDialogCall&, ColorRef* chosen)>;
void SetColourDialogHook(ColourDialogHook hook);

}  // namespace plat
