// Replacing a signal string by one made from a new point array, as the edits
// that change the number of points do: the new string is stored first, so a
// string that cannot be made leaves the old one (its tapers and marks) as it
// was; only then is the old one deleted.
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"

struct NetGrpData;
struct SigStringData;

// Where a stored string lives.
struct CEditStored {
  DAMPageNo page = 0;
  int32_t index = -1;
  SigStringData* s = nullptr;
};

// A string of the n points with the line, level and physical net of 'like'
// (second number 0; lengths of straight points recomputed, marks kept),
// numbered (the string first, then its points) and stored into the net of
// grp. Nothing is reported. False, with nothing stored, when n is outside the
// longest string or the record cannot be had or stored.
bool CEditStoreString(DDMContext* ctx, const SigStringData* like, const NetGrpData* grp, const SigPoint* points,
                      int32_t n, CEditStored* out);
// Deletes the old string and reports it (delete), then reports the stored one
// (register, sub-mode 1, level field the net number).
void CEditRetireAndReport(SigStringData* old, const CEditStored& stored, int32_t netNo);
