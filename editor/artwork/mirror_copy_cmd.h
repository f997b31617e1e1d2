// The mirror copy (CMD_MirrorCopy in artwork_commands.h): the sources are
// chosen in groups, the axis given by two points and confirmed, and the
// mirror images made as new elements; the last copy can be taken back, and
// while selecting, the groups one by one.
#pragma once
