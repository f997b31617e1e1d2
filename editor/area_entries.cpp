// The later areas' functions earlier ones call, filled in here above them all.
#include "editor/common/area_entries.h"

#include "editor/edit/sel_mark.h"
#include "editor/planes/plane_box_list.h"

const AreaEntries kAreaEntries{SelMarkSetAll, PzbGetListInBox};
