// The netlist edit's work file: the design's netlist as 94-byte records, one
// chain of records per net (the net object holds the offset of its first),
// edited in place while the dialog is open so that the design is touched
// only at OK. The file is a private temporary file, unlinked as soon as it is
// open, so it goes away on every way out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/nets/netlist_edit_file.h"
#include "core/nets/netlist_edit_names.h"

// Makes and opens the file; its descriptor, or -1 with errno set.
int NetEditWork_Create();
void NetEditWork_Close(int fd);

// The record at the offset; false for a negative offset or a short read.
bool NetEditWork_Read(int fd, int32_t offset, EdtNetLogRec* rec);
bool NetEditWork_Write(int fd, const EdtNetLogRec& rec);

// Terminals compare with trailing blanks cut, letters in either case.
bool NetEditWork_SameTerminal(const char* a, const char* b);

// The live terminals of every net object of that name, in chain order.
std::vector<std::string> NetEditWork_Terminals(int fd, NetObj* nets, const char* net);
// The first live record of the net holding the terminal; false when none.
bool NetEditWork_Find(int fd, NetObj* nets, const char* net, const char* terminal, EdtNetLogRec* rec);
// The name of the net whose live record holds the terminal; "" when none.
std::string NetEditWork_NetOf(int fd, NetObj* nets, const char* terminal);
// Blanks the first live record of the net holding the terminal; false when
// none.
bool NetEditWork_Blank(int fd, NetObj* nets, const char* net, const char* terminal);
// Blanks every record of the net.
void NetEditWork_BlankNet(int fd, NetObj* nets, const char* net);
// Appends a record of the terminal at the end of the file and joins it to
// the end of the net's chain; a net object without a readable first record
// takes it as its first. False when a write failed.
bool NetEditWork_Append(int fd, NetObj* nets, const char* net, const char* terminal);
// Replaces the terminal of the net's record holding the old one; false when
// none.
bool NetEditWork_Replace(int fd, NetObj* nets, const char* net, const char* oldTerminal, const char* newTerminal);
