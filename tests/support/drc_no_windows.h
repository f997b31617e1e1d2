// The design rule check run without windows, for tests and benchmarks that
// run it whole: no progress window, the net-count question answered yes,
// the stop notice shown nowhere.
#pragma once
#include <string>

#include "editor/drc/drc_run.h"

namespace drc_no_windows {

inline ProgressPort* NoWindow(plat::Hwnd, const char*, int) { return nullptr; }
inline void NoEnd() {}
inline bool GoOn(plat::Hwnd, const std::string&) { return true; }
inline void NoNotice(plat::Hwnd) {}
inline constexpr DrcRunUi kNoWindows{&NoWindow, &NoEnd, &GoOn, &NoNotice};

}  // namespace drc_no_windows
