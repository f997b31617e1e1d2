// What tests see of the member client: the reports it was given, the dialog
// notices, and switches that play a networked session.
#pragma once
#include <cstdint>
#include <vector>

#include "core/concurrent/member_client.h"

struct TzmcReport {
  int operation;
  uint32_t dataCode;
  int32_t subMode;
  int32_t levelOrMode;
  int32_t elementNo;
  int32_t values[3];
  std::vector<unsigned char> payload;
};

struct TzmcDialogNotice {
  int entering;
  int dialogId;
};

// The reports since the last take, oldest first; taking empties the record.
std::vector<TzmcReport> TZMC_TestTakeReports();
std::vector<TzmcDialogNotice> TZMC_TestTakeDialogNotices();
// What TZMC_GetDlgLimitLevel answers from now on (0 by default).
void TZMC_TestSetDlgLimitLevel(int level);
// Sets the local element counter: the next number handed out is value + 1.
void TZMC_TestSetElementCounter(int32_t value);

// Makes one step of starting a session fail (0: none fails).
enum TzmcSessionStep : int { kTzmcStepManager = 1, kTzmcStepClient = 2, kTzmcStepConnect = 3, kTzmcStepJoin = 4 };
void TZMC_TestFailSessionStep(int step);
