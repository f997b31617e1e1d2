// Finding a design's environment table: always through a design context.
#pragma once
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/design_session.h"
#include "core/qnt_api.h"

// The environment table of the context's design: looked up through the
// context's page cache, so each context finds the page of its own store (the
// session's context, DDM_SessionContext, for code that has none at hand).
// Null for a null context or a design that has no table yet. The pointer
// names a page of that store: use it within the call, as the context's other
// pages.
QNT_API EnvironTable* ENV_Of(DDMContext* ctx);
