#pragma once

#include <string>

struct lua_State;

namespace kelhost {

// Opens the `kel` table: module loading, calls, script elements, the message
// loop and the values that cross the boundary.
void OpenKelLibrary(lua_State* L);

// The window and input helpers of the `kel` table (windows, children, send,
// post, click, key, sleep), added to the table on the stack.
void AddWindowHelpers(lua_State* L);

// The image helpers of the `kel` table (capture, image, screenshot, pixel) and
// the methods of the image objects, added to the table on the stack.
void AddImageHelpers(lua_State* L);

// Runs the script file in L; false after an error, printed with its
// traceback. Run again (a preview's skin script that changed), what it
// registers replaces what it registered before.
bool RunScriptFile(lua_State* L, const std::string& path);

// kel.popupmenu, added to the table on the stack.
void AddMenuHelpers(lua_State* L);

// kel.control, the control element's methods on one control, added to the
// table on the stack.
void AddControlHelpers(lua_State* L);

} // namespace kelhost
