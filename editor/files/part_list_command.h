// The placed-part list (menu 191): every placed part as a row for the
// part-list dialog (312), whose answer goes to the clipboard.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"

inline constexpr int32_t kPartListLimit = 15000;

struct PartListRow {
  int32_t rowNo;           // from 0 in page order
  char displayText[176];   // empty when gathered
  char assignName[18];
  char partName[66];       // trailing blanks cut
  char shapeName[66];      // trailing blanks cut; empty without a shape
  int32_t x, y;
  int32_t placement;       // angle and mirror word
  int32_t status;          // the part's head word
  int32_t elementNo;
  int32_t side;
};

// Every live placed part, in page order; 0 (rows as far as they went) once
// more than kPartListLimit parts were found, else 1.
int PartListGather(DDMContext* ctx, std::vector<PartListRow>* rows);

// The command: gathers the rows, runs the list and puts the chosen row's
// answer on the clipboard; more than 15000 parts show their message instead
// of the list. 0.
int CMD_SymbolListSelect();
