-- The skin template's window (samples/skin): one control of every type,
-- each exercised with real input, then the skin's menu popped up and chosen
-- from with keys, and a screenshot gallery in out/.
-- The controls come from the template's own windows.xml, so a control added
-- there joins the gallery; what a type does under input is in `exercise`.
-- Ends with a Lua error (exit code 1) when a control did not answer.
local out = arg[1] or "out"
local skin = arg[2] or "samples/skin"

local WM_CLOSE, WM_GETTEXTLENGTH = 0x0010, 0x000E
local BM_GETCHECK, CB_GETCURSEL, EM_GETSEL = 0x00F0, 0x0147, 0x00B0
local VK_A, VK_B, VK_C = 0x41, 0x42, 0x43
local ES_READONLY = 0x0800

-- The skin's own script, its methods counted on the way through.
local calls = {}
local counted = {}
for method, run in pairs(dofile(skin .. "/skin.lua")) do
  counted[method] = function(args, result)
    calls[method] = (calls[method] or 0) + 1
    return run(args, result)
  end
end
kel.element("Skin", counted)

local code = kel.call("ContainerXmlScriptSystem", "Initialize", {
  common_path = skin .. "/common/", specific_path = skin .. "/local/", config_xml = "config.xml",
})
if code ~= 0 then error("the template did not load: " .. kel.hex(code) .. " (kelpack check says why)") end

-- The controls of MainWindow as windows.xml lists them: name, type and COORD.
local function listControls()
  local text = assert(io.open(skin .. "/common/windows.xml", "rb")):read("a")
  text = text:sub(1, (text:find('name="About"', 1, true)))
  local controls = {}
  for name, ctrlType, body in text:gmatch('<CONTROL name="([^"]+)" type="(CTRL_TYPE_[A-Z]+)"(.-)</CONTROL>') do
    local x, y, cx, cy = body:match('<COORD x="(%d+)" y="(%d+)" cx="(%d+)" cy="(%d+)"')
    controls[#controls + 1] = { name = name, type = ctrlType, x = tonumber(x), y = tonumber(y),
      cx = tonumber(cx), cy = tonumber(cy) }
  end
  return controls
end
local controls = listControls()
local function control(name)
  for _, c in ipairs(controls) do if c.name == name then return c end end
end

local function waitFor(seconds, sample)
  local deadline = os.time() + seconds
  repeat
    kel.pump(50)
    local value = sample()
    if value then return value end
  until os.time() > deadline
end

local function findWindow(text, class)
  for _, w in ipairs(kel.windows()) do
    if w.text == text and (not class or w.class == class) and w.visible then return w end
  end
end

kel.call("ContainerXmlUISystem", "CreateMainWnd")
local main = waitFor(5, function() return findWindow("My skin", "KelXmlNormalWnd") end)
if not main then error("the template's MainWindow did not open") end
kel.pump(300)
kel.screenshot(main.hwnd, out .. "/gallery-start.png")

local function childOf(c)
  for _, w in ipairs(kel.children(main.hwnd)) do
    if w.rect.left == main.rect.left + c.x and w.rect.top == main.rect.top + c.y then return w end
  end
end

