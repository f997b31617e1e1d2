// Loading a design into the work file: a design file (.tpw) repaired by its
// version, or a board of the earlier product (.PCB) imported into a design
// made from a template; then the passes every loaded design goes through.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"

struct EnvPathFile;

// Versions a loaded design's repairs are chosen by.
inline constexpr int32_t kBoardImportVersion = 16000008;

// Loads the file of 'path' (its name may be rewritten: see DesignName_ForLoad).
// oldDesign: the file was made by an old version (extra repairs);
// sharedApertures: a board's line apertures are the flash table's;
// allowImport: a .PCB name is imported, and the load sets the design path;
// extent: receives the imported board's extent (may be null);
// caption: the calling command's name for error boxes;
// recreatePanels: the option panels are made again after the load;
// storeFolder: the file's folder becomes the design's folder.
// Nonzero on success, 0 on failure (its message shown).
int DesignFileLoad(EnvPathFile* path, int oldDesign, int sharedApertures, int allowImport, MinMaxRect* extent,
                   const char* caption, int recreatePanels, int storeFolder);

// Opens the board file of 'path' and imports it into the design; the extent
// of what was read goes to 'extent' when not null. 1, or 0 (message shown).
int PcbImportFile(DDMContext* ctx, const EnvPathFile* path, MinMaxRect* extent, const char* caption,
                  int sharedApertures);
