// Template files (.tqp): the design tables of a design (system table and the
// nine design tables) in the layout of a design file, version 10000, one
// directory entry. A new design starts from them.
#pragma once
#include "core/db/files/tpw_format.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Writes the template file of the path record (through a temporary file
// renamed over the target, as design files are). The open design is not
// changed. 1 when header, directory and every page were written.
QNT_API int DDM_SaveTQP(plat::Hwnd owner, DDMContext* ctx, const DdmPathRecord* path, const char* caption);
// Replaces the design in the store by a new design built on the template's
// tables: the store is cleared, the tables read, the creation stamp written,
// every other page made by initialisation, and the via table reconciled with
// the system table. A template that fails a check leaves an empty new design.
// 1 when the template was read completely.
QNT_API int DDM_LoadTQP(plat::Hwnd owner, DDMContext* ctx, const DdmPathRecord* path, const char* caption);
// For outside tools: folder and file name as two strings, caption
// "DDM Load Template".
QNT_API int DDM_LoadTQP_VB(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name);
