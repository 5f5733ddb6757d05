#include "host/LuaApi.h"

#include "host/LuaHeaders.h"

namespace kelhost {

namespace {

// kel.control: the ContainerXmlControl element's methods on one control, as
// methods of a Lua object. Written in Lua over kel.call, so it is exactly
// what any script could do with the element.
constexpr const char kControlWrapper[] = R"lua(
local kel = ...
local element = "ContainerXmlControl"

-- A Lua sequence of cells ({"a", "b"}) becomes cells "0", "1", ... as the
-- element numbers columns; a table that already has [0] stays as it is.
local function columns(cells)
  if type(cells) ~= "table" or cells[0] ~= nil or cells[1] == nil then return cells end
  local shifted = {}
  for i, cell in ipairs(cells) do shifted[i - 1] = cell end
  return shifted
end

local Control = {}
Control.__index = function(self, method)
  if Control[method] then return Control[method] end
  return function(this, args)
    local call = {}
    for k, v in pairs(args or {}) do call[k] = v end
    for k, v in pairs(this.target) do call[k] = v end
    call.cells = columns(call.cells)
    local code, result = kel.call(element, method, call)
    if code ~= 0 then return nil, code end
    return result or {}, code
  end
end

-- kel.control(window, name): window is a window name or a window object
-- (the "wnd" CreateWnd returns); name the control's name as the definition
-- writes it (nil: the window itself). kel.control{hwnd = h} names a control
-- by its window handle.
function kel.control(window, name)
  local target
  if type(window) == "table" then
    target = {hwnd = window.hwnd}
  elseif type(window) == "string" then
    target = {window = window, control = name}
  else
    target = {wnd = window, control = name}
  end
  return setmetatable({target = target}, Control)
end
)lua";

} // namespace

void AddControlHelpers(lua_State* L)
{
    // kel is on the stack's top: the chunk gets it as its argument.
    if (luaL_loadbufferx(L, kControlWrapper, sizeof kControlWrapper - 1, "=kel.control", "t") != LUA_OK) {
        lua_error(L);
    }
    lua_pushvalue(L, -2);
    lua_call(L, 1, 0);
}

} // namespace kelhost
