// The top request's band replaced under the request stack's lock; the old
// band is freed after the lock is left.
#include "editor/parts/top_band.h"

#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"

void SwapTopBand(RubberList* band) {
  DIN_LockStack();
  DinRequest* top = DIN_TopRequest();
  RubberList* old = top ? top->rubber : band;
  if (top) top->rubber = band;
  DIN_UnlockStack();
  RubberListFree(nullptr, old, "SwapTopBand");
}
