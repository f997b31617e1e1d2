// What tests see of the member client: the reports it was given while a
// recorder was attached, the dialog notices, and switches that play a
// networked session.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/concurrent/table_changes.h"

struct TzmcReport {
  int operation;
  uint32_t dataCode;
  int32_t subMode;
  int32_t levelOrMode;
  int32_t elementNo;
  int32_t values[3];
  std::vector<unsigned char> payload;
  // Only TZMC_UpdateData2 sets these: its values 4-8 (zero otherwise).
  bool second = false;
  int32_t moreValues[5] = {};
};

struct TzmcDialogNotice {
  int entering;
  int dialogId;
};

// Attaches (1) or detaches (0) a recorder of change reports; attachments nest.
// Without one the client keeps no report: working alone, nobody reads them.
void TZMC_TestRecordReports(int attach);
// Keeps the change reports for as long as it lives (a test fixture's member).
struct TzmcReportRecorder {
  TzmcReportRecorder() { TZMC_TestRecordReports(1); }
  ~TzmcReportRecorder() { TZMC_TestRecordReports(0); }
  TzmcReportRecorder(const TzmcReportRecorder&) = delete;
  TzmcReportRecorder& operator=(const TzmcReportRecorder&) = delete;
};
// The reports recorded since the last take, oldest first; taking empties the
// record.
std::vector<TzmcReport> TZMC_TestTakeReports();
std::vector<TzmcDialogNotice> TZMC_TestTakeDialogNotices();
// What TZMC_GetDlgLimitLevel answers from now on (0 by default).
void TZMC_TestSetDlgLimitLevel(int level);
// Another member's table editor open for as long as it lives.
struct TzcTablesHeldByAnother {
  TzcTablesHeldByAnother() { TzcTablesHeldBy(-1, 1); }
  ~TzcTablesHeldByAnother() { TzcTablesHeldBy(-1, 0); }
  TzcTablesHeldByAnother(const TzcTablesHeldByAnother&) = delete;
  TzcTablesHeldByAnother& operator=(const TzcTablesHeldByAnother&) = delete;
};
// Sets the local element counter: the next number handed out is value + 1.
void TZMC_TestSetElementCounter(int32_t value);

// Makes one step of starting a session fail (0: none fails).
enum TzmcSessionStep : int { kTzmcStepManager = 1, kTzmcStepClient = 2, kTzmcStepConnect = 3, kTzmcStepJoin = 4 };
void TZMC_TestFailSessionStep(int step);

// Joins under the given computer name (TZMC_ReqJoin uses TZMC_ComputerName).
int TZMC_ReqJoinAs(TzcClientRec* client, int type, uint32_t key, const std::string& name);
// The port the client connects to (tests: the manager's bound port).
void TZMC_TestSetPort(TzcClientRec* client, uint16_t port);
// How long a request waits for its reply (30 s by default).
void TZMC_TestSetReplyWait(TzcClientRec* client, int wait_ms);
// Makes the client the process's current one again (a test that opened a
// second member beside the editor's).
void TZMC_TestSetCurrent(TzcClientRec* client);
// Waits until every received update has been applied (at most 10 s).
void TZMC_TestWaitApplied(TzcClientRec* client);
