-- A format-draw view made from its definition: its items on screen, a real
-- click on the link reaching the script through its COMMAND, the hover
-- colour under the real pointer, and no COMMAND from a click beside the link.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local NAVY, WHITE, YELLOW, CYAN = 0x000080, 0xFFFFFF, 0xFFFF00, 0x00FFFF
local clicks = 0
kel.element("Format", { Clicked = function() clicks = clicks + 1 return 0 end })

local host, childAt = live.open("format_config.xml", "FormatHost", 600, 200)
local view = childAt(10, 10)
check.truthy(view, "the view exists")
check.eq(view.class, "FormatView", "a format-draw view")
check.eq(view.text, "FormatView", "its window text")
kel.pump(200)

-- The first place each ink colour shows in the view, and how much of the
-- background does.
local function look()
  local shot = kel.capture(view.hwnd)
  local seen = { background = 0 }
  for y = 0, 59 do
    for x = 0, 179 do
      local p = shot:pixel(x, y)
      if p == WHITE or p == YELLOW or p == CYAN then
        seen[p] = seen[p] or { x = x, y = y }
      elseif p == NAVY then
        seen.background = seen.background + 1
      end
    end
  end
  return seen
end

local seen = look()
check.truthy(seen[WHITE] and seen[YELLOW], "text and link show")
check.truthy(not seen[CYAN], "no hover yet")
check.truthy(seen.background > 180 * 60 / 2, "the background colour")
check.truthy(seen[WHITE].x < seen[YELLOW].x, "the link follows the text")

local link = seen[YELLOW]
kel.click(view.hwnd, link.x, link.y)
check.eventually("the link's COMMAND", 5, function() kel.pump(50) return clicks == 1 end)
check.eventually("the hover colour", 5, function()
  kel.pump(50)
  local s = look()
  return s[CYAN] and not s[YELLOW]
end)

kel.click(view.hwnd, seen[WHITE].x, seen[WHITE].y)
check.eventually("the normal colour back", 5, function()
  kel.pump(50)
  local s = look()
  return s[YELLOW] and not s[CYAN]
end)
kel.pump(200)
check.eq(clicks, 1, "no COMMAND from a click beside the link")
print("format view shown")
