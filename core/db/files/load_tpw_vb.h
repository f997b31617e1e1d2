// The design-file read for outside tools: the read and the angle conversion
// of older files in one call.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Reads folder + name (a backslash put between them when needed) into the
// design, with the design's path set, and converts the angles of an older
// file. 1; 0 without reading when the folder or the name does not fit its
// 260-byte field.
QNT_API int DDM_LoadTPW_VB(plat::Hwnd owner, DDMContext* ctx, const char* folder, const char* name);
