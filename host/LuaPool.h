#pragma once
#include <array>
#include <cstddef>

struct lua_State;

namespace kelhost {

// The memory of a script's Lua state. Lua makes and drops small blocks all
// the time (a table, its slots, a string for every call a script makes), and
// each trip through the system heap costs a lock: freed small blocks are kept
// in lists by size and handed out again. Larger blocks go to the heap.
class LuaPool {
public:
    LuaPool() = default;
    LuaPool(const LuaPool&) = delete;
    LuaPool& operator=(const LuaPool&) = delete;
    ~LuaPool();

    // A new Lua state using this pool, with the standard panic and warning
    // behaviour; null when out of memory. The pool must outlive the state.
    lua_State* NewState();

private:
    static void* Allocate(void* pool, void* block, size_t oldSize, size_t newSize);
    void* Take(size_t size);
    void Give(void* block, size_t size);

    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kGranule = 8;
    static constexpr size_t kLargest = 256;
    // Kept per size at most; beyond, blocks go back to the heap.
    static constexpr size_t kKeep = 4096;
    std::array<FreeBlock*, kLargest / kGranule + 1> lists_{};
    std::array<size_t, kLargest / kGranule + 1> counts_{};
};

} // namespace kelhost
