// What the attribute and settings bars' logic does to their buttons: the
// bar windows implement it.
#pragma once
#include <string>

class BarButtonOps {
 public:
  virtual ~BarButtonOps() = default;
  virtual void SetCaption(int id, const std::string& utf8) = 0;
  virtual void SetChecked(int id, bool on) = 0;
  virtual bool IsChecked(int id) = 0;
  virtual void Enable(int id, bool on) = 0;
};
