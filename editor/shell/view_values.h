// Value entry from the view: the keyboard boxes for string, real, integer
// and coordinate requests, the part choosers, and typed coordinates for point
// requests while a typed-coordinate mode is on. UI thread.
#pragma once
#include <cstdint>

#include "platform/msgbox.h"

// A posted request message (1024-1027, 1030, 1031, 1036) with its ticket and
// record. Ignored unless the request it was posted for still waits for it.
void VIEW_OnRequestMessage(int msg, uintptr_t ticket, void* record);

// Asks an assign-pin name and looks its pin up: 1 with the pin's point, 0
// escaped, 2 closed with the close key. A name not found is told and asked
// again.
int AssignPinJump(plat::Hwnd view, int32_t point[2]);
// The pin lookup behind it; null: the open design's, which also remembers
// the found part for a following pan.
void VIEW_SetAssignPinLookup(bool (*lookup)(const char* sjis_name, int32_t point[2]));
// The part choosers behind messages 1030 and 1036 (their areas register
// them); null: cancelled.
void VIEW_SetPartChoosers(int (*table_pick)(plat::Hwnd view, void* record),
                          int (*file_choice)(plat::Hwnd view, void* record));
// Marks the relative base point in the view: a white cross of half size 12.
void VIEW_MarkRelBase(int32_t x, int32_t y);
