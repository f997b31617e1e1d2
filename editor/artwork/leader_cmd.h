// The leader commands (CMD_LeaderLineVia, CMD_LeaderLineArc and
// CMD_LeaderLineArrow in artwork_commands.h): an arrow at a start point, a
// line to a bend point and a horizontal or vertical tail carrying a text,
// drawn as figure lines and a text on the active level. The VIA leader
// labels a pin or VIA with its pad or hole size, the arc leader an arc,
// signal fillet or plane arc with its radius or diameter, the arrow leader
// carries a typed text or none. Every leader of a run is kept so the last
// ones can be taken back.
#pragma once
