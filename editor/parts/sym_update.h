// Part update: replacing the shape of placed parts by a shape read from the
// part library, or the parts by other parts, keeping every part's assign
// name, position, placement word, placement mark and nets. The part update
// dialog builds the request, asks for the count of parts it will change,
// and runs it; these are the services it calls, on the UI thread with an
// open design context.
#pragma once
#include <cstdint>

#include "core/nets/part_update.h"
#include "platform/msgbox.h"

struct DataPH;
struct DDMContext;
struct PlbRow;

enum SymUpdateMode : int32_t {
  kSymUpdateSameSymbol = 0,   // the shape of the same name read again
  kSymUpdateSymToSym = 1,     // another shape for all parts of the old one
  kSymUpdatePartSym = 2,      // another shape for the parts of one part name
  kSymUpdatePartToPart = 3,   // other parts for the parts of one part name
};

struct SymUpdateReq {
  int32_t mode;
  int32_t listSort;  // the dialog's list order (not used here)
  char partName[260];     // the part name of the parts to update (modes 2, 3)
  char oldSymbol[260];    // the shape to be replaced
  char newPartName[260];  // the part name after the update (modes 1-3)
  char newSymbol[260];    // the shape after the update (modes 1-3)
  int16_t ratsLevel;      // passed on to the line moves
  int32_t ratsLine;
  SymUpdateList* collection;  // the dialog's collection (PDP_SymUpdateDataCollect)
  int32_t chosen;             // its row of the old shape
};

// The targets counted in page order (by symbol: the parts of the chosen
// row's shape; by part name: trailing blanks cut, case ignored). A locked
// target shows the refusal and gives 0 at once.
int SymUpdate_CountTargets(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req, int bySymbol);
// 1 when every target keeps a pin of the same name for every pin with a net
// in the new shape; 0 at the first that does not.
int SymUpdate_NetCheck(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req, int bySymbol, DataPH* newShape);
// Replaces every target (as matched when it starts) by a part of the new
// shape at its place; by symbol each keeps its own part name, else all take
// the row's. 1.
int SymUpdate_Replace(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req, int bySymbol, DataPH* newShape,
                      const PlbRow& row);

// The four updates: 1 when the parts were replaced, 0 when nothing was
// changed (refused or a shape not found, each with its message).
int SymUpdate_SameSymbol(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req);
int SymUpdate_SymToSym(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req);
int SymUpdate_PartSym(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req);
int SymUpdate_PartToPart(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req);
// The update of the request's mode; 0 for another mode.
int SymUpdate_Run(DDMContext* ctx, plat::Hwnd window, const SymUpdateReq* req);
