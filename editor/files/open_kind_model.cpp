/*
 * Maps the chosen kind and its own option to the answer.
 */
#include "editor/files/open_kind_model.h"

int OpenKind_Result(const OpenKindState& s) {
  if (s.board) return s.shared ? OPENKIND_BOARD_SHARED : OPENKIND_BOARD;
  return s.old ? OPENKIND_DESIGN_OLD : OPENKIND_DESIGN;
}
