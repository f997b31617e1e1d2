// Joining a design another editor on this machine already serves: the second
// designer's start in concurrent design.
#pragma once
#include "platform/msgbox.h"

// In concurrent design, when this process's manager found its port served by
// another editor's manager: joins that design as a child member, runs the
// synchronisation (the others write their snapshot) and takes the serving
// editor's snapshot as the design, element numbers as written. 1 joined, 0
// failed (the client is released and a box said why), -1 when this editor
// is the one that serves (it joins as the parent).
int MAIN_JoinRunningDesign(plat::Hwnd window);
