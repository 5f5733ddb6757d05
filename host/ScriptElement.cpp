/*
 * Lets Lua scripts define action elements whose methods are Lua functions. RegisterScriptElement
 * copies the method table with lower-cased keys, keeps it in the Lua registry, and binds the
 * element name to one slot of a fixed pool; the slot's compiled creator builds a ScriptElement
 * holding that table's reference. ScriptElement::Invoke finds the lower-cased method, runs it
 * through CallMethod under lua_pcall with a result proxy userdata, and turns the return into a
 * status. RegisterResultProxy must have installed the proxy metatable before any Invoke, since
 * Invoke sets it on every proxy it makes.
 */
#include "host/ScriptElement.h"

#include "action/ActionFactory.h"
#include "action/ActionHost.h"
#include "host/HostState.h"
#include "host/LuaVariant.h"

#include "host/LuaHeaders.h"

#include <array>
#include <string>
#include <utility>

namespace kelhost {

namespace {

// Checked by luaL_checkudata in both handlers, so only proxies made by Invoke reach them.
const char kResultType[] = "kel.result";

// Lua's handle on the result variant; Invoke sets variant to null after the call, and both
// handlers then raise an error instead of using it.
struct ResultProxy {
    CKelVariant* variant;
};

// Factory creators are plain functions; each script element name gets one
// slot of this pool, and the slot's creator knows its name and methods.
struct Slot {
    std::string name;
    int methodsRef = LUA_NOREF;
};
// Caps the number of distinct script element names; registering a name again reuses its slot.
constexpr size_t kSlots = 256;
std::array<Slot, kSlots> g_slots;
size_t g_usedSlots = 0;

// Reads its slot when an element is created, so an element made after a redefinition gets the
// slot's current methods reference.
template <size_t N>
ActionElement* CreateInSlot()
{
    auto* element = new ScriptElement(g_slots[N].methodsRef);
    element->SetName(g_slots[N].name);
    return element;
}

// Creators take no argument that could tell slots apart, so one instantiation per index (256 in
// all) gives each slot its own function pointer.
template <size_t... N>
constexpr std::array<ActionElementCreator, sizeof...(N)> MakeCreators(std::index_sequence<N...>)
{
    return {&CreateInSlot<N>...};
}
const auto g_creators = MakeCreators(std::make_index_sequence<kSlots>());

int ResultIndex(lua_State* L)
{
    auto* proxy = static_cast<ResultProxy*>(luaL_checkudata(L, 1, kResultType));
    if (!proxy->variant) return luaL_error(L, "the result can be used only during its call");
    const char* key = luaL_checkstring(L, 2);
    // `_value` gives the variant's own value with its children stripped; other keys give that
    // child, or nil when absent, so reading never creates a child.
    if (std::string(key) == "_value") {
        CKelVariant own;
        own.CopyFrom(*proxy->variant);
        own.ClearChildren();
        PushVariant(L, own);
        return 1;
    }
    if (!proxy->variant->HasChild(key)) {
        lua_pushnil(L);
        return 1;
    }
    PushVariant(L, proxy->variant->Child(key));
    return 1;
}

int ResultNewIndex(lua_State* L)
{
    auto* proxy = static_cast<ResultProxy*>(luaL_checkudata(L, 1, kResultType));
    if (!proxy->variant) return luaL_error(L, "the result can be used only during its call");
    const char* key = luaL_checkstring(L, 2);
    // Writing `_value` replaces the own value but keeps the children: the new value is built in a
    // copy, the old children are copied onto it, then it is copied back.
    if (std::string(key) == "_value") {
        CKelVariant own;
        ToVariant(L, 3, own);
        own.ClearChildren();
        for (const auto& [name, child] : proxy->variant->GetChildren()) own.Child(name).CopyFrom(*child);
        proxy->variant->CopyFrom(own);
        return 0;
    }
    // Nil removes the child; any other value first clears the child so no old value or
    // grandchildren survive beside the new one.
    if (lua_isnil(L, 3)) {
        proxy->variant->RemoveChild(key);
        return 0;
    }
    CKelVariant& child = proxy->variant->Child(key);
    child.ClearChildren();
    child.Clear();
    ToVariant(L, 3, child);
    return 0;
}

// Runs the Lua method inside a protected call: script errors must not unwind
// through the module code that called this element.
int CallMethod(lua_State* L)
{
    // Stack: 1 the Lua method, 2 args as light userdata (may be null), 3 the proxy; the method is
    // called as method(args, result).
    auto* args = static_cast<CKelVariant*>(lua_touserdata(L, 2));
    auto* proxy = static_cast<ResultProxy*>(lua_touserdata(L, 3));
    lua_pushvalue(L, 1);
    if (args) PushVariant(L, *args);
    else lua_pushnil(L);
    if (proxy->variant) lua_pushvalue(L, 3);
    else lua_pushnil(L);
    lua_call(L, 2, 1);
    // Nil means success with no code; a non-integer raises an error, which the lua_pcall in Invoke
    // turns into E_FAIL.
    if (lua_isnil(L, -1)) return 0;
    int isInteger = 0;
    const lua_Integer code = lua_tointegerx(L, -1, &isInteger);
    if (!isInteger) return luaL_error(L, "a script method must return an integer code or nothing");
    lua_pushinteger(L, code);
    return 1;
}

} // namespace

long ScriptElement::Invoke(const char* method, CKelVariant* args, CKelVariant* result)
{
    lua_State* L = State().L;
    // Stored method names are lower-cased, so the lookup is too; a null or empty method fails
    // before the stack is touched.
    std::string name = KelLower(method ? method : "");
    if (name.empty()) return E_FAIL;
    lua_rawgeti(L, LUA_REGISTRYINDEX, methodsRef_);
    lua_getfield(L, -1, name.c_str());
    // Pops the non-function and the methods table, then falls back to the base element's methods.
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return ActionElement::Invoke(method, args, result);
    }
    // Puts CallMethod below the Lua function, giving CallMethod, function, args, proxy for the
    // pcall.
    lua_pushcfunction(L, CallMethod);
    lua_insert(L, -2);
    lua_pushlightuserdata(L, args);
    auto* proxy = static_cast<ResultProxy*>(lua_newuserdatauv(L, sizeof(ResultProxy), 0));
    proxy->variant = result;
    luaL_setmetatable(L, kResultType);
    // The extra copy goes to the registry, so the same userdata can be reached and disarmed after
    // the pcall has popped it.
    lua_pushvalue(L, -1);
    const int proxyRef = luaL_ref(L, LUA_REGISTRYINDEX);

