// The size of the primary screen in pixels, which new keyboard-box pages are
// placed by. The platform layer has no screen query yet; until it does, the
// size is that of the smallest screen the program is laid out for, so the box
// still opens well inside any real screen.
#pragma once

struct ScreenSize {
  int width;
  int height;
};

ScreenSize PagesPrimaryScreenSize();
