// The shell's side of concurrent design: the periodic automatic backup under
// numbered "-snapshot" names, the snapshot written for a member that joins,
// and the info file naming this computer and the design.
#pragma once
#include <cstdint>
#include <string>

#include "platform/msgbox.h"

struct DDMContext;
struct TzcClientRec;

inline constexpr int kBackupTimerId = 2;
inline constexpr unsigned kBackupPeriodMs = 1200000;
inline constexpr unsigned kBackupRetryMs = 133333;
// While the command thread works on the design the backup looks again soon.
inline constexpr unsigned kBackupBusyRetryMs = 1000;
inline constexpr int kSyncTimerId = 4;
inline constexpr unsigned kSyncTimeoutMs = 30000;

// Timer 2 of window with AutoBackup: the retry period when retry is not 0,
// else the normal one. The context is not used.
void BackupTimer_Set(plat::Hwnd window, DDMContext* dc, int retry);
void BackupTimer_SetNormal(plat::Hwnd window, DDMContext* dc, int unused);
void BackupTimer_Start(plat::Hwnd window, DDMContext* dc);
// Timer 2's procedure (UI thread).
void AutoBackup(plat::Hwnd window);

// Moves the backups of base (Windows form, "...-snapshot") up one
// generation: "B.TPW" is generation 0, "B1.TPW" to "B10.TPW" the older
// ones; the walk stops at the first missing generation, and generation 10
// is deleted when all eleven exist. Returns the generation where it stopped.
int Backup_Rotate(const std::string& base);

// The synchronisation dialog's work (its first command): the snapshot
// "_snapshot_.tpw" in the program folder; only a written snapshot is
// reported ready with the number. Then the dialog's timer 4 is armed.
void SyncDlg_Run(plat::Hwnd dialog, uint16_t number);
// Every end of the dialog: it is no longer the member client's to tell.
void SyncDlg_End(plat::Hwnd dialog);

// "info.tzm" in folder (Windows form): this computer's name as the members
// know it (TZMC_ComputerName) and the design's name, Shift-JIS with CR LF.
// 1 written, 0 not (WriteAs: a host name of 15 or more characters; or the
// file cannot be written).
int TzmInfo_Write(const char* folder, const char* design_name);
int TzmInfo_WriteAs(const char* folder, const char* design_name, const std::string& host);
// At the main window's creation: the info file of the last design, kept only
// in concurrent design.
void TzmInfo_WriteForStart();
// Deletes the info file written last (nothing when none was).
void TzmInfo_Delete();

// Once the member client is made: its notices go to the windows, a lost link
// frees the other members' holds in the work design, and in concurrent
// design a busy command takes the client's data lock.
void TzcHooks_Install(TzcClientRec* client);
