// The placed parts as rows: the rows of the placed-parts list (dialog 312)
// and of the parts list output, gathered from the design in page order.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"

struct PartListRow {
  int32_t rowNo;         // from 0 in page order; the output's sort permutes it
  char sortKey[176];     // empty when gathered for the list
  char assignName[18];
  char partName[66];     // trailing blanks cut
  char shapeName[66];    // trailing blanks cut; empty without a shape
  int32_t x, y;
  int32_t placement;     // angle and mirror word
  int32_t status;        // the part's head word
  int32_t elementNo;
  int32_t side;          // placement mark: 1536 normal, 1537 reversed, 1538 mark
};

inline constexpr int16_t kSideNormal = 1536, kSideReversed = 1537, kSideMark = 1538;
inline constexpr uint32_t kPartLocked = 0x2000000u;

// Every live placed part, in page order.
void PartList_GatherAll(std::vector<PartListRow>* rows);
// The row of a live part page.
struct DataPH;
PartListRow PartList_RowOf(DataPH* page, int32_t rowNo);
// The board side of a row: 1 component side, 2 solder side, 0 none (marked).
int PartList_Side(int32_t side, int32_t placement);
