#include "host/LuaApi.h"

#include "action/ActionHost.h"
#include "action/KelVariant.h"
#include "host/HostState.h"
#include "host/LuaVariant.h"

#include "host/LuaHeaders.h"

#include <cstring>
#include <string>

namespace kelhost {

namespace {

// kel.control: the ContainerXmlControl element's methods on one control, as
// methods of a Lua object. A userdata whose user value is the table naming
// the control ({window =, control =}, {wnd =, control =} or {hwnd =}); a
// method is a closure over its name, made once per name.
const char kControlType[] = "kel.control";
const char kElement[] = "ContainerXmlControl";

// Whether the table at index is a Lua sequence ([1] set, [0] not).
bool IsSequence(lua_State* L, int index)
{
    if (!lua_istable(L, index)) return false;
    index = lua_absindex(L, index);
    const bool zero = lua_geti(L, index, 0) != LUA_TNIL;
    const bool one = lua_geti(L, index, 1) != LUA_TNIL;
    lua_pop(L, 2);
    return one && !zero;
}

// The arguments as kel.call makes them, but for a sequence of cells
// ({"a", "b"}), numbered from 0 as the element numbers columns.
void ArgsToVariant(lua_State* L, int args, CKelVariant& out)
{
    lua_pushnil(L);
    while (lua_next(L, args)) {
        lua_pushvalue(L, -2);
        const char* key = luaL_tolstring(L, -1, nullptr);
        if (std::strcmp(key, "cells") == 0 && IsSequence(L, -3)) {
            CKelVariant& cells = out.Child("cells");
            const lua_Integer count = luaL_len(L, -3);
            for (lua_Integer i = 1; i <= count; ++i) {
                lua_geti(L, -3, i);
                ToVariant(L, -1, cells.Child(std::to_string(i - 1)));
                lua_pop(L, 1);
            }
        } else {
            ToVariant(L, -3, out.Child(key));
        }
        lua_pop(L, 3);
    }
}

// control:Method(args): the result table and the code, or nil and the code.
int CallMethod(lua_State* L)
{
    luaL_checkudata(L, 1, kControlType);
    const char* method = lua_tostring(L, lua_upvalueindex(1));
    CKelVariant args;
    if (!lua_isnoneornil(L, 2)) {
        luaL_checktype(L, 2, LUA_TTABLE);
        ArgsToVariant(L, 2, args);
    }
    // The control's names last: they are what the object stands for.
    lua_getiuservalue(L, 1, 1);
    ToVariant(L, -1, args);
    lua_pop(L, 1);
    CKelVariant result;
    const long code = State().host->Manager().CallAction("", kElement, method, &args, &result, 0, 0, 0);
    RaisePending(L);
    if (code != 0) {
        lua_pushnil(L);
    } else if (result.ChildCount() == 0) {
        lua_newtable(L);
    } else {
        PushVariant(L, result);
    }
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<unsigned long>(code)));
    return 2;
}

// control.Method, the first time a method is asked for: its closure, kept in
// the methods table (the objects' __index), so later calls find it there.
int MakeMethod(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkstring(L, 2);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, CallMethod, 1);
    lua_pushvalue(L, 2);
    lua_pushvalue(L, -2);
    lua_rawset(L, 1);
    return 1;
}

// kel.control(window, name): window is a window name or a window object (the
// "wnd" CreateWnd returns), name the control's name as the definition writes
// it (nil: the window itself); kel.control{hwnd = h} names a control by its
// window handle.
int Control(lua_State* L)
{
    // The arguments are read before anything is pushed above them.
    const bool named = !lua_isnoneornil(L, 2);
    if (named) luaL_checkstring(L, 2);
    lua_newuserdatauv(L, 0, 1);
    luaL_setmetatable(L, kControlType);
    lua_createtable(L, 0, 2);
    if (lua_istable(L, 1)) {
        if (lua_getfield(L, 1, "hwnd") == LUA_TNIL) return luaL_error(L, "kel.control: the table needs hwnd");
        lua_setfield(L, -2, "hwnd");
    } else {
        if (lua_type(L, 1) == LUA_TSTRING) {
            lua_pushvalue(L, 1);
            lua_setfield(L, -2, "window");
        } else if (IsPointer(L, 1, nullptr)) {
            lua_pushvalue(L, 1);
            lua_setfield(L, -2, "wnd");
        } else {
            return luaL_error(L, "kel.control: a window name or window object expected");
        }
        if (named) {
            lua_pushvalue(L, 2);
            lua_setfield(L, -2, "control");
        }
    }
    lua_setiuservalue(L, -2, 1);
    return 1;
}

} // namespace

void AddControlHelpers(lua_State* L)
{
    luaL_newmetatable(L, kControlType);
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, MakeMethod);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    lua_pushcfunction(L, Control);
    lua_setfield(L, -2, "control");
}

} // namespace kelhost
