// The regions of the object table as Qt regions, for the Qt back end.
#pragma once
#include <QRegion>

#include "platform/dc.h"

namespace plat {

// The region of a handle (logical units); false for an unknown handle.
bool GetRegion(GdiObject region, QRegion* out);

}  // namespace plat
