// The editor's start-up and shutdown: the opening loop, the check for other
// running instances, the message loop's frame, and the close and destroy
// handlers of the main window.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/msgbox.h"

struct EnvPathFile;

// 1 when the last three characters are "TPW" or "tpw" (only these two spellings).
int IsTpwFileName(const char* path);
// Fills rec with the folder (with its trailing backslash) and the file name
// of a full path (Windows form).
void PathSplitFolderName(const char* path, EnvPathFile* rec);

// Another running instance of the editor on the design file (Windows form;
// null: any other instance on this one's program folder): 1 proceed, 0 the
// user cancelled, -1 another instance runs on this program folder (only asked
// with null; the box says what to do), -2 another instance runs from a
// folder whose "%qvmode:" is not 0. Runs on the UI thread.
int CheckOtherInstance(const char* file_name);

// The process ids of a start and of the other instances: the platform
// service, replaceable by tests (each entry's program folder in Windows form).
struct EditorInstance {
  int pid;
  std::string programFolder;
};
using InstanceLister = std::vector<EditorInstance> (*)();
void START_SetInstanceLister(InstanceLister lister);  // null: the platform's

struct OpeningDlgParam;
// Shows the opening dialog modally over param (1 when a choice was written).
using OpeningRunner = int (*)(OpeningDlgParam* param);
void START_SetOpeningRunner(OpeningRunner runner);  // null: the real dialog

// The opening loop: 1 to go on with start-up, 0 to quit. A command line (a
// design file, possibly quoted) preselects the file; any name whose last
// three characters are not "TPW" or "tpw" quits at once. The chosen design
// lands in the router's design path record; the start choice and the
// concurrent-design mode in param.
int StartupLoop(const char* command_line, OpeningDlgParam* param);

// The editor from the opening loop to the end of the message loop: the exit
// code (0 start-up abandoned, 1 no work file, else the loop's code).
int EditorMain(const char* command_line);
// Its two halves around the message loop. EditorStart shows the main window
// (null in *window when start-up ends early, with the exit code returned);
// EditorFinish destroys it and closes the work file and the sessions.
int EditorStart(const char* command_line, plat::Hwnd* window);
void EditorFinish(plat::Hwnd window);

// WM_CLOSE of the main window: true when it may be destroyed (after the
// layout, the placement and the work file were saved and closed).
bool OnMainClose(plat::Hwnd window);
// A save of the design ended well: a close before the design is opened again
// (any design context; a view's paint is none) does not remind the user to
// save.
void MAIN_NoteSaved();
// WM_DESTROY: the grid limits into "dozar.are" (only when they were read).
// The window frees its state and ends the loop itself.
void MAIN_OnDestroy(plat::Hwnd window);
