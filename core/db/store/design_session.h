// The design session: the context of the design the process shows, for code
// that has no context of its own at hand.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The design session: the design the process shows is the store opened last
// (DAM_GetStoreHandle) until it is closed. Code that has no context of its own
// at hand (a view's paint set-up, the window of a panel, a dialog's model)
// reaches that design through the session's context: a reader, made on the
// first ask after the store changes, shared by every thread. Only lookups of
// singleton pages go through it (their slots are atomics); it holds no edit
// copies and opens no chains. Null while no store is open. A caller uses it
// within one call and never keeps it: it stands for the store of that moment.
QNT_API DDMContext* DDM_SessionContext();
