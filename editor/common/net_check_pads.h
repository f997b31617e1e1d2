// The connection points the last net check found (its pad list), as the
// net-check panel's connection list reads them.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

struct NetCheckPadEntry {
  int16_t kind;             // 1328 for VIAs and pins
  const QNFigRec* record;   // the figure-VIA or pin record
  const DataPH* pinPage;    // the part-pin page of a pin; null for VIAs
  int16_t signal;           // 1: a signal VIA
};

struct NetCheckPadList {
  int32_t count;
  const NetCheckPadEntry* entries;
};

// The pad list the running net check shows (empty when none runs).
NetCheckPadList NetCheckConnList();
