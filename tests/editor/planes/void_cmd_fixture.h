// The plane commands of nets, hatching and voids through the command thread
// on the plane work design: the option panels' slots in place, nets 7 "VCC"
// and 9 "GND", the net-name picker answered by script and the member
// client's reports recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "editor/common/net_name_dialog.h"
#include "editor/common/net_name_model.h"
#include "editor/shell/option_panels.h"
#include "platform/clipboard.h"
#include "platform/sjis.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/planes/plane_drc_fixture.h"

namespace plane_work_test {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

struct PlaneCmdDesign : tolva::test::CommandThread<PlaneDrcDesign> {
  static constexpr int kRoot = 1;
  char panelMarks[kPanelCount] = {};
  int pickerRuns = 0;

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    plat::ClipboardHooks hooks;
    hooks.set = [](const std::string&) {};
    plat::SetClipboardHooks(hooks);
    for (auto [no, name] : {std::pair{7, "VCC"}, std::pair{9, "GND"}}) {
      NetGrpData* grp = DDM_NetGrpCreate(ctx, no, name, "", 0);
      ASSERT_NE(grp, nullptr);
      DDM_PCBInf_AddNetPage(ctx, grp);
    }
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The picker captures this fixture: left installed, a later test's net
    // name dialog would run it instead of showing itself.
    NetNameDlg_SetRunner(nullptr);
    NetNameDlg_Reset();
    plat::SetClipboardHooks({});
    CommandThread::TearDown();
  }
  // The picker answers with the net of that name ("" cancels; a name that
  // names no net gives -1).
  void Picker(const std::string& name) {
    NetNameDlg_SetRunner([this, name](NetNameList* list) {
      ++pickerRuns;
      if (name.empty()) return 0;
      std::snprintf(list->selected, sizeof list->selected, "%s", name.c_str());
      return 1;
    });
  }
  std::vector<PortCall> Beeps() { return ui->Calls(PortCall::kBeep); }
  std::vector<std::string> StatusTexts() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kStatus)) out.push_back(plat::FromSjis(c.text));
    return out;
  }
  // Operation and data code of each report.
  static std::vector<std::pair<int, uint32_t>> Ops(const std::vector<TzmcReport>& reports) {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& r : reports) out.push_back({r.operation, r.dataCode});
    return out;
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
};

}  // namespace plane_work_test
