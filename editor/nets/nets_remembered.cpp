// The nets area's remembered settings (see nets_remembered.h).
#include "editor/nets/nets_remembered.h"

NetsRemembered& NETS_Remembered() {
  static NetsRemembered remembered;
  return remembered;
}
