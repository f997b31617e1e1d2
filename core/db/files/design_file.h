// Design files (.tpw): saving the design of the work file and loading one in
// its place, and the concurrent-design snapshot file.
#pragma once
#include <cstdint>

#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Writes the design to the file of the path record (folder + file name). The
// file is written beside the target under a temporary name and renamed over
// it only when complete, so a failed save leaves the old file as it was; the
// work file is then copied to "backup.wps" in its folder and the failure is
// shown. With setPath the record's file name is cut at its last '.' and the
// record becomes the design's path. 1 when the file was written completely.
QNT_API int DDM_SaveTPW(plat::Hwnd owner, DDMContext* ctx, DdmPathRecord* path, int setPath, const char* caption,
                        DdmProgress* progress);
// The step that puts a written design file in place of its target: called
// with the temporary file (written, flushed and checked) and the target, both
// native paths. False (errno set) fails the save as a failed write does, and
// the temporary file is removed. DDM_SaveTPW renames it over the target.
using TpwCommitFn = bool (*)(void* user, const char* written, const char* target);
// DDM_SaveTPW with the step that puts the file in place given by the caller
// (the editor's save keeps older versions beside the file).
QNT_API int DDM_SaveTPWCommit(plat::Hwnd owner, DDMContext* ctx, DdmPathRecord* path, int setPath,
                              const char* caption, DdmProgress* progress, TpwCommitFn commit, void* user);
// For outside tools: folder and file name as two strings, set-path on,
// caption "DDM Save TPW", no progress.
QNT_API int DDM_SaveTPW_VB(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name);
// The manager's snapshot file: the header "TZMC", one 2048-byte page of the
// current selections and settings of the environment table. 1, or 0 without
// a message.
QNT_API int DDM_SaveTPW_TZM(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name);

// Replaces the design in the store by the design file's. The store is cleared
// first when the file can be opened; a file that fails a check leaves an empty
// design (initialised) and its message, never a part of the file. Database
// initialisation runs in every case (the child variant with childFlag). On
// success with setPath the record becomes the design path as in DDM_SaveTPW.
// *versionOut: 0, then the file's version once its header passed. 1 when the
// whole file was read.
QNT_API int DDM_LoadTPW(plat::Hwnd owner, DDMContext* ctx, DdmPathRecord* path, int setPath, int32_t* versionOut,
                        const char* caption, DdmProgress* progress, int childFlag, int checkMode);
// 1 when the file folder + name can be opened for reading (nothing is read).
QNT_API int DDM_LoadTPW_TZM(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name);
