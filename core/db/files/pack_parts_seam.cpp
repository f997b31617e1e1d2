// Refreshing the placed parts' copies before a pack (see pack_parts_seam.h).
#include "core/db/files/pack_parts_seam.h"

int PackRefreshPartCopies(DDMContext*) { return 1; }
