-- A list made from its window definition, under the real pointer: the header,
-- columns and item templates build the rows, the selected template's row shows
-- the selection colour, a click on a row reaches the script through the
-- NM_CLICK entry and moves the selection, and a click on the check box cell's
-- child checks it and reaches the script through the LVN_ELEMENTEVENT entry.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local BM_GETCHECK = 0xF0
local WINDOW, HIGHLIGHT, FACE = 0xF0F0FA, 0x1E3CC8, 0xC8BEB4

local calls, record = live.counter()
kel.element("List", { Click = record("Click"), Element = record("Element") })

local host, childAt = live.open("list.xml", "ListHost", 600, 200)
local list = childAt(10, 10)
check.truthy(list, "the list exists")
check.eq(list.class, "GameListView", "its window class")
local box, button, window
for _, c in ipairs(kel.children(list.hwnd)) do
  local y = c.rect.top - 210
  if c.class == "Button" and y == 22 then box = c end
  if c.class == "Button" and y == 62 then button = c end
  if c.class == "WindowElement" then window = c end
end
check.truthy(box, "the check box cell made its child")
check.truthy(box.visible, "the child is shown in its row")
check.truthy(button and button.visible, "the button cell's child, in the third row")
check.truthy(window and window.visible, "the window cell's child")
check.eq(window.rect.left - 610, 124, "placed in its cell, inset by 4")
check.eq(window.rect.top - 210, 64, "and centred in the row")
kel.pump(200)

-- Points of the list, in the host's client coordinates.
local function shown(x, y) return kel.capture(host):pixel(10 + x, 10 + y) end
check.eq(shown(60, 10), FACE, "the header")
check.eq(shown(180, 50), HIGHLIGHT, "the selected template's row")
check.eq(shown(180, 30), WINDOW, "another row")
check.eq(shown(180, 110), WINDOW, "below the rows")

kel.click(list.hwnd, 250, 70)
check.eventually("the row click reaches the script", 5, function() kel.pump(50) return calls.Click == 1 end)
check.eventually("the selection moves", 5, function()
  kel.pump(50)
  return shown(180, 70) == HIGHLIGHT and shown(180, 50) == WINDOW
end)

kel.click(box.hwnd, 6, 8)
check.eventually("the element event reaches the script", 5, function() kel.pump(50) return calls.Element == 1 end)
check.eq(kel.send(box.hwnd, BM_GETCHECK, 0, 0), 1, "the child got the click")
check.eq(calls.Click, 1, "a click on the child is no row click")
