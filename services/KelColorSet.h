#pragma once
#include <windows.h>

#include <array>

// The 19 colours of a COLORS block, in stored order. Window definitions fill
// them; every control draws with them.
enum KelColor {
    UI_COLOR_FACE3D,
    UI_COLOR_LIGHT3D,
    UI_COLOR_HIGHLIGHT3D,
    UI_COLOR_SHADOW3D,
    UI_COLOR_DKSHADOW3D,
    UI_COLOR_MENU,
    UI_COLOR_MENUTEXT,
    UI_COLOR_WINDOW,
    UI_COLOR_TEXT,
    UI_COLOR_GRAYTEXT,
    UI_COLOR_HIGHLIGHT,
    UI_COLOR_HIGHLIGHTTEXT,
    UI_COLOR_BTNHIGHLIGHT,
    UI_COLOR_BTNSHADOW,
    UI_COLOR_BTNFACE,
    UI_COLOR_ACTIVATE,
    UI_COLOR_FOCUS,
    UI_COLOR_HOVER,
    UI_COLOR_TRACK,
    UI_COLOR_COUNT
};

using CKelColorSet = std::array<COLORREF, UI_COLOR_COUNT>;
