// After a design rule check has settled which pins, vias and strings are
// connected: removing the rats lines that routing has made superfluous, and
// moving the rats of every net to the level and line of the signal-line
// settings table.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_dlg_row.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelCondition;

// End-connection states the clean-up writes into a rats (offset 18).
enum : int32_t {
  kRatsEndsFree = 0,
  kRatsEnd1OnPin = 1,
  kRatsEnd1OnVia = 2,
  kRatsEnd2OnPin = 3,
  kRatsEnd2OnVia = 4,
};

// Deletes the superfluous live rats of every net group the condition's
// iterator gives, repaints each through the window and tells the sink it was
// deleted. Rats of length 0 stay. Returns 1.
QNT_API int DDM_DrcSigRatsDelLine(DDMContext* ctx, EditSink& sink, SelCondition* cond, plat::Hwnd window);

// Sets every net group that has a row in the table (the first row of its
// number) and every live rats of it to the row's rats level and rats line
// number (each rats reported as updated); in a design context of its own on
// the work store. Returns 1.
int DDM_RatsLevelMove(plat::Hwnd dialog, const SigLinDlgTable* table);
// The same in the caller's design context, each rats told changed to the
// sink.
int RatsLevelMoveIn(DDMContext* ctx, EditSink& sink, const SigLinDlgTable* table);
