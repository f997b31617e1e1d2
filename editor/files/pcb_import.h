// Import of the earlier product's board files (.PCB) into the open design.
// The design-file load opens the file and hands it here; the import reads the
// section directory, every section in directory order, the flash data last,
// and takes the imported data over into the design.
#pragma once
#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "platform/msgbox.h"

// Reads the board file open on 'fd' (from its start) into the design; grows
// 'extent' ({minx, miny, maxx, maxy}, started empty by the caller) over what
// was imported. 1 on success, 0 when the import failed (its message shown).
int PcbImport(DDMContext* ctx, plat::Hwnd owner, int fd, MinMaxRect* extent);
// The same, with the apertures taken as the shared aperture table.
int PcbImportAptCommon(DDMContext* ctx, plat::Hwnd owner, int fd, MinMaxRect* extent);
