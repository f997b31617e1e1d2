// The program's own cursors, icon and bitmaps, by resource id.
//
// The images are drawn for this program and kept as XPM text in res/images;
// they are compiled in, so a missing data folder never leaves a window
// without its cursor.
#pragma once
#include "platform/msgbox.h"

namespace plat {

// The system's wait cursor, which has no resource of its own.
inline constexpr int kWaitCursor = 0;

// Gives window w the cursor resource id (or the wait cursor); false, and the
// cursor unchanged, for an id the program has no cursor for.
bool SetWindowCursor(Hwnd w, int id);
// Gives top-level window w the program icon resource id; false for an unknown id.
bool SetWindowIcon(Hwnd w, int id);
// Shows bitmap resource id in label window w; false for an unknown id.
bool SetLabelBitmap(Hwnd w, int id);
// Shows icon resource id in label window w; false for an unknown id.
bool SetLabelIcon(Hwnd w, int id);
// Puts bitmap resource id on button window w in place of its caption; false
// for an unknown id or a window that is no button.
bool SetButtonBitmap(Hwnd w, int id);
// 1 when the program has an image (cursor, icon or bitmap) of resource id.
bool HasImage(int id);

}  // namespace plat
