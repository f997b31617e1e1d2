// Stand-in for the net check's pad list until the net check exists: no
// connection points, so the connection list closes at once.
#include "editor/nets/net_check_pads.h"

NetCheckPadList NetCheckConnList() { return {0, nullptr}; }
