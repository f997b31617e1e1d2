// The net word of a selected rats line, string or via (see the header).
#include "core/select/sel_phys_net.h"

#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

int32_t DDM_Get_SelDataPHNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c) {
  uint32_t code = 0;
  const void* r = SelEntryRecord(ctx, SelEntry(sel, g, c), &code);
  // Covers a bad entry, a missing page and a record of the wrong kind; the casts below rely on
  // this check.
  if (!r) return -1;
  switch (code) {
    case kPageCodeRats:
      return static_cast<const Rats*>(r)->lgpin;
    case kPageCodeSigString:
      return static_cast<const SigStringData*>(r)->lgpin;
    case kPageCodeSigVia:
      return static_cast<const SigVia*>(r)->lgpin;
    // Pin references and part pins do yield a record but have no case here, so they end up as -1
    // too.
    default:
      return -1;
  }
}
