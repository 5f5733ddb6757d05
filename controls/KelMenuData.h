#pragma once
#include <windows.h>

#include <string>

// One owner-drawn menu item: the item data its draw and measure messages
// carry.
struct CKelMenuData {
    std::wstring text;
    int position = -1;    // the item's position in its menu
    int imageIndex = -1;  // in the menu's icons; -1: none
    UINT flags = 0;       // MF_ flags it was appended with, this system's own bits included
    UINT id = 0;
};