local function clickOn(c, dx, dy)
  kel.click(main.hwnd, c.x + (dx or c.cx // 2), c.y + (dy or c.cy // 2))
  kel.pump(100)
end

local function called(method)
  return function() return calls[method] end
end

local function checked(c)
  local child = childOf(c)
  return child and kel.send(child.hwnd, BM_GETCHECK, 0, 0) == 1
end

-- Distinct colours in a rectangle of the control, read from a capture of it.
local function colours(c, left, top, right, bottom)
  local child = childOf(c)
  if not child then return 0 end
  local image, seen, count = kel.capture(child.hwnd), {}, 0
  for y = top or 0, (bottom or c.cy) - 1, 2 do
    for x = left or 0, (right or c.cx) - 1, 2 do
      local colour = image:pixel(x, y)
      if not seen[colour] then seen[colour], count = true, count + 1 end
    end
  end
  return count
end

local function screenPixel(c, x, y)
  return kel.capture(0):pixel(main.rect.left + c.x + x, main.rect.top + c.y + y)
end

-- Types a few letters into the control after a click in it: its text grows.
-- A read-only one selects all its text on ctrl+A instead.
local function typeInto(c)
  local child = childOf(c)
  if not child then return nil, "no window" end
  if child.style & ES_READONLY ~= 0 then
    clickOn(c, 6, 6)
    kel.key(child.hwnd, VK_A, "ctrl")
    local selected = waitFor(2, function()
      local range = kel.send(child.hwnd, EM_GETSEL, 0, 0)
      return (range >> 16) - (range & 0xFFFF) > 0 and (range >> 16) - (range & 0xFFFF)
    end)
    if selected then return true, string.format("read-only: ctrl+A selected %d characters", selected) end
    return nil, "ctrl+A selected nothing"
  end
  local before = kel.send(child.hwnd, WM_GETTEXTLENGTH, 0, 0)
  clickOn(c, 6, c.cy // 2)
  for _, vk in ipairs({ VK_A, VK_B, VK_C }) do kel.key(child.hwnd, vk) end
  local after = waitFor(2, function()
    local length = kel.send(child.hwnd, WM_GETTEXTLENGTH, 0, 0)
    return length >= before + 3 and length
  end)
  if after then return true, string.format("typed ABC: %d characters, were %d", after, before) end
  return nil, "typing did not reach it"
end

-- What each type does under real input: true and what was seen, or nil and
-- what went wrong.
local exercise = {
  CTRL_TYPE_BUTTON = function(c)
    clickOn(c)
    local about = waitFor(5, function() return findWindow("My skin", "#32770") end)
    if about then
      kel.pump(200)
      kel.screenshot(about.hwnd, out .. "/gallery-about.png")
      kel.send(about.hwnd, WM_CLOSE, 0, 0)
    end
    if waitFor(2, called("OnOk")) and about then return true, "clicked: the script opened the About dialog" end
    return nil, "the click reached no script"
  end,
  CTRL_TYPE_CHECK = function(c)
    clickOn(c)
    if waitFor(2, function() return checked(c) end) then return true, "clicked: checked" end
    return nil, "not checked"
  end,
  CTRL_TYPE_RADIO = function(c)
    clickOn(c)
    if waitFor(2, function() return checked(c) end) then return true, "clicked: selected" end
    return nil, "not selected"
  end,
  CTRL_TYPE_LINK = function(c)
    clickOn(c, 20)
    if waitFor(2, called("OnLink")) then return true, "clicked: the script answered" end
    return nil, "the click reached no script"
  end,
  CTRL_TYPE_LISTVIEW = function(c)
    clickOn(c, 20, 30)
    if waitFor(2, called("OnList")) then return true, "row clicked: the script answered" end
    return nil, "the click reached no script"
  end,
  CTRL_TYPE_FORMATDRAW = function(c)
    clickOn(c, 12, 9)
    if waitFor(2, called("OnStory")) then return true, "link clicked: the script answered" end
    return nil, "the link click reached no script"
  end,
  CTRL_TYPE_AVATAR = function(c)
    clickOn(c)
    if waitFor(2, called("OnFace")) then return true, "clicked: the script answered" end
    return nil, "the click reached no script"
  end,
  CTRL_TYPE_COMBOBOX = function(c)
    local combo = childOf(c)
    if not combo then return nil, "no window" end
    local before = kel.send(combo.hwnd, CB_GETCURSEL, 0, 0)
    clickOn(c, c.cx - 8)
    -- The drop-down is a window of its own just under the field.
    local bottom = main.rect.top + c.y + c.cy
    local list = waitFor(3, function()
      for _, w in ipairs(kel.windows()) do
        if w.visible and w.hwnd ~= main.hwnd and math.abs(w.rect.top - bottom) <= 2 then return w end
      end
    end)
    if not list then return nil, "no drop-down" end
    kel.screenshot(0, out .. "/gallery-combo-open.png")
    -- The last row: the third item.
    kel.click(list.hwnd, 20, list.rect.bottom - list.rect.top - 10)
    local chosen = waitFor(3, function()
      local now = kel.send(combo.hwnd, CB_GETCURSEL, 0, 0)
      return calls.OnColour and now ~= before and now
    end)
    if chosen then return true, string.format("dropped and chose item %d (was %d): the script answered", chosen, before) end
    return nil, "no choice reached the script"
  end,
  CTRL_TYPE_SELCOLOR = function(c)
    -- A swatch of the grid right of the preview: the preview takes its colour.
    local sx, sy = 36 + 3 * 18 + 6, 2 + 6
    local swatch = screenPixel(c, sx, sy)
    local function previewShows()
      local image = kel.capture(childOf(c).hwnd)
      for y = 4, c.cy - 4, 2 do
        for x = 2, 32, 2 do
          if image:pixel(x, y) == swatch then return true end
        end
      end
    end
    if previewShows() then return nil, "the preview shows the swatch before the click" end
    clickOn(c, sx, sy)
    if waitFor(2, previewShows) then return true, string.format("swatch clicked: the preview shows #%06X", swatch) end
    return nil, "the preview did not change"
  end,
  CTRL_TYPE_EDIT = typeInto,
  CTRL_TYPE_RICHEDIT = typeInto,
  CTRL_TYPE_WEB = function()
    -- Under Wine no page renders (no HTML engine); the browser still starts
    -- loading and says so.
    if waitFor(5, called("OnPage")) then return true, "the page began to load: the script answered" end
    return nil, "no navigation reached the script"
  end,
  CTRL_TYPE_PICTURE = function(c)
    local seen, count = {}, 0
    waitFor(3, function()
      local colour = screenPixel(c, c.cx // 2, 6)
      if not seen[colour] then seen[colour], count = true, count + 1 end
      return count > 1
    end)
    if count > 1 then return true, "plays its strip" end
    return nil, "does not animate"
  end,
  CTRL_TYPE_TICKER = function(c)
    local first = screenPixel(c, c.cx // 2, c.cy // 2)
    local moved = waitFor(3, function()
      local image = kel.capture(0)
      for dx = 0, c.cx - 1, 3 do
        if image:pixel(main.rect.left + c.x + dx, main.rect.top + c.y + c.cy // 2) ~= first then return true end
      end
    end)
    if moved then return true, "scrolls its message" end
    return nil, "still"
  end,
  CTRL_TYPE_TOOLTIP = function()
    local ok = control("Ok")
    kel.click(main.hwnd, ok.x + 4, ok.y + 4)
    local about = waitFor(3, function() return findWindow("My skin", "#32770") end)
    if about then kel.send(about.hwnd, WM_CLOSE, 0, 0) end
    local tip = waitFor(3, function()
      for _, w in ipairs(kel.windows()) do
        if w.visible and w.hwnd ~= main.hwnd and w.rect.top >= main.rect.top + ok.y + ok.cy and
          w.rect.top <= main.rect.top + ok.y + ok.cy + 40 then return w end
      end
    end)
    if not tip then return nil, "no tip seen" end
    kel.screenshot(0, out .. "/gallery-tip.png")
    return true, "shows under the OK button"
  end,
  -- Controls that take no input: what they draw.
  CTRL_TYPE_TEXT = function(c)
    if colours(c) > 1 then return true, "draws its caption" end
    return nil, "blank"
  end,
  CTRL_TYPE_TEXTDRAW = function(c)
    if colours(c) > 1 then return true, "draws its text from the letter strip" end
    return nil, "blank"
  end,
  CTRL_TYPE_NUMBERDRAW = function(c)
    if colours(c, c.cx // 2) > 1 then return true, "draws its number from the digit strip" end
    return nil, "blank"
  end,
  CTRL_TYPE_PROGRESS = function(c)
    local filled, empty = screenPixel(c, c.cx // 5, c.cy // 2), screenPixel(c, c.cx - 4, c.cy // 2)
    if filled ~= empty then return true, "shows its position" end
    return nil, "no fill"
  end,
  CTRL_TYPE_GROUP = function() return true, "no window of its own (it names a group)" end,
  CTRL_TYPE_SCROLL = function() return true, "no window of its own: it holds a scroll bar skin" end,
}

print("Controls:")
local failed = {}
for _, c in ipairs(controls) do
  local run = exercise[c.type]
  local ok, result
  if run then
    ok, result = run(c)
  else
    ok, result = nil, "no exercise for this type in samples/gallery.lua"
  end
  local child = c.cx and childOf(c)
  if child then kel.screenshot(child.hwnd, out .. "/gallery-" .. c.name:lower() .. ".png") end
  print(string.format("  %-10s %-22s %s", c.name, c.type, result))
  if not ok then failed[#failed + 1] = c.name end
end
-- The skin's menu (menus.xml), popped up on the window and chosen from with
-- real keys: Down to "Open", Down past the separator to "Quit", Enter.
local VK_DOWN, VK_RETURN = 0x28, 0x0D
local _, menu = kel.call("ContainerXmlMenuSystem", "CreateMenu", { name = "Skin.File" })
local _, quit = kel.call("ContainerXmlIDGenerator", "FindID", { name = "Skin.File.Quit" })
if menu and menu.hmenu then
  local chosen = kel.popupmenu(main.hwnd, menu.hmenu, 16, 40, function(popup)
    kel.screenshot(popup, out .. "/gallery-menu.png")
    return { VK_DOWN, VK_DOWN, VK_RETURN }
  end)
  local ok = chosen == quit.id.value
  print(string.format("  %-10s %-22s %s", "Skin.File", "MENU_INFO",
    ok and "popped up: Quit chosen with the keys" or "chose " .. tostring(chosen)))
  if not ok then failed[#failed + 1] = "the menu" end
  kel.call("ContainerXmlMenuSystem", "DestroyMenu", { menu = menu.menu })
else
  failed[#failed + 1] = "the menu (CreateMenu gave none)"
end

-- Korean texts as the module takes them: bytes of code page 949 (make demo
-- runs the gallery under 949, so they show as Hangul).
local KO = {
  hello = "\xBE\xC8\xB3\xE7\xC7\xCF\xBC\xBC\xBF\xE4",  -- "annyeonghaseyo"
  news = "\xC7\xD1\xB1\xB9\xBE\xEE \xB4\xBA\xBD\xBA",   -- "Korean news"
  hangul = "\xC7\xD1\xB1\xDB",                            -- "hangeul"
  red = "\xBB\xA1\xB0\xAD",                               -- "red"
  delta = "\xB5\xA8\xC5\xB8",                             -- "delta"
}

-- The control element from the script: every method once on the template's
-- controls, each answered and, where the control can say, read back.
print("The control element (kel.control):")
local function ctl(name) return kel.control("MainWindow", name) end
local function is(field, expected)
  return function(result) return result and result[field] == expected end
end
local steps = {
  { "Label", "Find", nil, function(r) return r and r.hwnd ~= nil end },
  { "Label", "SetText", { text = "Hello " .. KO.hello } },
  { "Label", "GetText", nil, is("text", "Hello " .. KO.hello) },
  { "Label", "SetToolTip", { text = "set by the script" } },
  { "Label", "Enable", { enable = 1 } },
  { "Label", "Show", { show = 1 } },
  { "Link", "SetToolTip", { text = "a link" } },
  { "Ok", "SetImage", { image = "button" } },
  { "Ok", "SetToolTip", { text = "opens About" } },
  { "Spinner", "SetImage", { image = "spinner" } },
  { "Spinner", "SetToolTip", { text = "spinning" } },
  { "Progress", "SetRange", { min = 0, max = 200 } },
  { "Progress", "SetValue", { value = 150 } },
  { "Progress", "GetValue", nil, is("value", 150) },
  { "Colours", "SetValue", { value = 0xFF0000 } },
  { "Colours", "GetValue", nil, is("value", 0xFF0000) },
  { "Sound", "SetValue", { value = 0 } },
  { "Sound", "GetValue", nil, is("value", 0) },
  { "Large", "SetValue", { value = 1 } },
  { "Large", "GetValue", nil, is("value", 1) },
  { "Banner", "SetText", { text = "SCRIPTED" } },
  { "Banner", "GetText", nil, is("text", "SCRIPTED") },
  { "Score", "SetValue", { value = 7654321 } },
  { "Score", "GetValue", nil, is("value", 7654321) },
  { "Score", "SetToolTip", { text = "points" } },
  { "News", "AddMessage", { text = "A message from the script", command = "News", timeout = 60000, data = 1 } },
  { "News", "ClearMessages" },
  { "News", "AddMessage", { text = KO.news .. " " .. KO.hangul .. " " .. KO.news, command = "News" } },
  { "Face", "SetLayers", { layers = { [1] = "spinner" } } },
  { "Story", "SetContent", { content = {
    -- Colours here are COLORREF values (0x00BBGGRR), as a definition's are.
    baseinfo = { leftmargin = 2, topmargin = 2, bkcolor = 0x302010 },
    [0] = { type = "LINK", text = "A new link", textcolor = 0x70E0FF, hovercolor = 0xFFC080, target = "Story" },
    [1] = { type = "TEXT", text = " " .. KO.hangul .. " set by the script", textcolor = 0xF0F0F0 },
  } } },
  { "Colour", "AddItem", { text = "Yellow" }, is("item", 3) },
  { "Colour", "InsertItem", { item = 0, text = "Black" }, is("item", 0) },
  { "Colour", "GetItemText", { item = 0 }, is("text", "Black") },
  { "Colour", "DeleteItem", { item = 0 }, is("count", 4) },
  { "Colour", "GetItemCount", nil, is("count", 4) },
  { "Colour", "SetValue", { value = 3 } },
  { "Colour", "GetValue", nil, is("value", 3) },
  { "Colour", "GetText", nil, is("text", "Yellow") },
  { "Colour", "ResetContent" },
  { "Colour", "AddItem", { text = "Red " .. KO.red } },
  { "Colour", "SetValue", { value = 0 } },
  { "Page", "Navigate", { url = "about:blank" } },
  { "Games", "DeleteAllRows" },
  { "Games", "InsertRow", { cells = { KO.delta, "12" }, data = 4 }, is("row", 0) },
  { "Games", "InsertRow", { row = 0, cells = { { text = "Alpha", textcolor = 0x3A6EA5 }, "30" } }, is("row", 0) },
  { "Games", "GetRowCount", nil, is("count", 2) },
  { "Games", "SetCell", { row = 1, column = 1, cell = "14" } },
  { "Games", "GetCell", { row = 1, column = 1 }, is("text", "14") },
  { "Games", "SetRowData", { row = 0, data = 9 } },
  { "Games", "GetRowData", { row = 0 }, is("data", 9) },
  { "Games", "SetValue", { value = 1 } },
  { "Games", "GetValue", nil, is("value", 1) },
  { "Games", "EnsureVisible", { row = 1 } },
  { "Games", "InsertRow", { cells = { "Gone", "0" } } },
  { "Games", "DeleteRow", { row = 2 } },
}
for _, step in ipairs(steps) do
  local name, method, args, expect = step[1], step[2], step[3], step[4]
  local result, code = ctl(name)[method](ctl(name), args)
  local ok = result ~= nil and (not expect or expect(result))
  print(string.format("  %-10s %-14s %s", name, method, ok and "answered" or "failed " .. kel.hex(code or 0)))
  if not ok then failed[#failed + 1] = name .. ":" .. method end
end
kel.pump(300)

-- A click on the bare window moves the pointer off the OK button: its tip goes.
kel.click(main.hwnd, main.rect.right - main.rect.left - 20, 300)
local ok = control("Ok")
waitFor(3, function()
  for _, w in ipairs(kel.windows()) do
    if w.visible and w.hwnd ~= main.hwnd and w.rect.top >= main.rect.top + ok.y + ok.cy and
      w.rect.top <= main.rect.top + ok.y + ok.cy + 40 then return false end
  end
  return true
end)
kel.pump(200)
-- The picture: the window with the skin's menu open over its bare corner
-- (Escape closes it unchosen).
local VK_ESCAPE = 0x1B
local _, shown = kel.call("ContainerXmlMenuSystem", "CreateMenu", { name = "Skin.File" })
if shown and shown.hmenu then
  kel.popupmenu(main.hwnd, shown.hmenu, 490, 270, function()
    kel.pump(100)
    kel.screenshot(main.hwnd, out .. "/gallery.png")
    return { VK_ESCAPE }
  end)
  kel.call("ContainerXmlMenuSystem", "DestroyMenu", { menu = shown.menu })
else
  kel.screenshot(main.hwnd, out .. "/gallery.png")
end
print("Gallery: " .. out .. "/gallery.png and one gallery-NAME.png per control")
kel.send(main.hwnd, WM_CLOSE, 0, 0)
kel.pump(100)
if #failed > 0 then error("no answer from " .. table.concat(failed, ", ")) end
