#pragma once
// Mapping between Lua values and CKelVariant.
//   Lua -> variant: string -> VT_BSTR; integer -> VT_I4 (VT_I8 beyond 32 bits);
//   boolean -> VT_I4 0/1;
//   kel.ptr(n) -> VT_UI4; kel.i64(n) -> VT_I8; table -> children named by
//   tostring(key), with field _value as the variant's own value.
//   variant -> Lua: no children -> the plain value (nil when empty); children ->
//   a table of them plus _value when the own value is not empty.

struct lua_State;
class CKelVariant;

namespace kelhost {

// Makes `out` the value at `index`, reusing the nodes it has; raises a Lua
// error for values that have no variant form (functions, fractional numbers).
void ToVariant(lua_State* L, int index, CKelVariant& out);
// Pushes the Lua form of `value`.
void PushVariant(lua_State* L, CKelVariant& value);
// Pushes the text of the table key at `index` (tostring of a non-string key)
// and returns it.
const char* PushKeyText(lua_State* L, int index);

// kel.ptr and kel.i64 userdata.
void RegisterValueTypes(lua_State* L);
void PushPointer(lua_State* L, unsigned value);
void PushInt64(lua_State* L, long long value);
bool IsPointer(lua_State* L, int index, unsigned* value);
// A window handle argument: kel.ptr or integer.
unsigned CheckHandle(lua_State* L, int index);

} // namespace kelhost
