// A string by its page number and index, looked up afresh: storing records
// may move the page that holds it.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"

inline SigStringData* SigStringAtPlace(DDMContext* ctx, DAMPageNo page, int32_t n) {
  void* p = IsPagenoEmpty(page) ? nullptr : DAM_GetPage(ctx->dam, page);
  if (!p || DAM_GetPageCode(p) != kPageCodeSigString) return nullptr;
  auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, p, n));
  return s && s->kind == kSigKindString ? s : nullptr;
}
