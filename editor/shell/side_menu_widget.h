// The side menu list window (object name its control id 135) and the view's
// pop-up menu.
#pragma once
#include "platform/msgbox.h"

// Makes the list and shows the top group.
plat::Hwnd SIDEMENU_CreateWindow(plat::Hwnd parent);
// Shows the view's pop-up menu centred on screen point (x, y), keeping it in
// the main window's state; the chosen id is posted to the main window.
void SIDEMENU_ShowPopup(int x, int y);
// Builds the pop-up again and shows it where it was (new check marks).
void SIDEMENU_ShowPopupAgain();
// A command routed to the list: 320 goes up one group and shows the pop-up
// again at its place; 1029 clears the selection; others do nothing.
void SIDEMENU_ListCommand(int id);
