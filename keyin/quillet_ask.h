// A string box that says what it asks for.
#pragma once
#include "keyin/quillet_api.h"
#include "platform/msgbox.h"

// QuilletString with the box's prompt saying what is wanted (UTF-8; null:
// the general prompt).
QUILLET_API int QuilletStringAsking(plat::Hwnd owner, char* buf, int max_len, int show_initial, int check_mode,
                                    const char* prompt);
