#pragma once
#include <windows.h>

// The hand shown over clickable controls, loaded once for the life of the
// module: the system's where it has one, else a copy of the help viewer's.
HCURSOR KelHandCursor();

// A shared system cursor (IDC_ARROW, IDC_SIZEWE, ...), looked up once for the
// life of the module: each lookup walks the resources again, a quarter of a
// millisecond under Wine, and controls take theirs as they are made.
HCURSOR KelSystemCursor(LPCSTR id);
