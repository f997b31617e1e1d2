// The program folder and the default folders and file masks of part
// libraries, designs and templates: in the environment table when a design is
// given, else in process-wide pairs that start from the defaults. Folders are
// kept in the stored (Windows, CP932) form; file access maps them through
// plat::NativePath. The process-wide pairs are shared: two callers that use
// them at once see each other's values.
#pragma once

#include "core/db/pages/environ_table.h"
#include "core/qnt_api.h"

// The program folder in stored form, ending in a backslash (a process-wide
// buffer of 260 bytes).
QNT_API char* ENV_GetBinPath();
QNT_API char* ENV_GetBinPathEnvClass();
// Copies 'folder' into the design's program-folder field. 1, or 0 without a table.
QNT_API int ENV_SetBinPath(DDMContext* ctx, const char* folder);

// Part libraries. Without a table the pair is {"c:\tolva\parts", "*.plb"} and
// its folder is written to the settings as "PLB Path".
QNT_API EnvPathFile* ENV_GetPLBpathfile(EnvironTable* env);
QNT_API char* ENV_GetPLBpathname(EnvironTable* env);
QNT_API char* ENV_GetPLBfilename(EnvironTable* env);
// Stores the pair in the table (result: the stored pair) or, without a table,
// gives the pair back; either way its folder becomes "PLB Path".
QNT_API EnvPathFile* ENV_SetPLBpathfile(EnvironTable* env, const EnvPathFile* pair);
QNT_API char* ENV_SetPLBpathname(EnvironTable* env, const char* folder);
QNT_API char* ENV_SetPLBfilename(EnvironTable* env, const char* mask);

// Design files. Without a table the folder is "%pcbpath:" of "dozar.are" in
// the program folder, else the program folder's "PCB\" (then also written as
// "TPW Path", with the mask "*.tpw").
QNT_API EnvPathFile* ENV_GetPCBpathfile(EnvironTable* env);
QNT_API char* ENV_GetPCBpathname(EnvironTable* env);
QNT_API char* ENV_GetPCBfilename(EnvironTable* env);
// As ENV_SetPLBpathfile, with "TPW Path".
QNT_API EnvPathFile* ENV_SetPCBpathfile(EnvironTable* env, const EnvPathFile* pair);
QNT_API char* ENV_SetPCBpathname(EnvironTable* env, const char* folder);
QNT_API char* ENV_SetPCBfilename(EnvironTable* env, const char* name);

// Templates: the table's pair when its folder is set, else
// {"c:\tolva\Template\", "*.tqp"} with the folder written as "TQP Path".
QNT_API EnvPathFile* ENV_GetTQPpathfile(EnvironTable* env);
// With a table: stored there, nothing written to the settings; without: the
// folder becomes "TQP Path" and the given pair comes back.
QNT_API EnvPathFile* ENV_SetTQPpathfile(EnvironTable* env, const EnvPathFile* pair);

// "Recent Filename" (per-user) into the pair's file part (empty when it cannot
// be read). 1, or 0 for null.
QNT_API int ENV_GetRecentFile(EnvPathFile* pair);
// Writes the pair's file part (empty for null) as "Recent Filename"; the
// settings' result.
QNT_API int ENV_SetRecentFile(const EnvPathFile* pair);
