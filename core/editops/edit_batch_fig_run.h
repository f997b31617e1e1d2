// Figure lines a run changed through calls that tell the other members
// nothing (the bundle's stretch and corner delete, made on the lines'
// marks), each told as the run leaves it: stored anew (registered with its
// record), changed in place (updated with its record) or deleted (by its
// element number), with its level. The run's holds and its end stay the
// command's.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/qnt_api.h"

QNT_API void FigRunStored(int16_t level, const QNFigRec& line);
QNT_API void FigRunChanged(int16_t level, const QNFigRec& line);
QNT_API void FigRunDeleted(int16_t level, const QNFigRec& line);
