-- The host's frame is the application's main window while the skin has made
-- none: a skin without a MainWindow opens its windows; its own CreateMainWnd
-- takes over. Without the frame (--no-window, arg[2] "none") the skin needs
-- its MainWindow first, as the module always asked.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local resources = require("resources")

local withFrame = arg[2] ~= "none"
check.eq(resources.load("mainwnd", [[
  <CONTAINER name="Lobby" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
    <COORD x="10" y="10" cx="60" cy="40"/>
  </CONTAINER>
]]), check.S_OK, "a skin without a MainWindow loads")

local function ui(method, args) return kel.call("ContainerXmlUISystem", method, args) end
local function open(name)
  for _, w in ipairs(kel.windows()) do if w.class == "KelXmlNormalWnd" and w.visible then return true end end
  return false
end

local code, result = ui("CreateWnd", { name = "Lobby" })
if withFrame then
  check.eq(code, check.S_OK, "CreateWnd against the host's frame")
  check.truthy(result.wnd and result.wnd.value ~= 0, "the window object")
  check.truthy(open("Lobby"), "the window shows")
  local modal = ui("CreateModal", { name = "Nowhere" })
  check.truthy(modal ~= check.E_FAIL, "CreateModal passes the main-window check too")
else
  check.eq(code, check.E_FAIL, "no main window without the frame")
  check.truthy(not open("Lobby"), "nothing opened")
end
ui("DestroyAllWndByName", { name = "Lobby", immediately = 1 })
print(withFrame and "the host's frame is the main window" or "no frame, no main window")
