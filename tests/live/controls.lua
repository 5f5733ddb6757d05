-- The control element from a script, on a window made from its definition:
-- a live friends list filled, trimmed and read back, a combo box filled on
-- its drop-down and choosing, a ticker fed and clicked, texts and values set
-- and read, and every mistake (unknown names, wrong kinds, rows out of range,
-- huge and malformed texts) a clear failure that changes nothing.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local BM_GETCHECK, PBM_GETPOS = 0xF0, 0x0408
local HIGHLIGHT, WINDOW = 0x1E3CC8, 0xF0F0FA
local heard = {}
local function hear(name)
  return function(args)
    heard[name] = heard[name] or {}
    table.insert(heard[name], args)
    return 0
  end
end
local Panel = {
  RowMenu = hear("RowMenu"), Filter = hear("Filter"), News = hear("News"), Ready = hear("Ready"), Link = hear("Link"),
}
local VK_DOWN, VK_RETURN = 0x28, 0x0D
local host
local menuRow, menuOn = nil, false
-- A right click opens the row menu under the pointer while menuOn.
function Panel.RowMenu(args)
  hear("RowMenu")(args)
  if not menuOn then return 0 end
  menuRow = args.item
  local _, menu = kel.call("ContainerXmlMenuSystem", "CreateMenu", { name = "ROWMENU" })
  kel.popupmenu(host, menu.hmenu, args.x, args.y, function() return { VK_DOWN, VK_DOWN, VK_RETURN } end)
  return 0
end
function Panel.Remove(args)
  hear("Remove")(args)
  kel.control("Panel", "Friends"):DeleteRow({ row = menuRow })
  return 0
end
-- Choosing a level keeps the friends of that level.
function Panel.Level(args)
  hear("Level")(args)
  local friends = kel.control("Panel", "Friends")
  if args.text == "all" then return 0 end
  for row = friends:GetRowCount().count - 1, 0, -1 do
    if friends:GetCell({ row = row, column = 1 }).text ~= args.text then friends:DeleteRow({ row = row }) end
  end
  return 0
end
local filled = 0
-- The filter is filled lazily, the first time it drops down.
function Panel.DropDown(args)
  hear("DropDown")(args)
  local filter = kel.control("Panel", "Filter")
  if filter:GetItemCount().count == 0 then
    for _, level in ipairs({ "all", "friends", "guild" }) do filter:AddItem({ text = level }) end
    filled = filled + 1
  end
  return 0
end
kel.element("Panel", Panel)

local childAt
host, childAt = live.open("controls.xml", "Panel", 500, 100)
local friends = kel.control("Panel", "Friends")

-- Finding controls --------------------------------------------------------
local listWnd = childAt(10, 10)
check.eq(friends:Find().hwnd, listWnd.hwnd, "Find gives the list's handle")
check.eq(kel.control({ hwnd = listWnd.hwnd }):GetRowCount().count, 0, "found by handle too")
check.eq(kel.control("Panel", "Box.Inner"):GetText().text, "inner", "a nested control by its dotted name")
for _, bad in ipairs({
  { "Panel", "Nobody" }, { "NoWindow", "Friends" }, { "Panel", "" }, { "Panel", "Inner" },
}) do
  local result, code = kel.control(bad[1], bad[2]):Find()
  check.eq(result, nil, "nothing found for " .. bad[1] .. "/" .. bad[2])
  check.eq(code, check.E_FAIL, "E_FAIL for " .. bad[1] .. "/" .. bad[2])
end
check.eq(select(2, kel.control("Panel", "Status"):InsertRow({ cells = { "x" } })), check.E_FAIL,
  "a static serves no rows")
check.eq(select(2, friends:NoSuchMethod()), check.E_NOTIMPL, "an unknown method")
check.eq(select(2, friends:SetText({ text = "x" })), check.E_FAIL, "a list has no text of its own")
check.eq(kel.control("Panel"):GetText().text, "", "a window's caption (none here)")
check.fails("window name or window object", kel.control, 42)
check.fails("needs hwnd", kel.control, {})
check.fails("table expected", friends.GetText, friends, "text")
check.fails("kel.control expected", friends.GetText, {})
check.fails("kel.control expected", friends.GetText, "Friends")
check.eq((kel.call("ContainerXmlControl", "GetText", { hwnd = kel.ptr(0x1234) })), check.E_FAIL, "a dead handle")

