-- The control lens under the real pointer: hovering three controls of a window
-- made from its definition names each (qualified name, type, rectangle,
-- file:line of its definition, the COMMAND entries it fires) and outlines it
-- in red; kel.children gives each child's control id and qualified name.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

kel.element("Panel", {})
-- Turned on once before the load, the diagnostics it turns on stay on and the
-- definitions keep their file:line; it runs over the windows the load made.
kel.inspect(true)
kel.inspect(false)
local host, childAt = live.open("controls.xml", "Panel", 500, 100)
kel.inspect(true)

local names = {}
for _, c in ipairs(kel.children(host)) do names[c.name] = c.id end
check.truthy(names["Panel.Friends"] and names["Panel.Friends"] > 0, "kel.children: the list's id and name")
check.truthy(names["Panel.Box.Inner"], "and a nested control's")

local cases = {
  { at = childAt(10, 10), x = 50, y = 60, name = "Panel.Friends", type = "CTRL_TYPE_LISTVIEW",
    command = "name Friends %-> script%.Panel%.RowMenu", defined = "controls_windows%.xml:%d+$" },
  { at = childAt(220, 90), x = 40, y = 9, name = "Panel.Ready", type = "CTRL_TYPE_CHECK",
    command = "name Ready %-> script%.Panel%.Ready" },
  { at = childAt(220, 115), x = 20, y = 9, name = "Panel.Status", type = "CTRL_TYPE_TEXT" },
}
for _, case in ipairs(cases) do
  check.truthy(case.at, case.name .. " is on screen")
  kel.move(case.at.hwnd, case.x, case.y)
  local seen
  check.eventually("the lens names " .. case.name, 5, function()
    kel.pump(50)
    seen = kel.inspected()
    return seen and seen.name == case.name
  end)
  check.eq(seen.type, case.type, case.name .. ": its type")
  if case.defined then check.truthy((seen.defined or ""):find(case.defined), case.name .. ": where it is defined") end
  check.eq(seen.rect.left, case.at.rect.left, case.name .. ": its rectangle")
  check.eq(seen.rect.bottom, case.at.rect.bottom, case.name .. ": its rectangle")
  if case.command then
    check.truthy(seen.commands and seen.commands["1"]:find(case.command), case.name .. ": its COMMAND")
  end
  check.eventually(case.name .. " outlined in red", 5, function()
    kel.pump(50)
    return kel.capture(0):pixel(case.at.rect.left - 1, case.at.rect.top + 4) == 0xFF0000
  end)
end
kel.inspect(false)
check.eq(kel.inspected(), nil, "off: nothing described")
print("the control lens follows the pointer")
