// The common frame of the table editors.
#include "dialogs/tables/table_frame.h"

#include "core/concurrent/member_client.h"
#include "core/db/store/design_context.h"
#include "dialogs/tables/zev_message.h"
#include "platform/msgbox.h"

namespace zev {

int RunTableEditor(WpsHeader* wps, const TableEditorSteps& steps) {
  const int level = TZMC_GetDlgLimitLevel();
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
  TzcClientRec* client = TZMC_GetClient();
  TZMC_ReqLock(client, 0);
  const int modal = steps.run ? steps.run(ctx, level) : kModalCancel;
  TZMC_EnterDialog(0, steps.dialogId);
  const int result = modal == kModalOk ? 1 : 0;
  if (steps.finish) steps.finish(ctx, result);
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
