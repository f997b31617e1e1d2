/*
 * Ends the name inside its field so the length scans stay within it, then reports the record only
 * when its length has changed.
 */
#include "editor/info/part_name_trim.h"

#include <cstring>

#include "core/db/pages/text_checks.h"
#include "core/db/parts/part_records.h"
#include "core/editops/edit_batch_in_place.h"

void PartName_Trim(SymbolRec* part, InPlaceEditKind& told) {
  part->partName[kSymPartNameBytes - 1] = '\0';
  const size_t before = std::strlen(part->partName);
  Moji_spacecut(part->partName);
  if (std::strlen(part->partName) != before) told.Updated(kPageCodeSymbol, part->elementNo);
}
