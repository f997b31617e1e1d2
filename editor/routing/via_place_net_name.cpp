// The defined-via placement panel's net-name field (see via_place_net_name.h).
#include "editor/routing/via_place_net_name.h"

#include <utility>

// Guards one text with a mutex: Set moves its argument in, Get copies the text out before the lock
// is released.
void ViaPlaceNetName::Set(std::string sjis) {
  std::lock_guard<std::mutex> g(lock_);
  text_ = std::move(sjis);
}

std::string ViaPlaceNetName::Get() const {
  std::lock_guard<std::mutex> g(lock_);
  return text_;
}

ViaPlaceNetName& ROUTING_ViaPlaceNetName() {
  static ViaPlaceNetName field;
  return field;
}
