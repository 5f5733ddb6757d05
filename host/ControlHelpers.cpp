#include "host/LuaApi.h"

#include "action/ActionHost.h"
#include "action/KelVariant.h"
#include "host/HostState.h"
#include "host/LuaVariant.h"

#include "host/LuaHeaders.h"

#include <charconv>
#include <new>
#include <string>

namespace kelhost {

namespace {

// kel.control: the ContainerXmlControl element's methods on one control, as
// methods of a Lua object. A userdata holding the call's variants, the first
// children of whose arguments name the control ({window =, control =},
// {wnd =, control =} or {hwnd =}); a method is a closure over its name, made
// once per name.
const char kControlType[] = "kel.control";
const char kElement[] = "ContainerXmlControl";
// Arguments kept from one call for the next, at most: nodes and bytes of text.
constexpr size_t kKeptArgs = 4096;

// The variants a call fills, kept from call to call: the control's names are
// made once, and the argument and result nodes are used again, so a script
// filling a list does not pay for them on every row.
struct ControlObject {
    CKelVariant args;  // the names first, then the call's arguments
    CKelVariant result;
    int names = 0;
    bool busy = false;  // a call in progress: a nested call makes its own
};

// The object a method is called on; its metatable is the method's second
// upvalue, which spares a look in the registry on every call.
ControlObject& CheckObject(lua_State* L)
{
    const bool ours = lua_getmetatable(L, 1) && lua_rawequal(L, -1, lua_upvalueindex(2));
    if (!ours) luaL_typeerror(L, 1, kControlType);
    lua_pop(L, 1);
    return *static_cast<ControlObject*>(lua_touserdata(L, 1));
}

int CollectObject(lua_State* L)
{
    static_cast<ControlObject*>(lua_touserdata(L, 1))->~ControlObject();
    return 0;
}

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
// ({"a", "b"}), numbered from 0 as the element numbers columns. The first
// `names` children are the control's names: an argument of the same name
// leaves them as they are. The last call's nodes are filled again.
void ArgsToVariant(lua_State* L, int args, CKelVariant& out, int names)
{
    CKelVariant::Refill fill(out, names);
    lua_pushnil(L);
    while (lua_next(L, args)) {
        const LuaKeyText key = KeyTextOf(L);
        CKelVariant* target = fill.Next(key.text);
        const int value = lua_absindex(L, key.value);
        if (target && key.text == "cells" && IsSequence(L, value)) {
            target->Clear();
            CKelVariant::Refill cells(*target, 0);
            const lua_Integer count = luaL_len(L, value);
            for (lua_Integer i = 1; i <= count; ++i) {
                char column[24];
                const auto end = std::to_chars(column, column + sizeof column, i - 1).ptr;
                lua_geti(L, value, i);
                ToVariant(L, -1, *cells.Next(std::string_view(column, static_cast<size_t>(end - column))));
                lua_pop(L, 1);
            }
            cells.Finish();
        } else if (target) {
            ToVariant(L, value, *target);
        }
        lua_pop(L, key.Pops());
    }
    fill.Finish();
}

long CallElement(const char* method, CKelVariant& args, CKelVariant& result)
{
    return State().host->Manager().CallAction("", kElement, method, &args, &result, 0, 0, 0);
}

// The result table (or nil) and the code of a call.
int PushOutcome(lua_State* L, long code, CKelVariant& result)
{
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

// control:Method(args): the result table and the code, or nil and the code.
int CallMethod(lua_State* L)
{
    ControlObject& object = CheckObject(L);
    const char* method = lua_tostring(L, lua_upvalueindex(1));
    const bool hasArgs = !lua_isnoneornil(L, 2);
    if (hasArgs) luaL_checktype(L, 2, LUA_TTABLE);
    if (object.busy) {
        // Called again from within its own call (a handler the call set off):
        // the object's variants are in use; the names are copied.
        CKelVariant args;
        for (int i = 0; i < object.names; ++i) {
            const CKelVariant::Entry& name = object.args.GetChildren()[static_cast<size_t>(i)];
            args.Append(name.name).CopyFrom(*name.value);
        }
        if (hasArgs) ArgsToVariant(L, 2, args, object.names);
        CKelVariant result;
        const long code = CallElement(method, args, result);
        return PushOutcome(L, code, result);
    }
    // The result is also emptied before: an error raised in pushing the last
    // one leaves it filled.
    object.result.TrimChildren(0);
    object.result.Clear();
    if (hasArgs) ArgsToVariant(L, 2, object.args, object.names);
    else object.args.TrimChildren(object.names);
    object.busy = true;
    const long code = CallElement(method, object.args, object.result);
    object.busy = false;
    // Nodes the module made go while it is loaded (a collected object may
    // outlive it). The arguments' own stay for the next call to fill again,
    // unless they are large: the object would hold them as long as it lives.
    if (object.args.DropForeignChildren() > kKeptArgs) object.args.TrimChildren(object.names);
    const int pushed = PushOutcome(L, code, object.result);
    object.result.TrimChildren(0);
    object.result.Clear();
    return pushed;
}

// control.Method, the first time a method is asked for: its closure, kept in
// the methods table (the objects' __index), so later calls find it there.
int MakeMethod(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    luaL_checkstring(L, 2);
    lua_pushvalue(L, 2);
    luaL_getmetatable(L, kControlType);
    lua_pushcclosure(L, CallMethod, 2);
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
    auto* object = new (lua_newuserdatauv(L, sizeof(ControlObject), 0)) ControlObject;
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
    ToVariant(L, -1, object->args);
    object->names = object->args.ChildCount();
    lua_pop(L, 1);
    return 1;
}

} // namespace

void AddControlHelpers(lua_State* L)
{
    luaL_newmetatable(L, kControlType);
    lua_pushcfunction(L, CollectObject);
    lua_setfield(L, -2, "__gc");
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
