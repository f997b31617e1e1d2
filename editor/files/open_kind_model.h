// The open chooser (dialog 328): a design file or a board of the earlier
// product, each with its option. Qt-free.
#pragma once

enum OpenKindControl : int {
  OPENKIND_TPW = 1673,
  OPENKIND_PCB = 1674,
  OPENKIND_HELP = 1725,
  OPENKIND_SHARED = 1726,  // "ＡＰＴ共通": board lines take the flash apertures
  OPENKIND_OLD = 1756,     // "旧TPW": a design of an old version
  OPENKIND_NOTE = 1797,
};

// The dialog's answers: what the main window's handler opens next.
enum OpenKindResult : int {
  OPENKIND_CANCEL = 0,
  OPENKIND_DESIGN = 1,
  OPENKIND_BOARD = 2,
  OPENKIND_DESIGN_OLD = 3,
  OPENKIND_BOARD_SHARED = 4,
};

struct OpenKindState {
  bool board = false;  // 1674 checked, else 1673
  bool old = false;
  bool shared = false;
};

// The answer of button 1.
int OpenKind_Result(const OpenKindState& s);
// Whether the option boxes may be changed: the old-design box belongs to
// the design kind, the shared-aperture box to the board kind.
inline bool OpenKind_OldEnabled(const OpenKindState& s) { return !s.board; }
inline bool OpenKind_SharedEnabled(const OpenKindState& s) { return s.board; }
