// The plane outline offset: a free-standing copy of a plane moved inward or
// outward by half its plane-line width, for everything that lays the plane
// line along the outline.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// A heap block laid out like a plane page (MemFree it), the plane's outline
// and islands moved by half the plane-line width (inward when 'inward' is
// set). Null when the width is 0, the outline vanishes or the offset fails.
// The stored plane is never written and no box is shown.
QNT_API DataPH* OFFSET(DDMContext* ctx, plat::Hwnd owner, DataPH* plane, int inward);
