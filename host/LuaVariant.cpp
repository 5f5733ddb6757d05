/*
 * Converts between Lua values and CKelVariant trees, and defines the kel.ptr and kel.i64 userdata.
 * Both are boxes holding one 64-bit integer; only the metatable tells them apart, and it gives
 * them .value, equality and text. ToVariantAt walks a table with lua_next, naming children through
 * KeyTextOf and taking field _value as the node's own value. PushVariantAt goes the other way and
 * makes a table only for nodes with children. Both recurse up to kMaxDepth, and RegisterValueTypes
 * must run before either box is pushed or tested.
 */
#include "host/LuaVariant.h"

#include "action/KelVariant.h"

#include "host/LuaHeaders.h"

#include <cstdio>
#include <cstring>

namespace kelhost {

namespace {

// Registry names of the two metatables; luaL_testudata checks a box against one of them.
const char kPtrType[] = "kel.ptr";
const char kI64Type[] = "kel.i64";

struct Boxed {
    long long value;
};

Boxed* TestBox(lua_State* L, int index, const char* type)
{
    return static_cast<Boxed*>(luaL_testudata(L, index, type));
}

void PushBox(lua_State* L, const char* type, long long value)
{
    auto* box = static_cast<Boxed*>(lua_newuserdatauv(L, sizeof(Boxed), 0));
    box->value = value;
    luaL_setmetatable(L, type);
}

// The only readable field is value; any other key raises, and there are no methods.
int BoxIndex(lua_State* L)
{
    const char* key = luaL_checkstring(L, 2);
    if (std::strcmp(key, "value") != 0) return luaL_error(L, "no field '%s'", key);
    auto* box = static_cast<Boxed*>(lua_touserdata(L, 1));
    lua_pushinteger(L, box->value);
    return 1;
}

// Only the stored numbers are compared; lua_touserdata gives null for an operand that is not
// userdata.
int BoxEq(lua_State* L)
{
    auto* a = static_cast<Boxed*>(lua_touserdata(L, 1));
    auto* b = static_cast<Boxed*>(lua_touserdata(L, 2));
    lua_pushboolean(L, a && b && a->value == b->value);
    return 1;
}

int PtrToString(lua_State* L)
{
    auto* box = static_cast<Boxed*>(lua_touserdata(L, 1));
    char text[24];
    // Low 32 bits as eight hex digits, e.g. ptr(0x0001A2B0).
    std::snprintf(text, sizeof text, "ptr(0x%08X)", static_cast<unsigned>(box->value));
    lua_pushstring(L, text);
    return 1;
}

int I64ToString(lua_State* L)
{
    auto* box = static_cast<Boxed*>(lua_touserdata(L, 1));
    lua_pushfstring(L, "i64(%I)", static_cast<lua_Integer>(box->value));
    return 1;
}

void MakeMetatable(lua_State* L, const char* type, lua_CFunction tostring)
{
    // If the name is already registered, the existing table is reused and its three fields set
    // again.
    luaL_newmetatable(L, type);
    lua_pushcfunction(L, BoxIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, BoxEq);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, tostring);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
}

// The variant's own value from a non-table Lua value of that type.
void SetOwnValue(lua_State* L, int index, int type, CKelVariant& out)
{
    switch (type) {
    case LUA_TNIL:
        out.Clear();
        return;
    case LUA_TSTRING:
        out.SetString(lua_tostring(L, index));
        return;
    case LUA_TBOOLEAN:
        out.SetInt(lua_toboolean(L, index) ? 1 : 0);
        return;
    case LUA_TNUMBER: {
        int isInteger = 0;
        const lua_Integer value = lua_tointegerx(L, index, &isInteger);
        // luaL_error does not return. 1.5 raises here, but 2.0 converts exactly and becomes VT_I4
        // 2.
        if (!isInteger) luaL_error(L, "number %f has no variant form (use an integer)", lua_tonumber(L, index));
        // Integers beyond 32 bits keep their value as the 64-bit kind.
        if (value < INT32_MIN || value > INT32_MAX) out.SetInt64(value);
        else out.SetInt(static_cast<int>(value));
        return;
    }
    case LUA_TUSERDATA:
        // A kel.ptr is tried first, then a kel.i64; any other userdata falls through to the error.
        if (Boxed* ptr = TestBox(L, index, kPtrType)) {
            out.SetPointer(static_cast<UINT_PTR>(ptr->value));
            return;
        }
        if (Boxed* wide = TestBox(L, index, kI64Type)) {
            out.SetInt64(wide->value);
            return;
        }
        break;
    default:
        break;
    }
    // Reached for functions, threads, light userdata and foreign userdata, and for a table given
    // as _value.
    luaL_error(L, "a %s has no variant form", luaL_typename(L, index));
}

} // namespace

void RegisterValueTypes(lua_State* L)
{
    MakeMetatable(L, kPtrType, PtrToString);
    MakeMetatable(L, kI64Type, I64ToString);
}

