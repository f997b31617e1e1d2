// The placed-part list (menu 191): every placed part as a row for the
// part-list dialog (312), whose answer goes to the clipboard.
#pragma once
#include <cstdint>
#include <vector>

#include "core/db/store/design_context.h"
#include "editor/parts/placed_parts_list.h"

inline constexpr int32_t kPartListLimit = 15000;


// Every live placed part, in page order; 0 (rows as far as they went) once
// more than kPartListLimit parts were found, else 1.
int PartListGather(DDMContext* ctx, std::vector<PartListRow>* rows);

// The command: gathers the rows, runs the list and puts the chosen row's
// answer on the clipboard; more than 15000 parts show their message instead
// of the list. 0.
int CMD_SymbolListSelect();
