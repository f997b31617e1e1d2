// What the physical net display's panel shows: the list of net names the
// command builds at its start, and the net-name field. The command (command
// thread) builds and frees the list; the panel (UI thread) reads it for its
// dialog while the command waits and writes the field. Both go through this
// one owner, which hands each over whole under its lock. The list lives
// from the command's start to its end; the field until it is set again.
#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "editor/common/net_name_model.h"

class PhysNetPanelData {
 public:
  bool HasList() const;
  void SetList(std::unique_ptr<NetNameList> list);
  void FreeList();
  // A copy of the list; false when there is none.
  bool CopyList(NetNameList* out) const;
  // The list as the dialog left it (its filtered view), when there is one.
  void KeepList(const NetNameList& list);

  void SetField(std::string sjis);
  std::string Field() const;

 private:
  mutable std::mutex lock_;
  std::unique_ptr<NetNameList> list_;
  std::string field_;  // Shift-JIS
};

PhysNetPanelData& NETS_PhysNetPanel();
