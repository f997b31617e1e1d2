// DXF input: the reader of one file. It finds the ENTITIES section, hands
// each entity it knows to its converter, draws the blocks of INSERT and
// DIMENSION entities, and logs what it leaves out.
#pragma once
#include <cstdint>
#include <string>

#include "editor/exchange/dxf_in_state.h"
#include "platform/msgbox.h"

// Blocks entered one inside another before the reader gives the file up.
inline constexpr int kDxfNestLimit = 16;

// Reads the file onto the level with the line number; the log lines are
// appended to 'log'. A first pass counts what the file would add without
// adding it: a file without entities, cut short, with CR CR LF line ends,
// with blocks nested too deep or drawn too often, or with more than the
// design's store has room for is not read in at all (0, its log line, and a
// box unless the run has shown one). 1 when the file was read to its end; 0
// too when a figure could not be added (what came before it stays, and the
// log says up to which line).
int DxfReadEntities(plat::Hwnd owner, DxfInFile& file, int16_t level, int32_t lineNo, DDMContext* ctx,
                    std::string* log);

// An INSERT or DIMENSION read from the source (top level or a block) and
// its block drawn: 1, or 0 when the block could not be drawn.
int DxfReadInsert(DxfSource& s);
int DxfReadDimension(DxfSource& s);
// The groups of a block from the source's position up to its end.
int DxfReadBlock(DxfSource& b, DxfBlockPlace& place);
int DxfReadDimBlock(DxfSource& b);
