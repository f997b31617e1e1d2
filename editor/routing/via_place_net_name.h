// The net-name field of the defined-via placement panel. The panel (UI
// thread) and the placement command (command thread) both set it and the
// panel reads it at its refresh, so its one owner hands the text over under
// a lock, whole, in either direction. It outlives every run: the panel shows
// the last name until a run or a panel choice sets another.
#pragma once
#include <mutex>
#include <string>

class ViaPlaceNetName {
 public:
  void Set(std::string sjis);
  std::string Get() const;

 private:
  mutable std::mutex lock_;
  std::string text_;  // Shift-JIS
};

ViaPlaceNetName& ROUTING_ViaPlaceNetName();
