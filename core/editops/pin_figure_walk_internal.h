// Every pin figure record of every placed part, with its page.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/nets/sym_walk_internal.h"

// fn(page, record) for each record of each pin figure page of each live part.
template <typename Fn>
void ForEachPinFigure(DDMContext* ctx, Fn fn) {
  ForEachLivePart(ctx, [&](SymPlace* part) {
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0, n = PinRecCount(ctx, page); i < n; ++i)
        fn(page, reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i)));
    });
  });
}
