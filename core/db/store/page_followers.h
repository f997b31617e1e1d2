// Module-wide pointers into pages.
//
// Some modules keep one process-wide pointer into a page of the open design
// (the environment, level and aperture tables' "class" pointers, the grid
// object inside the system table). Such a pointer must follow its page when
// the page is re-sized and become null when the page is deleted or its store
// cleared or closed; otherwise it would dangle. A module registers one
// follower function per pointer; the page store calls it with the page's new
// data pointer, or null when the page is gone (the follower is then dropped).
#pragma once
#include "core/db/store/page_store.h"

using DamPageFollower = void (*)(void* newData);

// Follows the page whose data is 'data' (a page of h's store); replaces any
// earlier registration of the same follower. Null data stops following.
void DAM_FollowPage(DamPageFollower follower, DAMHandle* h, const void* data);