void PushPointer(lua_State* L, unsigned value)
{
    PushBox(L, kPtrType, value);
}

void PushInt64(lua_State* L, long long value)
{
    PushBox(L, kI64Type, value);
}

bool IsPointer(lua_State* L, int index, unsigned* value)
{
    Boxed* box = TestBox(L, index, kPtrType);
    if (box && value) *value = static_cast<unsigned>(box->value);
    return box != nullptr;
}

// A kel.ptr gives its stored value; otherwise an integer is required and cut to 32 bits.
unsigned CheckHandle(lua_State* L, int index)
{
    unsigned value = 0;
    if (IsPointer(L, index, &value)) return value;
    return static_cast<unsigned>(luaL_checkinteger(L, index));
}

namespace {

// Deeper nesting than this is a cycle or a mistake; the recursion below must
// not run the C stack out.
constexpr int kMaxDepth = 200;

// The variant becomes the value, reusing the nodes it has.
void ToVariantAt(lua_State* L, int index, CKelVariant& out, int depth)
{
    const int type = lua_type(L, index);
    if (type != LUA_TTABLE) {
        // A plain value has no children, so nodes kept from an earlier conversion are trimmed.
        if (out.ChildCount() != 0) out.TrimChildren(0);
        SetOwnValue(L, index, type, out);
        return;
    }
    // Made absolute because the walk's pushes shift relative indices.
    index = lua_absindex(L, index);
    if (depth > kMaxDepth) luaL_error(L, "table nested deeper than %d levels (a cycle?)", kMaxDepth);
    // Room for the key, the value and a converted key copy at this level.
    luaL_checkstack(L, 4, "variant too deep");
    bool ownValue = false;
    CKelVariant::Refill children(out, 0);
    lua_pushnil(L);
    while (lua_next(L, index)) {
        const LuaKeyText key = KeyTextOf(L);
        if (key.text == "_value") {
            SetOwnValue(L, key.value, lua_type(L, key.value), out);
            ownValue = true;
        } else {
            ToVariantAt(L, key.value, *children.Next(key.text), depth + 1);
        }
        // Pops the value and any key copy, leaving the original key for the next lua_next.
        lua_pop(L, key.Pops());
    }
    children.Finish();
    // Without _value the own value is emptied: {a = 1} becomes an empty node with one child a.
    if (!ownValue) out.Clear();
}

void PushVariantAt(lua_State* L, CKelVariant& value, int depth)
{
    if (depth > kMaxDepth) luaL_error(L, "variant nested deeper than %d levels", kMaxDepth);
    luaL_checkstack(L, 4, "variant too deep");
    auto pushOwn = [&] {
        switch (value.Kind()) {
        case VT_EMPTY:
            lua_pushnil(L);
            break;
        case VT_I4:
            lua_pushinteger(L, value.lVal);
            break;
        case VT_UI4:
            // VT_UI4 comes back as kel.ptr, so a pointer survives a round trip.
            PushPointer(L, value.ulVal);
            break;
        case VT_I8:
            lua_pushinteger(L, value.llVal);
            break;
        case VT_UI8:
            // Values above the signed 64-bit range come back negative.
            lua_pushinteger(L, static_cast<lua_Integer>(value.ullVal));
            break;
        default:
            // Other kinds, strings among them, come back as their text.
            lua_pushstring(L, value.AsString());
            break;
        }
    };
    if (value.ChildCount() == 0) {
        pushOwn();
        return;
    }
    // Pre-sizes the table for every child plus _value when there is one.
    lua_createtable(L, 0, value.ChildCount() + (value.IsEmpty() ? 0 : 1));
    for (const auto& [name, child] : value.GetChildren()) {
        PushVariantAt(L, *child, depth + 1);
        // Two children with the same name end as one field, the one set later.
        lua_setfield(L, -2, name.c_str());
    }
    if (!value.IsEmpty()) {
        pushOwn();
        lua_setfield(L, -2, "_value");
    }
}

} // namespace

LuaKeyText KeyTextOf(lua_State* L)
{
    size_t size = 0;
    // A string key is already text; tostring would look for a metamethod first.
    if (lua_type(L, -2) == LUA_TSTRING) {
        const char* text = lua_tolstring(L, -2, &size);
        // A string key is read in place with nothing pushed, so the value stays at -1 and Pops()
        // is 1.
        return {std::string_view(text, size), -1};
    }
    // Other keys are converted on a pushed copy (key 1 gives "1"), which moves the value to -2.
    // The view points into that copy and is valid only until it is popped.
    const char* text = luaL_tolstring(L, -2, &size);
    return {std::string_view(text, size), -2};
}

void ToVariant(lua_State* L, int index, CKelVariant& out)
{
    ToVariantAt(L, index, out, 0);
}

void PushVariant(lua_State* L, CKelVariant& value)
{
    PushVariantAt(L, value, 0);
}

} // namespace kelhost
