/*
 * Settles the row counts of the via and system tables against each other first, then scans the via
 * rows and wipes those that name an aperture past the aperture table's end.
 */
#include "core/tables/via_table_fixup.h"

#include <cstdio>
#include <cstring>

#include "core/base/res/string_table.h"
#include "core/tables/aperture_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table_internal.h"
#include "platform/msgbox.h"

namespace {

constexpr int32_t kUserViaRowsLast = 1023;

// Numbers of zero or less never count as missing, even when the aperture table is empty.
bool NamesMissingAperture(const QNViaTblRec& row, int32_t apertures) {
  for (int32_t i = 1; i < kViaLayerRows; ++i) {
    const int32_t no = TVT_Get_AptNo(&row, i);
    if (no > 0 && no > apertures) return true;
  }
  return false;
}

}  // namespace

int DDM_ViaTbl_AptNoCheck(DDMContext* ctx, plat::Hwnd owner) {
  void* t = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  SystemTable* sys = ctx ? DDM_Open_SystemTable(ctx) : nullptr;
  if (!t) return 1;
  ViaTableHead* head = VT_Head(t);
  if (sys && head->useNum != sys->maxVia) {
    // Must run before the next line: 1500 rows against a maximum of 1200 lift the maximum and
    // stay, while 900 against 800 are cut to 800.
    if (head->useNum > kUserViaRowsLast) sys->maxVia = head->useNum;
    if (head->useNum > sys->maxVia) head->useNum = sys->maxVia;
  }
  const int32_t apertures = TSZ_Get_LinTbl_UseNum(TSZ_Of(ctx));
  QNViaTblRec* rows = VT_Rows(t);
  for (int32_t k = 1, last = VT_Last(t); k <= last; ++k) {
    if (!NamesMissingAperture(rows[k], apertures)) continue;
    // Element 0 is kept.
    std::memset(&rows[k].apt[1], 0, sizeof(uint32_t) * (kViaLayerRows - 1));
    char text[128];
    std::snprintf(text, sizeof text, QNT_LoadString(kStrViaRowCleared), static_cast<int>(k));
    plat::MessageBox(owner, text, QNT_LoadString(kStrLoadFixCaption), plat::MB_OK);
  }
  return 1;
}
