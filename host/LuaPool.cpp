#include "host/LuaPool.h"

#include "host/LuaHeaders.h"

#include <cstdlib>
#include <cstring>

namespace kelhost {

namespace {

size_t SizeClass(size_t size)
{
    return (size + 7) / 8;
}

// What the standard state does on an error outside any protected call, and
// with warn(): the same messages, off until a script writes warn("@on").
int Panic(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    lua_writestringerror("PANIC: unprotected error in call to Lua API (%s)\n",
                         message ? message : "error object is not a string");
    return 0;
}

void WarnOff(void* state, const char* message, int more);
void WarnOn(void* state, const char* message, int more);

// A control message ("@on", "@off") switches warnings; others are ignored.
bool IsControl(lua_State* L, const char* message, int more)
{
    if (more || message[0] != '@') return false;
    if (std::strcmp(message + 1, "off") == 0) lua_setwarnf(L, WarnOff, L);
    else if (std::strcmp(message + 1, "on") == 0) lua_setwarnf(L, WarnOn, L);
    return true;
}

void WarnOff(void* state, const char* message, int more)
{
    IsControl(static_cast<lua_State*>(state), message, more);
}

void WarnMore(void* state, const char* message, int more)
{
    auto* L = static_cast<lua_State*>(state);
    lua_writestringerror("%s", message);
    if (more) {
        lua_setwarnf(L, WarnMore, L);
    } else {
        lua_writestringerror("%s", "\n");
        lua_setwarnf(L, WarnOn, L);
    }
}

void WarnOn(void* state, const char* message, int more)
{
    if (IsControl(static_cast<lua_State*>(state), message, more)) return;
    lua_writestringerror("%s", "Lua warning: ");
    WarnMore(state, message, more);
}

} // namespace

LuaPool::~LuaPool()
{
    for (FreeBlock* list : lists_) {
        while (list) {
            FreeBlock* next = list->next;
            std::free(list);
            list = next;
        }
    }
}

lua_State* LuaPool::NewState()
{
    lua_State* L = lua_newstate(&LuaPool::Allocate, this);
    if (!L) return nullptr;
    lua_atpanic(L, Panic);
    lua_setwarnf(L, WarnOff, L);
    return L;
}

void* LuaPool::Take(size_t size)
{
    const size_t kind = SizeClass(size);
    if (FreeBlock* block = lists_[kind]) {
        lists_[kind] = block->next;
        --counts_[kind];
        return block;
    }
    // Every block of a size class has the class's full size, so any of them
    // serves any size of the class.
    return std::malloc(kind * kGranule);
}

void LuaPool::Give(void* block, size_t size)
{
    const size_t kind = SizeClass(size);
    if (counts_[kind] >= kKeep) {
        std::free(block);
        return;
    }
    auto* kept = static_cast<FreeBlock*>(block);
    kept->next = lists_[kind];
    lists_[kind] = kept;
    ++counts_[kind];
}

void* LuaPool::Allocate(void* pool, void* block, size_t oldSize, size_t newSize)
{
    auto& self = *static_cast<LuaPool*>(pool);
    // Without a block, oldSize tells the kind of object, not a size.
    if (!block) oldSize = 0;
    const bool wasSmall = block && oldSize <= kLargest;
    if (newSize == 0) {
        // Lua frees empty parts (a table's slots it never had) as null blocks:
        // no call into the C library for those.
        if (wasSmall) self.Give(block, oldSize);
        else if (block) std::free(block);
        return nullptr;
    }
    if (block && wasSmall && SizeClass(newSize) == SizeClass(oldSize)) return block;
    void* made = block && !wasSmall && newSize > kLargest ? std::realloc(block, newSize)
                 : newSize <= kLargest                    ? self.Take(newSize)
                                                          : std::malloc(newSize);
    // Lua counts on a block never failing to shrink: the old one is big
    // enough (a block in a list may be larger than its size class).
    if (!made) return newSize <= oldSize ? block : nullptr;
    if (block && !wasSmall && newSize > kLargest) return made;
    if (block) {
        std::memcpy(made, block, oldSize < newSize ? oldSize : newSize);
        if (wasSmall) self.Give(block, oldSize);
        else std::free(block);
    }
    return made;
}

} // namespace kelhost
