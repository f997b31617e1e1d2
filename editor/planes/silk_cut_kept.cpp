// What the silk cut keeps of the marks it shows (see silk_cut_kept.h).
#include "editor/planes/silk_cut_kept.h"

SilkCutKept& SILKCUT_Kept() {
  static SilkCutKept kept;
  return kept;
}