-- The list -------------------------------------------------------------------
check.eq(friends:InsertRow({ cells = { "Alice", "12" }, data = 7 }).row, 0, "appended")
check.eq(friends:InsertRow({ cells = { "Bob", { text = "3", textcolor = 0xFF0000 } } }).row, 1, "appended")
check.eq(friends:InsertRow({ row = 0, cells = { [0] = "Carol", [1] = "40" } }).row, 0, "inserted first")
check.eq(friends:GetRowCount().count, 3, "three rows")
check.eq(friends:GetCell({ row = 1, column = 0 }).text, "Alice", "Alice moved down")
check.eq(friends:GetRowData({ row = 1 }).data, 7, "with her data")
check.truthy(friends:SetCell({ row = 2, column = 1, cell = "4" }), "SetCell")
check.eq(friends:GetCell({ row = 2, column = 1 }).text, "4", "the cell changed")
-- Hostile rows and cells change nothing.
for what, args in pairs({
  ["row past the end"] = { row = 4, cells = { "x" } },
  ["negative row"] = { row = -1, cells = { "x" } },
  ["column past the last"] = { cells = { [5] = "x" } },
  ["a column that is no number"] = { cells = { name = "x" } },
  ["a bad colour"] = { cells = { { text = "x", textcolor = "nocolour" } } },
}) do
  check.eq(select(2, friends:InsertRow(args)), check.E_FAIL, what)
end
check.eq(friends:GetRowCount().count, 3, "still three rows")
for _, method in ipairs({ "DeleteRow", "GetCell", "EnsureVisible", "GetRowData" }) do
  check.eq(select(2, friends[method](friends, { row = 99, column = 0 })), check.E_FAIL, method .. " of row 99")
end
check.truthy(friends:SetCell({ row = 0, column = 0, cell = string.rep("w", 1 << 20) }), "a 1 MB text")
check.truthy(friends:SetCell({ row = 0, column = 1, cell = "lone \xB0" }), "a lone lead byte")
check.truthy(friends:SetCell({ row = 0, column = 0, cell = "Carol" }), "and back")

-- Selecting through the element shows on screen.
check.truthy(friends:SetValue({ value = 1 }), "select Alice")
check.eq(friends:GetValue().value, 1, "the selected row")
local function shown(x, y) return kel.capture(host):pixel(x, y) end
check.eventually("Alice's row in the selection colour", 5, function()
  kel.pump(50)
  return shown(20 + 100, 10 + 20 + 30) == HIGHLIGHT and shown(20 + 100, 10 + 20 + 10) == WINDOW
end)

-- A right click on a row reaches the script with the row and the pointer.
kel.click(listWnd.hwnd, 150, 20 + 50, "right")
check.eventually("NM_RCLICK reaches the script", 5, function() kel.pump(50) return heard.RowMenu ~= nil end)
local menu = heard.RowMenu[1]
check.eq(menu.item, 2, "the row under the pointer")
check.eq(menu.x, 10 + 150, "x in the window's client area")
check.eq(menu.y, 10 + 70, "y in the window's client area")
check.eq(menu.screenx, 500 + 10 + 150, "x on the screen")
check.truthy(friends:DeleteRow({ row = menu.item }), "the row the menu was for goes")
check.eq(friends:GetRowCount().count, 2, "two rows left")
check.eq(friends:GetValue().value, 1, "Alice stays selected")

