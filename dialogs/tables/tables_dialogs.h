// Table editors of the open design's tables (levels, sizes, line, plane and
// text-line settings, defined and board vias, holes, the palette, the layer
// structure): the entry points the editor calls.
//
// Each dialog is a Qt-free model (<name>_model.h) beside its Qt window
// (<name>_dialog.h); this header declares only the entry points, Qt-free.
#pragma once
