// The inner-layer conduction table page: creation and the lookups by net
// name, code and net number.
//
// NOTES ON THE DESIGN
//
// (1) The page comes from design files: lookups read rows 1..64 only where
//     the page holds them (it is grown to the full layout when opened), and
//     names are read bounded by their 34 bytes, terminated or not.
// (2) Names compare after their trailing blanks are cut, exactly otherwise
//     (case and character width count), so an empty row matches an empty name.
#include "core/db/pages/inner_table.h"

#include <cstring>
#include <string>

#include "core/db/pages/bounded_text_internal.h"
#include "core/db/pages/table_page_find_internal.h"
#include "core/db/pages/text_checks.h"
#include "core/db/pages/text_checks_internal.h"
#include "platform/sjis.h"

namespace {

// A row's name without trailing blanks.
std::string RowName(const InnerTableRow& row) {
  char buf[kInnerNameBytes + 1];
  std::memcpy(buf, row.name, kInnerNameBytes);
  buf[kInnerNameBytes] = '\0';
  return Moji_spacecut(buf);
}

// The column whose head is 'viaNo' (0..15), or -1.
int Column(const InnerTable* t, int32_t viaNo) {
  for (int c = 0; c < kInnerColumns; ++c)
    if (t->rows[0].via[c] == viaNo) return c;
  return -1;
}

void FillCreationValues(void* data, void*) {
  auto* t = static_cast<InnerTable*>(data);
  t->rowCount = kInnerRows;
  INN_InitRows(0, kInnerRows, t->rows);
}

}  // namespace

InnerTable* DDM_Open_InnerTable(DDMContext* ctx) {
  return static_cast<InnerTable*>(
      PGS_OpenCachedTable(ctx, kDdmInnerTable, kPageCodeInnerTable, false, sizeof(InnerTable)));
}

InnerTable* DDM_Create_InnerTable(DDMContext* ctx) {
  return static_cast<InnerTable*>(PGS_CreateTablePage(ctx, kDdmInnerTable, kPageCodeInnerTable, sizeof(InnerTable),
                                                      false, FillCreationValues, nullptr));
}

int DDM_Init_InnerTable(DDMContext* ctx) { return DDM_Open_InnerTable(ctx) || DDM_Create_InnerTable(ctx) ? 1 : 0; }

int INN_InitRows(int first, int last, InnerTableRow* rows) {
  if (!rows || first < 0 || first > last || last > kInnerRows) return 0;
  static const std::string kHeadName = plat::ToSjis("部品構成図形  ");
  for (int n = first; n <= last; ++n) {
    InnerTableRow& r = rows[n];
    std::memset(&r, 0, sizeof r);
    r.rowNo = n;
    r.netNo = -1;
    SjisCopyBounded(r.name, sizeof r.name, n == 0 ? kHeadName.c_str() : "              ");
  }
  return 1;
}

int INN_UseNetNameCheck(DDMContext* ctx, const char* name) {
  const InnerTable* t = DDM_Open_InnerTable(ctx);
  if (!t) return -1;
  std::string want = MojiTrimmed(name);
  for (int n = 1; n <= kInnerRows; ++n)
    if (RowName(t->rows[n]) == want) return n;
  return -1;
}

int32_t INN_Get_ChangeVia_Name(DDMContext* ctx, const char* name, int32_t viaNo) {
  int row = INN_UseNetNameCheck(ctx, name);
  if (row < 0) return -1;
  const InnerTable* t = DDM_Open_InnerTable(ctx);
  int c = Column(t, viaNo);
  return c < 0 ? -1 : t->rows[row].via[c];
}

int32_t INN_Get_ChangeVia_Code(DDMContext* ctx, int32_t code, const QNFigRec* pin) {
  const InnerTable* t = DDM_Open_InnerTable(ctx);
  if (!t || !pin) return -1;
  const int32_t viaNo = pin->tableNo;
  for (int n = 1; n <= kInnerRows; ++n) {
    if (t->rows[n].code != code) continue;
    int c = Column(t, viaNo);
    return c < 0 ? -1 : t->rows[n].via[c];
  }
  return -1;
}

int INN_GetNameFromNetNo(DDMContext* ctx, int32_t netNo, char* name) {
  const InnerTable* t = DDM_Open_InnerTable(ctx);
  if (!t || !name || netNo < kInnerNetNoBase || netNo > kInnerNetNoBase + kInnerRows) return 0;
  const InnerTableRow& r = t->rows[netNo - kInnerNetNoBase];
  if (r.netNo <= 0) return 0;
  SjisCopyBoundedN(name, kInnerNameBytes, r.name, kInnerNameBytes);
  return 1;
}
