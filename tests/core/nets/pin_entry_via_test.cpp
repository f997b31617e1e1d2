/*
 * Checks that the via number of a part pin can be read and written through a selection entry, and
 * that the value written ends up in the pin figure record's tableNo. Entries that lead to no pin
 * figure record must answer 0 to both calls.
 */
#include "core/nets/pin_entry_via.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"

namespace {

struct PinEntryVia : select_test::SelectDesign {
  SelectObj* PinSel(SymPlace* part, int32_t index) {
    // The entry names the pin by the figure page's number and the record index, with the part's
    // page number beside them, so it holds no pointer into the page.
    void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
    return Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(No(figs)), index, 0, 0, 0, int32_t(No(part)), 0, 0, 0,
                                      0));
  }
};

TEST_F(PinEntryVia, ReadsAndWritesTheRecordsViaNumberOnlyInPinFigurePages) {
  SymPlace* part = AddPart({{6, 0, 0, 0, 1}, {7, 10, 0, 0, 2}});
  SelectObj* sel = PinSel(part, 1);
  EXPECT_EQ(DDM_GetViaViaTblNo(ctx, sel, 0, 0), 7);
  EXPECT_EQ(DDM_SetViaViaTblNo(ctx, sel, 12, 0), 1);
  EXPECT_EQ(DDM_GetViaViaTblNo(ctx, sel, 0, 0), 12);
  DataPH* header = nullptr;
  char* rec = DDM_GetPinAdr(ctx, sel->grp[0], 0, &header);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(header, DAM_GetPageHeader(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure)));
  EXPECT_EQ(reinterpret_cast<QNFigRec*>(rec)->tableNo, 12);

  AddVia(5, 3, 0, 0);
  SelectObj* via = Sel(5, kPageCodeSigVia, 0);  // not a pin figure page
  SelectObj* gone = PinSel(part, 5);            // beyond the page's records
  for (SelectObj* s : {via, gone, static_cast<SelectObj*>(nullptr)}) {
    EXPECT_EQ(DDM_GetViaViaTblNo(ctx, s, 0, 0), 0);
    EXPECT_EQ(DDM_SetViaViaTblNo(ctx, s, 9, 0), 0);
  }
  EXPECT_EQ(DDM_GetViaViaTblNo(ctx, sel, 0, 1), 0);
  // The successful call above left a header here; without this reset the null check below would
  // not show that a failed lookup stores none.
  header = nullptr;
  EXPECT_EQ(DDM_GetPinAdr(ctx, via->grp[0], 0, &header), nullptr);
  EXPECT_EQ(header, nullptr);
  // Deleting the page has to come last, as the checks above read through sel.
  DAM_DeletePage(dam(), No(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure)));
  EXPECT_EQ(DDM_GetViaViaTblNo(ctx, sel, 0, 0), 0);  // the page no longer exists
}

}  // namespace