-- The combo boxes ----------------------------------------------------------
local filter = kel.control("Panel", "Filter")
local face = childAt(220, 10)
kel.click(face.hwnd, 80, 10)
check.eventually("CBN_DROPDOWN filled the list before it showed", 5, function()
  kel.pump(50)
  return filled == 1 and filter:GetItemCount().count == 3
end)
kel.key(face.hwnd, 0x28) -- down
kel.key(face.hwnd, 0x0D) -- enter
check.eventually("the choice reaches the script with its text", 5, function()
  kel.pump(50)
  return heard.Filter ~= nil
end)
check.eq(heard.Filter[#heard.Filter].text, filter:GetText().text, "the chosen text")
check.eq(heard.Filter[#heard.Filter].selection, filter:GetValue().value, "the chosen item")
check.truthy(filter:InsertItem({ item = 1, text = "clan" }), "insert in the middle")
check.eq(filter:GetItemText({ item = 1 }).text, "clan", "there")
check.eq(filter:GetItemText({ item = 2 }).text, "friends", "the rest moved down")
check.eq(filter:DeleteItem({ item = 2 }).count, 3, "delete from the middle")
check.eq(filter:GetItemText({ item = 2 }).text, "guild", "the rest moved up")
check.eq(select(2, filter:DeleteItem({ item = 3 })), check.E_FAIL, "no item 3")
check.eq(select(2, filter:InsertItem({ item = 9, text = "x" })), check.E_FAIL, "no place 9")
local sorted = kel.control("Panel", "Sorted")
for _, name in ipairs({ "pear", "Apple", "fig" }) do sorted:AddItem({ text = name }) end
check.eq(sorted:GetItemText({ item = 0 }).text .. sorted:GetItemText({ item = 1 }).text
  .. sorted:GetItemText({ item = 2 }).text, "Applefigpear", "CBS_SORT sorts, case aside")
check.truthy(sorted:ResetContent(), "ResetContent")
check.eq(sorted:GetItemCount().count, 0, "empty")

-- The ticker -----------------------------------------------------------------
local news = kel.control("Panel", "News")
local first = news:AddMessage({ text = "server news", command = "NewsClick", data = 42 }).id
check.truthy(first, "a message id")
check.eq(select(2, news:RemoveMessage({ id = 12345 })), check.E_FAIL, "no such message")
kel.pump(200)
kel.click(childAt(10, 170).hwnd, 20, 10)
check.eventually("the ticker's click reaches the script", 5, function() kel.pump(50) return heard.News ~= nil end)
check.eq(heard.News[1].message.text, "server news", "the message's text")
check.eq(heard.News[1].message.data, 42, "and its data")
check.truthy(news:RemoveMessage({ id = first }), "removed by id")
check.eq(select(2, news:RemoveMessage({ id = first })), check.E_FAIL, "only once")
check.truthy(news:ClearMessages(), "ClearMessages")

-- Texts and values -----------------------------------------------------------
local status = kel.control("Panel", "Status")
check.truthy(status:SetText({ text = "online" }), "SetText")
check.eq(status:GetText().text, "online", "GetText")
check.truthy(status:SetToolTip({ text = "the server" }), "SetToolTip")
-- An object's names win over arguments of the same names, and what one call
-- was given is gone by the next.
check.eq(status:GetText({ Window = "Nowhere", control = "Friends" }).text, "online", "its own names")
local dave = friends:InsertRow({ cells = { "Dave", "7" }, data = 99 }).row
local eve = friends:InsertRow({ cells = { "Eve" } }).row
check.eq(eve, dave + 1, "two rows added")
check.eq(friends:GetRowData({ row = eve }).data, 0, "no data carried over")
check.eq(friends:GetCell({ row = eve, column = 1 }).text, "", "nor a cell")
check.truthy(friends:DeleteRow({ row = eve }) and friends:DeleteRow({ row = dave }), "both gone again")
-- Filled again in other shapes: a cell that was a table is a text now, and
-- the other way round, with texts of the same lengths.
local ann = friends:InsertRow({ cells = { { text = "Ann", textcolor = 0xFF0000 }, "x1" } }).row
local bob = friends:InsertRow({ cells = { "Bob", { text = "y2" } } }).row
check.eq(friends:GetCell({ row = ann, column = 0 }).text, "Ann", "a table cell")
check.eq(friends:GetCell({ row = bob, column = 0 }).text, "Bob", "a text where a table was")
check.eq(friends:GetCell({ row = bob, column = 1 }).text, "y2", "a table where a text was")
check.truthy(friends:DeleteRow({ row = bob }) and friends:DeleteRow({ row = ann }), "gone again")
-- The same object called again from within its own call (a callback hung on
-- the method), and as before after it.
local nested, inside = nil, false
kel.element("Nested", { Seen = function()
  if inside then return 0 end
  inside = true
  nested = status:GetText({ text = "ignored" }).text
  return 0
end })
check.eq(kel.call("ContainerXmlControl", "AddCallbackAction", { event_method = "GetText",
  callback_modulename = "script", callback_elementname = "Nested", callback_method = "Seen" }), check.S_OK,
  "a callback on GetText")
check.eq(status:GetText().text, "online", "the outer call keeps its result")
check.eq(nested, "online", "the nested call has its own")
kel.call("ContainerXmlControl", "RemoveAllCallbackActions")
check.truthy(status:SetText({ text = "after" }), "SetText after")
check.eq(status:GetText().text, "after", "GetText after")
check.truthy(status:SetText({ text = "online" }), "and back")
local bar = kel.control("Panel", "Bar")
check.truthy(bar:SetRange({ min = 0, max = 10 }), "SetRange")
check.truthy(bar:SetValue({ value = 5 }), "SetValue")
check.eq(kel.send(childAt(220, 70).hwnd, PBM_GETPOS, 0, 0), 5, "the bar's own position")
check.eq(select(2, bar:SetRange({ min = 10, max = 0 })), check.E_FAIL, "an upside-down range")
local ready = kel.control("Panel", "Ready")
check.truthy(ready:SetValue({ value = 1 }), "check")
check.eq(kel.send(childAt(220, 90).hwnd, BM_GETCHECK, 0, 0), 1, "checked")
check.eq(ready:GetValue().value, 1, "GetValue")
check.eq(select(2, ready:SetValue({ value = 7 })), check.E_FAIL, "no state 7")
local score = kel.control("Panel", "Score")
check.truthy(score:SetValue({ value = kel.i64(1 << 40) }), "a 64-bit score")
check.eq(score:GetValue().value, 1 << 40, "read back whole")
check.eq(select(2, score:SetValue({ value = "12abc" })), check.E_FAIL, "not a number")
local title = kel.control("Panel", "Title")
check.truthy(title:SetText({ text = "BA" }), "image-font text")
check.eq(title:GetText().text, "BA", "read back")
check.eq(select(2, title:SetRange({ min = 0, max = 1 })), check.E_FAIL, "no range on text")

-- Format draw: the content as one table, and the clicked link's table.
local chat = kel.control("Panel", "Chat")
check.truthy(chat:SetContent({ content = {
  baseinfo = { leftmargin = 2, topmargin = 2 },
  [0] = { type = "TEXT", text = "Dan: ", textcolor = 0x000000 },
  [1] = { type = "LINK", text = "join me", textcolor = 0x00FFFF, target = "room7" },
} }), "SetContent")
local link
check.eventually("the link shows", 5, function()
  kel.pump(50)
  local shot = kel.capture(host)
  for y = 200, 259 do
    for x = 10, 309 do
      if shot:pixel(x, y) == 0xFFFF00 then link = { x = x - 10, y = y - 200 } return true end
    end
  end
end)
kel.click(childAt(10, 200).hwnd, link.x, link.y)
check.eventually("the link's click reaches the script", 5, function() kel.pump(50) return heard.Link ~= nil end)
check.eq(heard.Link[1].link.target, "room7", "with the link's table")
check.eq(heard.Link[1].link.text, "join me", "and its text")

-- Enabled, shown, pictures, colours and avatar layers.
local statusWnd = childAt(220, 115)
check.truthy(status:Enable({ enable = 0 }), "Enable 0")
local function styleOf(hwnd)
  for _, c in ipairs(kel.children(host)) do if c.hwnd == hwnd then return c end end
end
check.truthy(styleOf(statusWnd.hwnd).style & 0x08000000 ~= 0, "disabled")
check.truthy(status:Enable(), "Enable")
check.eq(styleOf(statusWnd.hwnd).style & 0x08000000, 0, "enabled again")
check.truthy(status:Show({ show = 0 }), "Show 0")
check.eq(styleOf(statusWnd.hwnd).visible, false, "hidden")
check.truthy(status:Show(), "Show")
check.eq(styleOf(statusWnd.hwnd).visible, true, "shown")
local photo = kel.control("Panel", "Photo")
check.truthy(photo:SetImage({ image = "fill" }), "SetImage of a registered image")
check.eventually("the picture shows it", 5, function() kel.pump(50) return shown(321, 231) == 0x30A050 end)
check.eq(select(2, photo:SetImage({ image = "no/such/file.bmp" })), check.E_FAIL, "an image that is not there")
check.truthy(photo:SetToolTip({ text = "a photo" }), "SetToolTip")
check.eq(select(2, photo:GetValue()), check.E_FAIL, "a picture has no value")
local avatar = kel.control("Panel", "Face")
check.truthy(avatar:SetLayers({ layers = { [0] = "fill" } }), "SetLayers")
check.eventually("the avatar composes the layer", 5, function() kel.pump(50) return shown(350, 240) == 0x30A050 end)
check.eq(select(2, avatar:SetLayers({ layers = { [24] = "fill" } })), check.E_FAIL, "no layer 24")
local colours = kel.control("Panel", "Colours")
check.eq(colours:GetValue().value, 0x008000, "the initial colour, as 0xRRGGBB")
check.truthy(colours:SetValue({ value = 0xFF0000 }), "a colour of the palette")
check.eq(colours:GetValue().value, 0xFF0000, "chosen")
check.truthy(colours:SetValue({ value = "#008000" }), "a colour text")
check.eq(colours:GetValue().value, 0x008000, "chosen")
check.eq(select(2, colours:SetValue({ value = 0x123456 })), check.E_FAIL, "a colour outside the palette")
check.eq(select(2, colours:SetValue({ value = -1 })), check.E_FAIL, "not a colour")

-- 10,000 rows from the script, filtered by a combo box under real input and
-- trimmed from a context menu opened at the pointer.
check.truthy(friends:DeleteAllRows(), "DeleteAllRows")
for i = 1, 10000 do friends:InsertRow({ cells = { "player" .. i, tostring(i % 50) }, data = i }) end
check.eq(friends:GetRowCount().count, 10000, "ten thousand rows")
local level = kel.control("Panel", "Level")
for _, name in ipairs({ "all", "7", "8" }) do level:AddItem({ text = name }) end
local levelWnd = childAt(320, 200)
kel.click(levelWnd.hwnd, 40, 10)
kel.pump(100)
-- Nothing chosen yet: the first Down lights "all", the second "7".
kel.key(levelWnd.hwnd, VK_DOWN)
kel.key(levelWnd.hwnd, VK_DOWN)
kel.key(levelWnd.hwnd, VK_RETURN)
check.eventually("level 7 chosen reaches the script", 10, function()
  kel.pump(50)
  return heard.Level ~= nil and heard.Level[#heard.Level].text == "7"
end)
check.eq(friends:GetRowCount().count, 200, "the rows of level 7")
check.eq(friends:GetRowData({ row = 0 }).data, 7, "the first one's data")
check.eq(friends:GetCell({ row = 2, column = 0 }).text, "player107", "the third one")
menuOn = true
kel.click(listWnd.hwnd, 50, 20 + 50, "right")
check.eventually("the menu's Remove reaches the script", 10, function() kel.pump(50) return heard.Remove ~= nil end)
check.eq(menuRow, 2, "the menu was for the row under the pointer")
check.eq(friends:GetRowCount().count, 199, "that row went")
check.eq(friends:GetCell({ row = 2, column = 0 }).text, "player157", "the next one took its place")
check.truthy(friends:EnsureVisible({ row = 198 }), "the last one scrolled into view")
print("controls driven from the script")
