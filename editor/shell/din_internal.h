// What the command engine (and the tests) use of the request layer beyond its
// public functions.
#pragma once
#include "editor/shell/din_request.h"

// True while the command thread is blocked in DIN_WaitAnswer and no answer has
// been delivered to it yet: only then may the UI thread run a handler call
// (close request, termination) on the command's behalf.
bool DIN_IsWaitArmed();

// Number of stacked requests.
int DIN_StackCount();

// The size of the buffer CreateRequest makes for a type without a given
// record (0: none).
int DIN_ItemBytes(int type);

// The view message posted for a waiting request of the type (0: none).
int DIN_MessageOf(int type);

// Enter and leave the layer's critical section (re-entrant).
void DIN_LockStack();
void DIN_UnlockStack();
