// Whole designs between the designers of a concurrent design: a command
// whose edit no record report carries (a merge of another design file, its
// take-back; the table editors whose follow-ups rebuild records across the
// design) sends the design whole, and puts a design copy back with the
// element numbers it was written with.
#pragma once
#include <string>

struct DDMContext;

// The dialog commands whose table editors send the design whole (the level
// table, the via, hole, inner-layer and signal-line tables).
bool CONC_IsWholeDesignEditor(int menuId);

// One run of such an editor with others joined: while no other designer
// works on records or tables and no command of this one is at work, the
// editor is editable, holds the tables at
// the others and keeps the data lock; once it wrote (and its follow-ups
// ran), Sent sends the design whole. Otherwise the editor runs read-only as
// before, and nothing is sent.
class ConcWholeDesignEdit {
 public:
  // 'idle': no command of this designer is at work (its holds would not
  // reach the others with the design).
  ConcWholeDesignEdit(int menuId, DDMContext* ctx, bool idle);
  ~ConcWholeDesignEdit();
  ConcWholeDesignEdit(const ConcWholeDesignEdit&) = delete;
  ConcWholeDesignEdit& operator=(const ConcWholeDesignEdit&) = delete;
  // After the editor and its follow-ups; 'written' its result.
  void Sent(int written, DDMContext* ctx, const char* caption);
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  bool locked_ = false;
};

// Other designers have joined this one's design.
bool CONC_OthersJoined();
// Another designer works on records of the design (holds them) or has a
// table editor open: a design sent whole now would cut his work short.
bool CONC_OthersAtWork(DDMContext* ctx);
// Sends the design whole to the others (written as a design file). False
// when it could not be written or sent (a box said why).
bool CONC_CarryDesign(DDMContext* ctx, const char* caption);
// Replaces the design by the design file at 'native', element numbers and
// holds as written (a renumbering would part them from the others'). False
// when it was not read whole.
bool CONC_LoadDesignAsWritten(DDMContext* ctx, const std::string& native, const char* caption);
// The windows after the design was replaced: lists, map and view.
void CONC_ShowReplacedDesign();
