/*
 * Turns a pad flash into the rectangle it covers, from its aperture's outer size and the flash
 * position.
 */
#include "core/editops/flash_pad_box.h"

#include "core/tables/aperture_table.h"

bool FlashPadBoxOf(DDMContext* ctx, const QNFigRec& flash, FlashPadBox* out) {
  const TszTblRec* r = flash.tableNo > 0 ? TSZ_Get_TszTblRec(TSZ_Of(ctx), flash.tableNo) : nullptr;
  if (!r) return false;
  FmtXY wh = TSZ_Get_OutWidthXY(r);
  if (wh.x < 1) return false;
  if (wh.y < 1) wh.y = wh.x;
  // Halves drop the remainder: width 5 spans c.x-2 to c.x+2.
  const FmtXY c{flash.p.pos.x, flash.p.pos.y};
  *out = {c.x - wh.x / 2, c.y - wh.y / 2, c.x + wh.x / 2, c.y + wh.y / 2, wh.x};
  return true;
}
