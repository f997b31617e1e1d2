// DXF output (menu "DXF出力"): the chosen levels of the design into up to
// ten DXF files, "-A" to "-J" after the board, each on one DXF layer, with
// the log "DxfOut.log" beside the design. This file holds the command, the
// file frame (HEADER, TABLES, ENTITIES, EOF) and the entity templates; which
// elements are written, and in which order, is dxf_out_passes.
//
// Coordinates are millimetres relative to origin 0 of the drawing grid:
// (design value - origin) / 100000, printed with "%lf".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_file.h"
#include "platform/msgbox.h"

struct DDMContext;
class DxfRunLists;

// One DXF file being written. The templates' texts gather here and reach the
// file through DrcFile_Write once flushAt bytes have gathered, after the
// header, after the tables and at the end of the file; a failed write shows
// that service's message and the template that flushed answers 0. flushAt 0
// writes every text as it comes.
struct DxfOutFile {
  plat::Hwnd owner = nullptr;
  // The design written: its line and aperture tables give the widths.
  DDMContext* design = nullptr;
  DrcHandle h = nullptr;
  int32_t originX = 0, originY = 0;  // grid origin 0 of this file
  size_t flushAt = size_t(1) << 16;
  std::string pending;
  // The signal lists of the run, shared by its files; null: each pass makes
  // its own.
  DxfRunLists* lists = nullptr;
  // The handle the next POLYLINE, VERTEX or SEQEND record gets (every one
  // its own, in hexadecimal).
  uint32_t nextHandle = 1;
  // The texts are held in 'pending' and never written, and the box of what
  // they draw (design units, widths included) is gathered: the header that
  // goes before the entities needs the next free handle and that box.
  bool holding = false;
  std::vector<std::string> held;  // full pieces of flushAt bytes, in order
  bool reached = false;
  int64_t reachMinX = 0, reachMinY = 0, reachMaxX = 0, reachMaxY = 0;
};

// Appends a text (and flushes when due): 1, or 0 when a write failed.
int DxfPut(DxfOutFile& f, const char* text);
// Writes what has gathered: 1, or 0 when the write failed (it is dropped).
int DxfFlush(DxfOutFile& f);

// The frame. The header's corners are design values already made relative
// to the origin; handSeed is the first handle no record of the file has.
int DxfWriteHeader(DxfOutFile& f, int64_t maxX, int64_t maxY, int64_t minX, int64_t minY, uint32_t handSeed);
int DxfWriteTables(DxfOutFile& f);
int DxfBeginEntities(DxfOutFile& f);
// "ENDSEC" and "EOF", then everything gathered is written.
int DxfEndFile(DxfOutFile& f);

// Entity templates over a figure record (kind 1297 line, 1313 clockwise arc,
// 1314 counter-clockwise arc): 1, or 0 at the first text not written.
// A line, no width.
int DxfWriteLine(DxfOutFile& f, const QNFigRec& r);
// An arc, or a circle when start equals end; no width.
int DxfWriteArc(DxfOutFile& f, const QNFigRec& r);
// A polyline of the line row's aperture width from start to end.
int DxfWriteWideLine(DxfOutFile& f, const QNFigRec& r);
// A two-vertex polyline with the arc's bulge and the line row's width; a
// circle without width when start equals end.
int DxfWriteWideArc(DxfOutFile& f, const QNFigRec& r);
// A wide straight piece of the text-line row's aperture width (the record's
// table number is a text-line row).
int DxfWriteTextStroke(DxfOutFile& f, const QNFigRec& r);

// The pieces the templates are made of, on design points.
int DxfWriteSegment(DxfOutFile& f, FmtXY s, FmtXY e);
int DxfWriteCircle(DxfOutFile& f, FmtXY c, int32_t radius);
int DxfWriteArcAt(DxfOutFile& f, FmtXY s, FmtXY e, FmtXY c, int32_t radius, bool clockwise);
// Vertices s then e; the bulge of the arc from s to e about c, clockwise
// (negative) or counter-clockwise (positive).
int DxfWriteWideArcAt(DxfOutFile& f, FmtXY s, FmtXY e, FmtXY c, bool clockwise, int32_t width);
int DxfWriteWideSegment(DxfOutFile& f, FmtXY s, FmtXY e, int32_t width);
// Outer size X of the aperture-size row a line row (or text-line row) of the
// design names; 0 when the row names none.
int32_t DxfLineWidth(DDMContext* ctx, int32_t lineNo);
int32_t DxfTextLineWidth(DDMContext* ctx, int32_t textLineNo);

// One file: origin, extent of the eight levels, header, tables and the
// entities of dxf_out_passes (made first and held until the header and the
// tables are written). 1 when the header and tables were written, else 0.
int DxfWriteFile(DxfOutFile& f, const int16_t levels[8], DDMContext* ctx);

// The dialog command: 0 when the dialog is cancelled, or a file cannot be
// created, or the log cannot be written; else the last file's result (1 when
// no entry held a level).
int DxfOutMain(plat::Hwnd owner, DDMContext* dc);
