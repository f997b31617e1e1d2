// The group length list (dialog 397) over Qt: a modeless tool window beside
// the drawing view, kept in the main-window state's group-list slot.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

class GroupLengthListModel;

// Opens the list, shows it and puts it in the group-list slot. Nothing opens
// when the working copy cannot be made.
void GroupLengthListOpen();
// The shell's toggle closes the list: its left and top go into the
// environment table first.
void GroupLengthListKeepPosition(plat::Hwnd list);
// The open list's model, or null (tests).
GroupLengthListModel* GroupLengthList_Model();
