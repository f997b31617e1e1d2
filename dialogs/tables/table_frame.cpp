// The common frame of the table editors.
#include "dialogs/tables/table_frame.h"

#include <optional>

#include "core/concurrent/member_client.h"
#include "core/concurrent/table_changes.h"
#include "core/concurrent/tables_hold.h"
#include "core/db/store/design_context.h"
#include "dialogs/tables/zev_message.h"
#include "platform/msgbox.h"

namespace zev {

int RunTableEditor(WpsHeader* wps, const TableEditorSteps& steps) {
  int level = TZMC_GetDlgLimitLevel();
  TzcClientRec* client = TZMC_GetClient();
  // Carried while no other designer's table editor is open: what one writes
  // then never crosses what another writes.
  const bool carrying = steps.carried && level == kLimitLevelLimited && !TZMC_TablesHeldByOther();
  DDMContext* ctx = DDM_Open(wps);
  if (!ctx) {
    ZevMessage(kMsgInternalError, "DDM_Open");
    return 0;
  }
  if (steps.prepare && !steps.prepare(ctx)) {
    DDM_Close(ctx);
    return 0;
  }
  TZMC_EnterDialog(1, steps.dialogId);
  // The tables are read and written under the data lock: another member's
  // update waits until the editor is closed instead of changing a table
  // under it.
  TZMC_ReqLock(client, 0);
  std::optional<TzcTableChanges> before;
  // Another designer's editor opened in the same instant may have the
  // tables: the hold says which of the two writes.
  if (carrying && TZMC_TakeTables(client) == 1) {
    level = 0;
    before.emplace(ctx);
  }
  const int modal = steps.run ? steps.run(ctx, level) : kModalCancel;
  TZMC_EnterDialog(0, steps.dialogId);
  const int result = modal == kModalOk ? 1 : 0;
  if (steps.finish) steps.finish(ctx, result);
  if (before) {
    before->Report(client, ctx);
    TZMC_HoldTables(client, 0);
  }
  TZMC_ReqUnlock(client);
  DDM_Close(ctx);
  return result;
}

std::string LimitedCaption(const std::string& caption, int limitLevel) {
  return limitLevel == kLimitLevelLimited ? caption + kLimitCaptionSuffix : caption;
}

bool TableEditorState::ConfirmCancel() const {
  return !modified_ || (unchanged_ && unchanged_()) || ZevMessage(kMsgDiscardChanges) == plat::IDYES;
}

int TableEditorState::ReportWrite(int written, const char* updateName) {
  if (!written) ZevMessage(kMsgInternalError, updateName);
  return written;
}

}  // namespace zev
