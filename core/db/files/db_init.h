// Database initialisation: turns whatever the store of a design holds into a
// complete design. Every table and class page is found or made with its
// defaults (and cached in the context), and the transient record marks are
// cleared.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// For a designer alone or the parent of a concurrent design. The instance is
// the owner window's module instance. Always 1: the steps report nothing.
QNT_API int DDM_Initialize(DDMContext* ctx, void* instance);
// The same, with the child member's mark reset.
QNT_API int DDM_InitializeChild(DDMContext* ctx, void* instance);
