// Rule rows of older design files: clearances to vias and pins of the via
// kinds were kept under the codes of the plain kinds.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// The version up to which rule rows are converted.
inline constexpr int32_t kRuleOldVersionLast = 15001100;

// For files up to kRuleOldVersionLast: in every rule row, each of the targets
// (17,144), (19,80), (19,144) takes the value of its source (17,17), (19,17),
// (19,19) when both are there, becomes -1 when only the target is, and is
// added in the first empty entry when only the source is (nothing without an
// empty entry). Rows holding none of these codes stay. 1 when it ran, 0 for a
// newer version.
QNT_API int RuleTableOldConvert(DDMContext* ctx, int32_t version);
