// The design-file writer's body, for the pack, and its test hook.
#pragma once
#include <cstdint>
#include <string>

#include "core/db/files/design_file.h"
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"

// Writes the design to 'nativePath' through a temporary file beside it (steps
// of the body: tables, board, shape library, list pages, directory, header).
// On failure the target is untouched, the work file is copied to "backup.wps"
// and the save-failure message is shown. 'commit' (null: a rename) puts the
// finished file in place. 1 on success.
int TPW_WriteDesignFile(plat::Hwnd owner, DDMContext* ctx, const std::string& nativePath, const char* caption,
                        DdmProgress* progress, TpwCommitFn commit = nullptr, void* user = nullptr);

constexpr const char* kTpwBackupName = "backup.wps";

// The work file copied to "backup.wps" in the program folder through a new
// file beside it renamed over the old one, so an earlier backup never stops
// a newer one and a failed copy leaves the earlier one whole. False when the
// copy, its flush or the rename failed.
bool TPW_BackUpWorkFile(DDMContext* ctx);

// Tests: the writer's file writes fail (ENOSPC) once 'bytes' more bytes have
// been written; a negative value turns the hook off.
void TPW_TestFailWritesAfter(int64_t bytes);
