#pragma once
// Mapping between Lua values and CKelVariant.
//   Lua -> variant: string -> VT_BSTR; integer -> VT_I4 (VT_I8 beyond 32 bits);
//   boolean -> VT_I4 0/1;
//   kel.ptr(n) -> VT_UI4; kel.i64(n) -> VT_I8; table -> children named by
//   tostring(key), with field _value as the variant's own value.
//   variant -> Lua: no children -> the plain value (nil when empty); children ->
//   a table of them plus _value when the own value is not empty.

#include <string_view>

struct lua_State;
class CKelVariant;

namespace kelhost {

// Makes `out` the value at `index`, reusing the nodes it has; raises a Lua
// error for values that have no variant form (functions, fractional numbers).
void ToVariant(lua_State* L, int index, CKelVariant& out);
// Pushes the Lua form of `value`.
void PushVariant(lua_State* L, CKelVariant& value);
// The text of the key at -2 in a lua_next walk. A key that is not a string
// is converted on a pushed copy (converting the key itself would lose the
// walk's place); `value` is where the value is then, and Pops() what the
// step pops before the next lua_next.
struct LuaKeyText {
    std::string_view text;
    int value;

    int Pops() const { return value == -1 ? 1 : 2; }
};
LuaKeyText KeyTextOf(lua_State* L);

// kel.ptr and kel.i64 userdata.
void RegisterValueTypes(lua_State* L);
void PushPointer(lua_State* L, unsigned value);
void PushInt64(lua_State* L, long long value);
bool IsPointer(lua_State* L, int index, unsigned* value);
// A window handle argument: kel.ptr or integer.
unsigned CheckHandle(lua_State* L, int index);

} // namespace kelhost
