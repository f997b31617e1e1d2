// The silk-against-silk pass of the design rule check's silk-and-resist
// group: every silk text of one layer (expanded at the layer's first silk
// level) against the silk lines and silk fills, the silk lines against the
// silk fills and against each other, and the silk fills of one level among
// themselves. It runs after the silk-text pass on the same layer tables and
// shares its inputs (editor/drc/drc_pass_silk_text.h).
#pragma once
#include <cstdint>

struct DDMContext;
class ProgressPort;

// The check number of the silk fill-against-fill records: the fill pair
// label of the report ("[塗込み－塗込み]"), which names the pair, the level
// name in front of it saying it is silk.
inline constexpr int32_t kDrcSilkFillFillCheck = 14;

// The pass; 1 when it ran to its end, 0 when the user cancelled during the
// text loop. 'unused' and the via layer are not read.
int DrcPass_SilkSilk(DDMContext* ctx, ProgressPort* window, int unused, int16_t layer, int16_t viaLayer,
                     const char* reportPath);

// The current text's strokes (DrcRun_State().shapes.textStrokes) against
// the silk lines (check 45) and the silk fills (check 46), the check area
// set to the text's frame; R the rule every record carries. Both return 0.
int DrcChk_TextSilkLine(DDMContext* ctx, int32_t rule, ProgressPort* window);
int DrcChk_TextSilkFill(DDMContext* ctx, int32_t rule, ProgressPort* window);
