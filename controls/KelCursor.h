#pragma once
#include <windows.h>

// The hand shown over clickable controls, loaded once for the life of the
// module: the system's where it has one, else a copy of the help viewer's.
HCURSOR KelHandCursor();
