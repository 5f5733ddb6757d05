#include "tests/support/GuiCounts.h"

#include <windows.h>

#include <cstdint>

namespace {

// One entry of the GDI handle table the PEB points to (as Wine lays it out;
// GdiSharedHandleTable at offset 0x94 of a 32-bit PEB). A free entry has type 0.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24, "the table's entry layout");
constexpr std::size_t kGdiHandles = 0x10000;
constexpr std::size_t kPebGdiTable = 0x94;

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<std::size_t*>(count);
    return TRUE;
}

BOOL CALLBACK CountOwnTopLevel(HWND hwnd, LPARAM count)
{
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != GetCurrentProcessId()) return TRUE;
    ++*reinterpret_cast<std::size_t*>(count);
    EnumChildWindows(hwnd, &CountChild, count);
    return TRUE;
}

} // namespace

std::size_t GdiObjectCount()
{
    // The PEB's address is at fs:0x30 in a 32-bit process.
    const std::uint8_t* peb = nullptr;
    asm("movl %%fs:0x30, %0" : "=r"(peb));
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + kPebGdiTable);
    if (!table) return 0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < kGdiHandles; ++i) {
        if (table[i].type != 0) ++count;
    }
    return count;
}

std::size_t WindowCount()
{
    std::size_t count = 0;
    EnumWindows(&CountOwnTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}
