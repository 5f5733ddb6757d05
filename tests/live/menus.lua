-- Menus made by "CreateMenu" and popped up on a live window with real keys:
-- the newer look with its check, radio and separator rows at their heights
-- and an icon, the old look without icons after it, the chosen item reaching
-- the window's COMMAND routing, and names that give no menu.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local VK_DOWN, VK_RETURN, VK_ESCAPE = 0x28, 0x0D, 0x1B
local BLUE, BLACK, RED, YELLOW = 0x0000FF, 0x000000, 0xFF0000, 0xFFFF00
-- The newer look over white: background darkened by 0.02, separator line of
-- the shadow lightened by 0.25, image column of the face lightened by 0.4.
local XP_BACK, XP_LINE, XP_COLUMN = 0xF9F9F9, 0x9F9F9F, 0xD9D9D9
-- Icon cells 16 x 20: items are 20 + 7 high (the menu bar height is less).
local ITEM_HEIGHT, COLUMN = 27, 23

local chosen = {}
kel.element("Menu", {
  Icon = function(args) chosen[#chosen + 1] = { "Icon", args.wparam.value & 0xFFFF } return 0 end,
  Two = function(args) chosen[#chosen + 1] = { "Two", args.wparam.value & 0xFFFF } return 0 end,
})

local host = live.open("menu_config.xml", "MenuHost", 500, 300)

local function create(name)
  local code, result = kel.call("ContainerXmlMenuSystem", "CreateMenu", { name = name })
  check.eq(code, check.S_OK, "CreateMenu " .. name)
  return result
end
local function idOf(name)
  local _, result = kel.call("ContainerXmlIDGenerator", "FindID", { name = name })
  return result.id.value
end
-- The popup's pixels while it is open, then the keys that end it.
local function popup(menu, keys)
  local shot
  local id = kel.popupmenu(host, menu.hmenu, 10, 10, function(window)
    shot = kel.capture(window)
    return keys
  end)
  check.truthy(shot, "the popup showed")
  return id, shot
end
local function find(shot, colour)
  local w, h = shot:size()
  for y = 0, h - 1 do
    for x = 0, w - 1 do
      if shot:pixel(x, y) == colour then return x, y end
    end
  end
end
local function count(shot, colour, x0, y0, x1, y1)
  local n = 0
  for y = y0, y1 do
    for x = x0, x1 do
      if shot:pixel(x, y) == colour then n = n + 1 end
    end
  end
  return n
end

check.eq(create("NOWHERE").menu.value, 0, "an unknown name gives no menu")

-- The newer look; Down three times passes the separator to the icon item.
local xp = create("XPMENU.FILE")
check.truthy(xp.menu.value ~= 0 and xp.hmenu.value ~= 0, "a popup's full name gives a menu")
local id, shot = popup(xp, { VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN })
check.eq(id, idOf("XPMENU.FILE.ICON"), "Enter chose the icon item")

-- The first blue pixel is the top-left corner of the checked item's cell;
-- inside the column the frames' top and bottom rows are blue.
local x0, y1 = find(shot, BLUE)
check.truthy(x0, "the checked item's cell is framed")
local rows = {}
local _, height = shot:size()
for y = y1, height - 1 do
  if shot:pixel(x0 + 3, y) == BLUE then rows[#rows + 1] = y end
end
check.eq(#rows, 4, "two framed cells: the checked and the radio item")
check.eq(rows[3] - rows[1], ITEM_HEIGHT, "item height")
check.eq(rows[2] - rows[1], ITEM_HEIGHT - 3, "the cell fills its item but a pixel each side")
local cellW = COLUMN - 2
local checkInk = count(shot, BLACK, x0 + 1, rows[1] + 1, x0 + cellW - 2, rows[2] - 1)
local radioInk = count(shot, BLACK, x0 + 1, rows[3] + 1, x0 + cellW - 2, rows[4] - 1)
check.truthy(checkInk > 0 and radioInk > 0, "a mark in each cell")
check.truthy(checkInk ~= radioInk, "a check mark and a radio mark")

-- The separator: three rows below the radio item, the line in the middle.
local sepTop = rows[3] - 1 + ITEM_HEIGHT
local textX = x0 - 1 + COLUMN + 10
check.eq(shot:pixel(textX, sepTop), XP_BACK, "separator, first row")
check.eq(shot:pixel(textX, sepTop + 1), XP_LINE, "separator line")
check.eq(shot:pixel(textX, sepTop + 2), XP_BACK, "separator, last row")
check.eq(shot:pixel(x0 + 1, sepTop + 1), XP_COLUMN, "the image column runs past the separator")
-- The icon item right below, its red icon centred in the column.
check.eq(shot:pixel(x0 + 9, sepTop + 3 + 13), RED, "the icon")
local sw, sh = shot:size()
check.eq(count(shot, 0xFF00FF, 0, 0, sw - 1, sh - 1), 0, "the icon's magenta border is transparent")

kel.pump(200)
check.eq(#chosen, 1, "one COMMAND")
check.eq(chosen[1][1], "Icon", "the icon item's COMMAND entry")
check.eq(chosen[1][2], id, "with the item's id")

-- The old look, built without an image list: no icons, yellow rows.
local classic = create("CLASSIC.POP")
id, shot = popup(classic, { VK_DOWN, VK_DOWN, VK_RETURN })
check.eq(id, idOf("CLASSIC.POP.TWO"), "Enter chose the second item")
local w, h = shot:size()
check.eq(count(shot, RED, 0, 0, w - 1, h - 1) + count(shot, 0x00FF00, 0, 0, w - 1, h - 1), 0,
  "no icons from the other menu")
check.eq(count(shot, XP_COLUMN, 0, 0, w - 1, h - 1), 0, "no image column of the newer look")
check.truthy(count(shot, YELLOW, 0, 0, w - 1, h - 1) > w * h / 2, "rows in the menu colour")
kel.pump(200)
check.eq(#chosen, 2, "a second COMMAND")
check.eq(chosen[2][1], "Two", "the second item's COMMAND entry")
check.eq(chosen[2][2], id, "with its id")

-- Items right under a MENU are chosen as a popup's are, drawn on the menu
-- colour (cyan darkened by 0.02), not the window colour (magenta).
local flat = create("FLAT")
id, shot = popup(flat, { VK_DOWN, VK_DOWN, VK_RETURN })
check.eq(id, idOf("FLAT.B"), "Enter chose the MENU's second item")
w, h = shot:size()
check.truthy(count(shot, 0x00F9F9, 0, 0, w - 1, h - 1) > w * h / 3, "rows in the menu colour")
check.eq(count(shot, 0xF900F9, 0, 0, w - 1, h - 1), 0, "nothing in the window colour")

-- A POPUP outside any MENU builds with the defaults; Escape chooses nothing.
local loose = create("LOOSE")
check.truthy(loose.menu.value ~= 0, "an unattached popup gives a menu")
check.eq(popup(loose, { VK_ESCAPE }), 0, "Escape chose nothing")

-- Menus are freed once; the handle goes with them.
local menuSystem = "ContainerXmlMenuSystem"
for _, m in ipairs({ xp, classic, flat, loose }) do
  check.eq(kel.call(menuSystem, "DestroyMenu", { menu = m.menu }), check.S_OK, "DestroyMenu")
  check.eq(kel.call(menuSystem, "DestroyMenu", { menu = m.menu }), check.E_FAIL, "DestroyMenu again")
end
check.fails("not a menu handle", kel.popupmenu, host, xp.hmenu, 0, 0)
check.eq(#chosen, 2, "no COMMAND from Escape")
