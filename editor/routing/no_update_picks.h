// What the number-update commands pick, highlight, change and release, per
// kind of element and pick mode: signal vias, figure vias and part pins by
// point or box, signal-line sections by point, box or whole net. The chain
// pick of lines lives with the commands (no_update_cmds.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_command.h"
#include "editor/routing/no_update_panels.h"

struct SelCondition;
struct SelectObj;

// The elements a number update works on.
enum class NoTarget { kSigVia, kFigVia, kPin, kLine };

// One command: its panel, what it renumbers and which numbers.
struct NoCommand {
  int panel;
  NoTarget target;
  bool defVia;  // defined-via numbers, else via or line numbers
  int32_t (*getTarget)();
  int32_t (*getBefore)();
  int32_t (*getAfter)();
  void (*enable)(plat::Hwnd panel, int on);
};

// The working state of the running command (one runs at a time).
struct NoState {
  const NoCommand* cmd = nullptr;
  int32_t mode = 1;
  SelCondition* cond = nullptr;
  SelectObj* sel = nullptr;                 // signal vias, line sections or the chain
  bool pinsMarked = false;                  // box pins carry the mark
  SelectObj* first = nullptr;               // chain: first pick
  int32_t chainNet = 0;
  EditBatch batch;                          // the pick, shown and held until the release
};

struct NoPick {
  FigCmd& c;
  NoState& s;

  // Signal elements picked (vias, line sections, the chain) joined to the
  // command's batch: highlighted and reported locked until the release.
  void HoldSignal(SelectObj* sel);

  const NoCommand& Cmd() const { return *s.cmd; }
  // The number before while the target switch is on, else 0.
  int32_t TargetNo() const { return Cmd().getTarget() ? Cmd().getBefore() : 0; }
  void Message(const char* text, const char* caption) const;
  FmtXY Tolerance() const;

  // Catches by the mode (1 point a, 2 box a-b) and filters; true when there
  // is a pick to confirm (highlighted and reported in use).
  bool Catch(FmtXY a, FmtXY b);
  // The confirmation: marks the pick, changes it to the number after.
  void Change();
  // The highlight off, the release reported, the pick forgotten.
  void Release();
  bool Holding() const;
};

// Drops, keeping the order, the vias without a positive pin number and,
// with a target, those of another defined-via number (a target of -1 keeps
// those without one). The count left.
int32_t FigViaListFilterDefViaNo(const SelCondition* cond, std::vector<by_flag::Found>& list);
// Marks the pins the box meets that pass the target (their via number, or
// the defined via of their via row) with the mask, after clearing it on
// every pin when asked, and tells each with its record (the members find
// the box's pins by the mark). The count.
int32_t PinBoxMarkByNo(DDMContext* ctx, const SelCondition* cond, int defVia, int clear, FmtXY a, FmtXY b,
                       uint32_t mask);
