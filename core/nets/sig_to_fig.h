// Giving up nets: the routed data of nets (rats, strings with their tapers,
// vias) becomes plain figure data, and the nets are removed with their pages.
// The new figure records and figure tapers take element numbers and are
// told to the caller's sink, as are the records and net groups that go.
#pragma once
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Converts the net groups the entries of the selection's first group name:
// their pages are converted and deleted (the net-group page too, its slot in
// the root's net list emptied), and the copper fills of their numbers lose
// their net unless another designer holds them. Returns 1.
QNT_API int DDM_SigToFig(plat::Hwnd window, DDMContext* ctx, EditSink& sink, const SelectObj* sel);
// Every net group, then the figure tapers hanging on figure lines become
// figure records of their lines' nets. Returns 1.
QNT_API int DDM_SigToFig_VB(DDMContext* ctx, EditSink& sink);
