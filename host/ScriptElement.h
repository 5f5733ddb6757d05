#pragma once
#include "action/ActionElement.h"

#include <string>
#include <vector>

struct lua_State;

namespace kelhost {

// An element whose methods are Lua functions: function(args, result) -> code.
// `args` is the argument in its Lua form, `result` a writable proxy of the
// result variant that is valid during the call only.
class ScriptElement : public ActionElement {
public:
    explicit ScriptElement(int methodsRef) : methodsRef_(methodsRef) {}

    long Invoke(const char* method, CKelVariant* args, CKelVariant* result) override;

private:
    int methodsRef_;   // registry reference to the script's table of methods
};

// kel.element(name, methods): registers (or replaces) a script element in the
// host's own module.
int RegisterScriptElement(lua_State* L);

// "element.method" for every method of every script element (lower-cased).
std::vector<std::string> ScriptMethodNames();

// The result proxy's metatable.
void RegisterResultProxy(lua_State* L);

} // namespace kelhost
