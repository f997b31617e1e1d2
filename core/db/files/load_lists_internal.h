// Reconciling a design just read from a file with the pages really loaded.
#pragma once
#include <cstdint>

#include "core/db/files/design_reader.h"
#include "core/db/store/design_context.h"

// Claims every page number the design's lists name, drops list entries that
// name no loaded page or repeat one, and repairs the key chains. The number
// of entries dropped.
int32_t TPW_ReconcileLoaded(DDMContext* ctx);
// One box with the load's caption when a design file's entries were dropped
// (a template names pages it does not carry: those go silently).
void TPW_ReportReconciled(const TpwReadOptions& o, int32_t dropped);
