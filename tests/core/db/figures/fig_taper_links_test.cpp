/*
 * Checks that clearing the taper links through the context zeroes them on live lines and leaves
 * them on deleted ones.
 */
#include "core/db/figures/fig_taper_links.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "tests/core/db/store/memory_store.h"

namespace {

using FigTaperLinks = tolva::test::MemoryStore;

TEST_F(FigTaperLinks, LiveLinesLoseTheirTaperLinkDeletedOnesKeepIt) {
  TzmcReportRecorder recorder;
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 10, 0);
  // Both inserts below copy this link, so the two stored lines differ only in the deleted flag
  // when the clearing runs.
  r.taperPage = 77;
  DataPH* page = nullptr;
  QNFigRec* live = PDL_InsertNewData(2, &r, &page);
  QNFigRec* gone = PDL_InsertNewData(2, &r, &page);
  ASSERT_NE(live, nullptr);
  ASSERT_NE(gone, nullptr);
  gone->status |= kFigDeleted;
  EXPECT_EQ(DDM_ErrFigTDLinkClear(ctx), 1);
  EXPECT_EQ(live->taperPage, 0u);
  EXPECT_EQ(gone->taperPage, 77u);
}

}  // namespace
