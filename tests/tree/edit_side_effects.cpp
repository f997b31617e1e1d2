#include "tests/tree/edit_side_effects.h"

#include <regex>
#include <string>

#include "tests/tree/source_text.h"

namespace tree {
namespace {

namespace fs = std::filesystem;

// Calls that no edit has to tell (they draw no design record, or they are
// the batch's own holds, or a whole-design report): each with why.
struct Allowed {
  const char* file;
  const char* call;
  const char* why;
};
constexpr Allowed kAllowed[] = {
    {"core/editops/sig_place_rollback.cpp", "VPT_SendPaint",
     "erases an item dropped off the routing buffer: the route being drawn, not yet stored"},
    {"core/editops/sig_taper_common.cpp", "VPT_SendPaint",
     "the signal taper painter itself, drawing a taper's temporary image for the taper commands' displays"},
    {"core/nets/data_lock_report.cpp", "TZMC_UpdateData",
     "the holds of a part move's dragged connections (locks, net claims): only the edit batch's part kind sends "
     "them, around the edit"},
    {"core/nets/netlist_change_report.cpp", "TZMC_UpdateData",
     "a netlist command's changes found by comparing the whole design before and after: that difference is the "
     "report, told to every member by design"},
};

bool IsAllowed(const std::string& rel, const std::string& call) {
  for (const Allowed& a : kAllowed)
    if (rel == a.file && call == a.call) return true;
  return false;
}

// The calls only: a painter's or marker's own definition or declaration
// (core/display defines the painters) changes nothing by itself.
int Count(const std::string& rel, const std::string& text, const std::regex& call) {
  int n = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
    if (IsAllowed(rel, (*it)[1].str())) continue;
    const size_t at = static_cast<size_t>(it->position(0));
    const size_t line = text.rfind('\n', at);
    const size_t from = line == std::string::npos ? 0 : line + 1;
    n += StandsDeclared(text.substr(from, at - from)) ? 0 : 1;
  }
  return n;
}

// The batch and the member client are where these calls belong.
bool Counted(const std::string& rel) {
  if (rel.rfind("core/concurrent/", 0) == 0) return false;
  return rel.rfind("core/editops/edit_batch", 0) != 0;
}

}  // namespace

EditSideEffects CountEditSideEffects(const fs::path& root) {
  static const std::regex kMember(R"(\b(TZMC_UpdateData2?)\s*\()");
  static const std::regex kInUse(R"(\b(DDM_\w*(?:Inuse|InUse))\s*\()");
  static const std::regex kPaint(R"(\b(VPT_SendPaint|VPT_Invalidate|DDM_Paint\w*|DDM_\w*Repaint\w*)\s*\()");
  EditSideEffects out;
  if (!fs::exists(root / "core")) return out;
  for (const auto& e : fs::recursive_directory_iterator(root / "core")) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    const std::string rel = fs::relative(e.path(), root).generic_string();
    if (!Counted(rel)) continue;
    const std::string text = WithoutComments(ReadText(e.path()), Literals::kEmpty);
    out.memberReports += Count(rel, text, kMember);
    out.inUseMarks += Count(rel, text, kInUse);
    out.paints += Count(rel, text, kPaint);
  }
  return out;
}

}  // namespace tree
