-- Edits made from their window definitions, under real input: the initial
-- text with its line break, the focused and unfocused colours on screen,
-- typed keys reaching the script through the EN_CHANGE entry, the skinned
-- bar beside the edit, the length limit; a rich edit holding its contents,
-- whose link reaches the script once per click and never for a move.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local live = require("live")

local WINDOW, FOCUS = 0xDCF0FA, 0xFAF0C8
local WM_GETTEXTLENGTH = 0x0E

local changes, links = 0, 0
kel.element("Edit", {
  Change = function() changes = changes + 1 return 0 end,
  Link = function() links = links + 1 return 0 end,
})

local host, childAt = live.open("edit.xml", "EditHost", 600, 200)
local notes, short, chat = childAt(10, 10), childAt(10, 100), childAt(10, 130)
check.truthy(notes and short and chat, "the three edits exist")
check.eq(notes.class, "Edit", "an EDIT")
check.eq(chat.class, "RichEdit20A", "a rich edit")
check.eq(notes.text, "ab\r\ncd", "the initial text with its line break")
local bar
for _, c in ipairs(kel.children(host)) do
  if c.class == "GameScrollBar" then bar = c end
end
check.truthy(bar and bar.visible, "the skinned bar shows")
check.eq(bar.rect.top, notes.rect.top + 1, "inside the edit's frame")
kel.pump(200)

local function shown(x, y) return kel.capture(host):pixel(10 + x, 10 + y) end
-- The window gives its first child the focus.
check.eq(shown(150, 60), FOCUS, "focused first")
kel.click(short.hwnd, 150, 10)
check.eventually("unfocused", 5, function() kel.pump(50) return shown(150, 60) == WINDOW end)
kel.click(notes.hwnd, 150, 60)
kel.key(notes.hwnd, 0x58)
check.eventually("the key reaches the script", 5, function() kel.pump(50) return changes == 1 end)
check.eventually("focused", 5, function() kel.pump(50) return shown(150, 60) == FOCUS end)
check.eq(kel.send(notes.hwnd, WM_GETTEXTLENGTH, 0, 0), 7, "one character more")

for _ = 1, 7 do kel.key(short.hwnd, 0x41) end
kel.pump(200)
check.eq(kel.send(short.hwnd, WM_GETTEXTLENGTH, 0, 0), 5, "the length limit")
check.truthy(chat.text:find("hello http://example.com/", 1, true), "the rich edit's contents")

-- The first link, "lobby://room", starts the first line.
kel.move(chat.hwnd, 20, 8)
kel.move(chat.hwnd, 30, 9)
kel.pump(300)
check.eq(links, 0, "moving over a link calls nothing")
for n = 1, 2 do
  kel.click(chat.hwnd, 20 + 10 * n, 8)
  check.eventually("a click on the link reaches the script", 5, function() kel.pump(50) return links >= n end)
  kel.pump(300)
  check.eq(links, n, "once per click")
end
