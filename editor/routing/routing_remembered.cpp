// The routing area's remembered settings (see routing_remembered.h).
#include "editor/routing/routing_remembered.h"

RoutingRemembered& ROUTING_Remembered() {
  static RoutingRemembered remembered;
  return remembered;
}
