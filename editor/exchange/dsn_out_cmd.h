// The routing-tool export commands: the router's export (variant 0, menu
// 40250) and the board simulator's (variant 1, menu 40396). Each waits for a
// confirming click while the output-level panel chooses the levels, then
// writes the design file through the section writers, the wiring file (or
// the wiring into the design file), and the summary "SpOut.SUM" with its
// work file "SpOut.TMP".
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

#include "core/db/store/design_context.h"
#include "editor/exchange/dsn_levels.h"
#include "editor/exchange/dsn_text.h"
#include "editor/exchange/exchange_work_file.h"

// The router's folder of a board folder (stored form): the drive root and
// "Specctra\"; a network path ("\\server\...") counts as drive C.
std::string SpectraRouterFolder(const std::string& boardFolder);
// Where the router's export writes, decided at the confirming click: the
// router's folder of the board folder when it exists (status 1; "Cfg\" is
// added when the files are opened), else the drive root (status 0). A drive
// whose root is the file system's root (a design outside the home folder)
// never gets the files in that root: they go beside the design (status 0).
int SpectraFolderDecide(const std::string& boardFolder, std::string* folder);

// Opens SpOut.TMP (returned) and SpOut.SUM (the run's summary file) in
// *folder, after adding "Cfg\" to it and making that folder when *status is
// 1. *status 0, or 1 after the message of a file that cannot be made (null
// returned, or SpOut.TMP returned while SpOut.SUM failed).
DsnFile* DsnSummaryFilesOpen(plat::Hwnd owner, int* status, std::string* folder);
// Creates the design file for the stored path, asking before overwriting:
// the file written is work's temporary file beside it, which takes the
// path's place only when the export is complete. *status 0; 4 the user kept
// the old file; 1 it could not be made (the failure line is in SpOut.TMP); 3
// not even that line could be written.
DsnFile* DsnDesignFileOpen(plat::Hwnd owner, int* status, DsnFile* tmp, const std::string& path,
                           ExchangeWorkFile* work);
// The level block of SpOut.TMP: 0; 3 a write failed; 100 no Signal or no
// board-outline level is chosen (after its message and summary line).
int DsnSummaryLevelsWrite(plat::Hwnd owner, DsnFile* tmp, const DsnLevelList& list);
// 0 when a chosen Signal level carries wiring (a live figure line with a
// net, or signal lines), -1 otherwise.
int DsnWiringPresent(DDMContext* ctx, const DsnLevelList& list);
// 0 when a chosen Signal level carries a live fill with a net above 0, -1
// otherwise.
int DsnPlanePresent(const DsnLevelList& list);

// "Tue Dec 15 20:30:05 2026\r\n": English names whatever the locale.
std::string DsnTimeText(const std::tm& t);
// The confirmation's text (UTF-8): the chosen levels of each kind, and for
// the router's export the relay-via count, the grids and the clearances of
// the first chosen Signal level.
std::string SpectraConfirmText(DDMContext* ctx, const DsnLevelList& list, int variant, int relayVias);
// The router's relay-via count: the defined vias' names (checked by their
// writer) and the set via rows with a DB-conversion number. 0, or non-zero
// after the writer's message when the defined vias are wrong.
int SpectraRelayViaCount(DDMContext* ctx, plat::Hwnd owner, int16_t* count);

// Copies SpOut.TMP to the end of SpOut.SUM, each line ending in CR LF. A file
// that cannot be opened or read ends the copy after its message. 1 when both
// files closed, 0 otherwise.
int DsnSummaryJoin(plat::Hwnd owner, const std::string& tmpPath, const std::string& sumPath, const char* readCaption);

// One export from the confirming click on: the levels (a copy of the
// panel's list), the board's folder and name (stored form).
struct SpectraExportRun {
  int variant = 0;
  plat::Hwnd owner = nullptr;
  std::string boardFolder;
  std::string boardName;
  DsnLevelList list;
};
// Asks for confirmation and exports; every message on the way is shown.
void SpectraExport(DDMContext* ctx, const SpectraExportRun& run);
