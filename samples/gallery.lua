-- The skin template's window (samples/skin): one control of every type,
-- each exercised with real input, and a screenshot gallery in out/.
-- The controls come from the template's own windows.xml, so a control added
-- there joins the gallery; what a type does under input is in `exercise`.
local out = arg[1] or "out"
local skin = arg[2] or "samples/skin"

local WM_CLOSE, BM_GETCHECK = 0x0010, 0x00F0

dofile(skin .. "/skin.lua")

-- The script's callbacks are counted on top of what skin.lua does.
local calls = {}
kel.call("ContainerXmlScriptSystem", "Initialize", {
  common_path = skin .. "/common/", specific_path = skin .. "/local/", config_xml = "config.xml",
})
for _, method in ipairs({ "OnOk", "OnLink", "OnSound", "OnList", "OnNews" }) do
  kel.call("ContainerXmlUISystem", "AddCallbackAction", {
    event_method = method, callback_modulename = "script", callback_elementname = "GalleryWatch",
    callback_method = method,
  })
end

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
    if w.text == text and (not class or w.class == class) then return w end
  end
end

kel.element("GalleryWatch", setmetatable({}, {
  __index = function(_, method)
    return function()
      calls[method] = (calls[method] or 0) + 1
      return 0
    end
  end,
}))

kel.call("ContainerXmlUISystem", "CreateMainWnd")
local main = waitFor(5, function() return findWindow("My skin", "KelXmlNormalWnd") end)
if not main then
  print("the template's MainWindow did not open")
  return
end
kel.pump(300)
kel.screenshot(main.hwnd, out .. "/gallery.png")
print("Gallery: " .. out .. "/gallery.png")

local function childOf(control)
  for _, c in ipairs(kel.children(main.hwnd)) do
    if c.rect.left == main.rect.left + control.x and c.rect.top == main.rect.top + control.y then return c end
  end
end

local function clickOn(control)
  kel.click(main.hwnd, control.x + control.cx // 2, control.y + control.cy // 2)
  kel.pump(100)
end

local function called(method)
  return function() return calls[method] end
end

local function checked(control)
  local child = childOf(control)
  return child and kel.send(child.hwnd, BM_GETCHECK, 0, 0) == 1
end

-- What each type does under real input; the answer is printed.
local exercise = {
  CTRL_TYPE_BUTTON = function(c)
    clickOn(c)
    local about = waitFor(5, function() return findWindow("My skin", "#32770") end)
    if about then
      kel.screenshot(about.hwnd, out .. "/gallery-about.png")
      kel.send(about.hwnd, WM_CLOSE, 0, 0)
    end
    return waitFor(2, called("OnOk")) and about and "clicked: the script opened the About dialog" or "no answer"
  end,
  CTRL_TYPE_CHECK = function(c)
    clickOn(c)
    return waitFor(2, function() return checked(c) end) and "clicked: checked" or "not checked"
  end,
  CTRL_TYPE_RADIO = function(c)
    clickOn(c)
    return waitFor(2, function() return checked(c) end) and "clicked: selected" or "not selected"
  end,
  CTRL_TYPE_LINK = function(c)
    clickOn(c)
    return waitFor(2, called("OnLink")) and "clicked: the script answered" or "no answer"
  end,
  CTRL_TYPE_LISTVIEW = function(c)
    kel.click(main.hwnd, c.x + 20, c.y + 30)
    return waitFor(2, called("OnList")) and "row clicked: the script answered" or "no answer"
  end,
  CTRL_TYPE_PICTURE = function(c)
    local seen, count = {}, 0
    waitFor(3, function()
      local colour = kel.capture(0):pixel(main.rect.left + c.x + c.cx // 2, main.rect.top + c.y + 6)
      if not seen[colour] then seen[colour], count = true, count + 1 end
      return count > 1
    end)
    return count > 1 and "animates its strip" or "does not animate"
  end,
  CTRL_TYPE_TICKER = function(c)
    local first = kel.capture(0):pixel(main.rect.left + c.x + c.cx // 2, main.rect.top + c.y + c.cy // 2)
    local moved = waitFor(3, function()
      local image = kel.capture(0)
      for dx = 0, c.cx - 1, 3 do
        if image:pixel(main.rect.left + c.x + dx, main.rect.top + c.y + c.cy // 2) ~= first then return true end
      end
    end)
    return moved and "scrolls its message" or "still"
  end,
  CTRL_TYPE_TOOLTIP = function()
    local ok
    for _, c in ipairs(listControls()) do if c.name == "Ok" then ok = c end end
    kel.click(main.hwnd, ok.x + 4, ok.y + 4)
    local about = waitFor(3, function() return findWindow("My skin", "#32770") end)
    if about then kel.send(about.hwnd, WM_CLOSE, 0, 0) end
    local tip = waitFor(3, function()
      for _, w in ipairs(kel.windows()) do
        if w.rect.top >= main.rect.top + ok.y + ok.cy and w.rect.top <= main.rect.top + ok.y + ok.cy + 40 and
          w.hwnd ~= main.hwnd then return w end
      end
    end)
    if tip then kel.screenshot(0, out .. "/gallery-tip.png") end
    return tip and "shows under the OK button" or "no tip seen"
  end,
  CTRL_TYPE_SCROLL = function() return "a skin the lists and edits draw their bars with" end,
}

print("Controls:")
for _, control in ipairs(listControls()) do
  local run = exercise[control.type]
  local result
  if run then
    result = run(control)
  elseif control.cx then
    clickOn(control)
    result = "clicked"
  end
  local child = control.cx and childOf(control)
  if child then kel.screenshot(child.hwnd, out .. "/gallery-" .. control.name:lower() .. ".png") end
  print(string.format("  %-10s %-22s %s", control.name, control.type, result or "(windowless)"))
end
kel.screenshot(main.hwnd, out .. "/gallery-after.png")
kel.send(main.hwnd, WM_CLOSE, 0, 0)
kel.pump(100)
