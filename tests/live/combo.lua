-- Combo boxes made from their window definitions, under the real pointer:
-- the items and the selected one, a click opening the drop-down below the
-- face at the definition's drop width, a click on an item reaching the script
-- through the CBN_SELCHANGE entry and showing in the focused face; a list's
-- combo-box cell built from its ITEM elements, its choice reaching the script
-- through the LVN_ELEMENTEVENT entry.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local CB_GETCOUNT, CB_GETCURSEL, CB_GETITEMDATA = 0x146, 0x147, 0x150
local ACTIVATE = 0x147828

local calls, record = live.counter()
kel.element("Combo", { Change = record("Change"), Element = record("Element") })

local host, childAt = live.open("combo.xml", "ComboHost", 600, 200)
local level = childAt(10, 10)
check.truthy(level, "the combo box exists")
check.eq(level.class, "ComboBox", "a COMBOBOX")
check.eq(level.rect.bottom - level.rect.top, 22, "as tall as its definition")
check.eq(kel.send(level.hwnd, CB_GETCOUNT, 0, 0), 4, "its items")
check.eq(kel.send(level.hwnd, CB_GETCURSEL, 0, 0), 1, "the selected item")
check.eq(level.text, "Normal", "shown in the face")
check.eq(kel.send(level.hwnd, CB_GETITEMDATA, 3, 0), 4, "item data")

-- The visible drop-down, once it shows.
local function dropDown()
  for _, w in ipairs(kel.windows()) do
    if w.class == "GameListView" and w.visible then return w end
  end
end

kel.click(level.hwnd, 60, 11)
local drop
check.eventually("the drop-down opens", 5, function() kel.pump(50) drop = dropDown() return drop end)
check.eq(drop.rect.left, 610, "under the face")
check.eq(drop.rect.top, 232, "below it")
check.eq(drop.rect.right - drop.rect.left, 200, "at the drop width")
check.eq(drop.rect.bottom - drop.rect.top, 4 * 18 + 2, "as tall as its rows")

kel.click(drop.hwnd, 40, 1 + 2 * 18 + 9)
check.eventually("the choice reaches the script", 5, function() kel.pump(50) return calls.Change == 1 end)
check.eq(dropDown(), nil, "the drop-down closes")
check.eq(kel.send(level.hwnd, CB_GETCURSEL, 0, 0), 2, "the third item chosen")
check.eq(childAt(10, 10).text, "Hard", "and shown")
check.eventually("the focused face", 5, function()
  kel.pump(50)
  return kel.capture(host):pixel(10 + 120, 10 + 11) == ACTIVATE
end)

local games = childAt(10, 60)
check.eq(games.class, "GameListView", "the list")
local cell
for _, c in ipairs(kel.children(games.hwnd)) do
  if c.class == "ComboBox" then cell = c end
end
check.truthy(cell and cell.visible, "the combo-box cell's child shows in its row")
check.eq(cell.rect.bottom - cell.rect.top, 22, "at the cell's size")
check.eq(kel.send(cell.hwnd, CB_GETCOUNT, 0, 0), 3, "the cell's items")
check.eq(cell.text, "Green", "its selected item")

kel.click(cell.hwnd, 40, 11)
check.eventually("the cell's drop-down opens", 5, function() kel.pump(50) drop = dropDown() return drop end)
kel.click(drop.hwnd, 40, 1 + 2 * 18 + 9)
check.eventually("the cell's choice reaches the script", 5, function()
  kel.pump(50)
  return kel.send(cell.hwnd, CB_GETCURSEL, 0, 0) == 2 and (calls.Element or 0) >= 1
end)
check.eq(calls.Change, 1, "the cell's choice is the list's, not the combo box's")
