// Silk and part expansion: the drawing of parts' shapes (lines and arcs,
// texts, fills) copied in board coordinates onto the active level as free
// figure data, the parts themselves unchanged. The silk kind leaves out the
// shape lines of pads and the fills with a net; the part kind copies them
// (the fills without net). The six handlers are in parts_commands.h.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "editor/parts/elem_pick_list.h"

struct DDMContext;
class EditBatch;

enum class ExpandKind { kSilk = 0, kPart = 1 };

// Shape line records of pad drawing, which the silk kind leaves out.
inline constexpr uint32_t kShapeLinePadDrawing = 0x1000000u;

// Expands one part onto the level as the expansion panel asks (lines, texts,
// fills, each when on), each copy told registered as it is stored and added
// to the batch when there is one (its end shows them).
void ShapeExpandPart(DDMContext* ctx, DataPH* part, int16_t level, ExpandKind kind, EditBatch* batch);
// Every undeleted part (mode 0), or every undeleted part carrying mark 2
// (mode 1).
void ShapeExpandParts(DDMContext* ctx, ExpandKind kind, int mode, int16_t level, EditBatch* batch);
// The part of a one-entry pick list.
void ShapeExpandPicked(DDMContext* ctx, ExpandKind kind, int16_t level, const ElemPickList* list, EditBatch* batch);
// 1 to go on: the level holds no live figure line, or the user agreed to
// expand onto it anyway; 0 when declined.
int ExpandLevelConfirm(int16_t level);
