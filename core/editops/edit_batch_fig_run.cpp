// Figure lines changed by a run, told to the other members.
#include "core/editops/edit_batch_fig_run.h"

#include "core/concurrent/member_client.h"

namespace {
void Report(int operation, int16_t level, const QNFigRec& line, bool withRecord) {
  // Size and pointer follow the same flag: with a record, sizeof line bytes go along; a delete
  // sends 0 and null, leaving the page code, level and element number to name the line.
  TZMC_UpdateData(TZMC_GetClient(), operation, kPageCodeFigLinePage, 0, level, line.elementNo, 0, 0, 0,
                  withRecord ? static_cast<int32_t>(sizeof line) : 0, withRecord ? &line : nullptr);
}
}  // namespace

void FigRunStored(int16_t level, const QNFigRec& line) { Report(kTzmcRegister, level, line, true); }

void FigRunChanged(int16_t level, const QNFigRec& line) { Report(kTzmcUpdate, level, line, true); }

void FigRunDeleted(int16_t level, const QNFigRec& line) { Report(kTzmcDelete, level, line, false); }
