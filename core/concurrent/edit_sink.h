// Where a core mutator sends what it did to the records it changed, instead
// of reporting to the member client, marking and painting by itself: the
// edit that called it decides how the members are told, what is repainted
// and what a take back gives back. An edit batch is one sink; a caller
// without a batch (tools, tests, runs over the whole design) takes a
// MemberSink, which does what the mutators did by themselves.
#pragma once
#include <cstdint>
#include <functional>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

// One record as the other members are told of it: the fields of the member
// client's report.
struct EditNote {
  uint32_t code = 0;
  int32_t subMode = 0;
  int32_t level = 0;
  int32_t elementNo = 0;
  int32_t v1 = 0, v2 = 0, v3 = 0;
  int32_t bytes = 0;
  const void* payload = nullptr;
  // Told as the nine-value report (its spare word zero), which the members
  // take apart from the plain one.
  bool nineValues = false;
};

// What a change covers in design units, either corner order.
struct EditBox {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class QNT_API EditSink {
 public:
  virtual ~EditSink();
  // The record is about to change: as the members hold it now (they take
  // it off), which is also its image from before the change.
  virtual void Changing(const EditNote& before) = 0;
  // The record changed: as it stands now.
  virtual void Changed(const EditNote& now) = 0;
  // The record was deleted, or stored anew (registered).
  virtual void Deleted(const EditNote& gone) = 0;
  virtual void Added(const EditNote& added) = 0;
  // The record is held for this edit (locked to the other members), or let
  // go again (unlocked).
  virtual void Held(const EditNote& n, bool held) = 0;
  // The members' redraw request that closes what the mutator told.
  virtual void Redraw() = 0;
  // What the mutator changed is to be shown: 'box' covers it, 'draw' draws
  // it at once on a view.
  virtual void Shown(const EditBox& box, const std::function<void(plat::Hwnd)>& draw) = 0;
};

// The sink of a caller without a batch: each note told to the member client
// at once (Changing and Changed as updates), each change drawn at once on
// the view (none: nothing drawn).
class QNT_API MemberSink final : public EditSink {
 public:
  explicit MemberSink(plat::Hwnd view = nullptr) : view_(view) {}
  void Changing(const EditNote& before) override;
  void Changed(const EditNote& now) override;
  void Deleted(const EditNote& gone) override;
  void Added(const EditNote& added) override;
  void Held(const EditNote& n, bool held) override;
  void Redraw() override;
  void Shown(const EditBox& box, const std::function<void(plat::Hwnd)>& draw) override;

 private:
  plat::Hwnd view_;
};

// The sink of a mutator whose caller holds no batch and no view (a run over
// the design that tells each record as it goes): a MemberSink without a view.
QNT_API EditSink& EditSink_Members();

// The note told to the member client as the given operation (update,
// delete, register, lock, unlock).
QNT_API void EditSink_Tell(int operation, const EditNote& n);