    long status = E_FAIL;
    // Only the first error message is kept in pendingError; a later one does not overwrite it.
    // Either way two slots are popped: the result or message, and the methods table.
    if (lua_pcall(L, 3, 1, 0) == LUA_OK) {
        status = lua_isnil(L, -1) ? S_OK : static_cast<long>(lua_tointeger(L, -1));
    } else if (State().pendingError.empty()) {
        State().pendingError = lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in a script element";
    }
    lua_pop(L, 2);

    lua_rawgeti(L, LUA_REGISTRYINDEX, proxyRef);
    static_cast<ResultProxy*>(lua_touserdata(L, -1))->variant = nullptr;
    lua_pop(L, 1);
    luaL_unref(L, LUA_REGISTRYINDEX, proxyRef);

    // Callbacks hung on a script method fire like on any other element.
    return Complete(name, status, args, result);
}

int RegisterScriptElement(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    luaL_checktype(L, 2, LUA_TTABLE);
    if (!*name) return luaL_argerror(L, 1, "empty element name");

    // Method names are matched without regard to case: store them lower-cased.
    lua_newtable(L);
    lua_pushnil(L);
    // Stack during the loop: 2 the given table, 3 the new one, then key and value; the lowered key
    // is slipped under the value and set into the new table at -4, leaving the original key for
    // lua_next. Names differing only in case collapse to one key.
    while (lua_next(L, 2)) {
        if (lua_type(L, -2) != LUA_TSTRING || !lua_isfunction(L, -1))
            return luaL_error(L, "methods of '%s' must be functions named by strings", name);
        lua_pushstring(L, KelLower(lua_tostring(L, -2)).c_str());
        lua_insert(L, -2);
        lua_settable(L, -4);
    }
    const std::string lowered = KelLower(name);
    size_t slot = 0;
    while (slot < g_usedSlots && g_slots[slot].name != lowered) ++slot;
    // A new name takes the next free slot, erroring when all are used; an existing name releases
    // its old methods reference first.
    if (slot == g_usedSlots) {
        if (g_usedSlots == kSlots) return luaL_error(L, "too many script elements (at most %d)", int(kSlots));
        ++g_usedSlots;
    } else {
        luaL_unref(L, LUA_REGISTRYINDEX, g_slots[slot].methodsRef);
    }
    g_slots[slot].name = lowered;
    // luaL_ref pops the new methods table off the stack top.
    g_slots[slot].methodsRef = luaL_ref(L, LUA_REGISTRYINDEX);

    ActionFactory* factory = ActionFactory::Instance();
    // Instances made from an earlier definition go; the next call makes one
    // with the new methods.
    while (CKelPtr<ActionElementList> live = factory->FindElements(lowered)) {
        // Stops when no instance is left or a removal fails, so a failed removal cannot loop
        // forever.
        if (live->empty() || !factory->RemoveElement(live->front().Get())) break;
    }
    factory->Register(lowered, g_creators[slot]);
    State().host->AddLocalElement(factory, lowered);
    return 0;
}

std::vector<std::string> ScriptMethodNames()
{
    std::vector<std::string> names;
    lua_State* L = State().L;
    if (!L) return names;
    for (size_t slot = 0; slot < g_usedSlots; ++slot) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, g_slots[slot].methodsRef);
        lua_pushnil(L);
        // Popping the value leaves the key for the next lua_next; only string keys are listed, and
        // no Lua state gives an empty list.
        while (lua_next(L, -2)) {
            lua_pop(L, 1);
            if (lua_type(L, -1) == LUA_TSTRING) names.push_back(g_slots[slot].name + "." + lua_tostring(L, -1));
        }
        lua_pop(L, 1);
    }
    return names;
}

void RegisterResultProxy(lua_State* L)
{
    luaL_newmetatable(L, kResultType);
    lua_pushcfunction(L, ResultIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, ResultNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_pop(L, 1);
}

} // namespace kelhost
