// The clipboard's text and the pointer's placement, with test hooks.
//
// Texts are UTF-8. While a hook is set it answers instead of the desktop
// (tests script the clipboard and record where the pointer was put).
#pragma once
#include <functional>
#include <string>

namespace plat {

std::string GetClipboardText();
void SetClipboardText(const std::string& utf8);

// Moves the pointer to (x, y) in global screen pixels.
void SetPointerPos(int x, int y);
// Where the pointer is, in global screen pixels.
void GetPointerPos(int* x, int* y);

struct ClipboardHooks {
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
  std::function<void(int x, int y)> pointer;
  std::function<void(int* x, int* y)> pointerPos;
};
// Empty members: the desktop's own behaviour.
void SetClipboardHooks(ClipboardHooks hooks);

}  // namespace plat
