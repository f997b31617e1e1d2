// The connection tolerances without their window (see the header).
#include "dialogs/options/limit_model.h"

#include <cstdlib>

#include "dialogs/options/rule_items.h"
#include "dialogs/tables/zev_message.h"
#include "keyin/quillet.h"

namespace zev {

// Holds the tolerances in a working array: the constructor fills it, Store and ApplyAll change it
// through Set, and only Ok writes it back, so cancelling leaves the record untouched. Ok
// dereferences param_, so Ready() must be true first.
LimitModel::LimitModel(DDMContext* ctx) : param_(DDM_OpenDRCParam(ctx)) {
  if (param_)
    for (int i = 0; i < kDrcTolerances; ++i) values_[i] = param_->tolerance[i];
}

std::string LimitModel::CellText(int i) const { return RuleValueText(values_[i]); }

bool LimitModel::Enter(plat::Hwnd owner, int i) {
  double mm = 0;
  if (QuilletFloat(owner, &mm, -1, 999, 1, 0) != 1) return false;
  Store(i, mm);
  return true;
}

void LimitModel::Store(int i, double mm) {
  const int32_t v = RuleValueFromMm(mm);
  if (i < 0) all_ = RuleValueText(v);
  else Set(i, v);
}

void LimitModel::Set(int i, int32_t v) {
  // Re-entering an equal value does not count as a change, so Cancel then asks nothing.
  if (values_[i] == v) return;
  values_[i] = v;
  modified_ = true;
}

void LimitModel::ApplyAll() {
  if (all_.empty()) return;
  // The field keeps text, not a number: "0.2000" is read back as 0.2 mm and converted once for all
  // ten cells.
  const int32_t v = RuleValueFromMm(std::strtod(all_.c_str(), nullptr));
  for (int i = 0; i < kDrcTolerances; ++i) Set(i, v);
  all_.clear();
}

void LimitModel::Ok() {
  for (int i = 0; i < kDrcTolerances; ++i) param_->tolerance[i] = values_[i];
}

bool LimitModel::Cancel() const { return !modified_ || ZevMessage(kMsgDiscardChanges) != plat::IDNO; }

}  // namespace zev
