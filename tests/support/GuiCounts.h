#pragma once
// What this process holds of the window system: for leak checks over many
// create and destroy cycles. GetGuiResources is a stub under Wine (it
// answers 0), so GDI objects are counted in the process's own GDI handle table.
#include <cstddef>

// Live GDI objects of this process (stock objects included).
std::size_t GdiObjectCount();
// Windows of this process: its top-level windows and all their descendants.
std::size_t WindowCount();
