// The screen the program's windows open on.
#pragma once

namespace plat {

struct ScreenSize {
  int width;
  int height;
};

// The primary screen's size in pixels. Without an application object or a
// screen (a program started with no display), the smallest screen the
// program is laid out for, 1024 x 768, so windows placed by it still open
// inside any real screen.
ScreenSize PrimaryScreenSize();

// The primary screen's physical size in millimetres: the screen's reported
// size, or, without one, the fallback screen at 96 pixels an inch. Tests may
// fix it (null puts the screen's own back).
ScreenSize PrimaryScreenMillimetres();
void SetScreenMillimetresForTest(const ScreenSize* size);

// The size of the desktop all screens make together (the primary screen's
// without an application object). Tests may fix it (null puts the real one
// back).
ScreenSize VirtualScreenSize();
void SetVirtualScreenSizeForTest(const ScreenSize* size);

}  // namespace plat
