-- What the module can do so far: its elements, its systems, callbacks.
local out = arg[1] or "out"

local systems = {
  { "ContainerScreenSystem", "GetScreenSystem" },
  { "ContainerFileCacheSystem", "GetFileCacheSystem" },
  { "ContainerSoundSystem", "GetSoundSystem" },
  { "ContainerXmlScriptSystem", "GetXmlScriptSystem" },
  { "ContainerXmlUISystem", "GetXmlUISystem" },
  { "ContainerXmlUIFactory", "GetXmlUIFactory" },
  { "ContainerXmlLoaderFactory", "GetXmlLoaderFactory" },
  { "ContainerXmlConfigSystem", "GetXmlConfigSystem" },
  { "ContainerXmlImageSystem", "GetXmlImageSystem" },
  { "ContainerXmlSoundSystem", "GetXmlSoundSystem" },
  { "ContainerXmlStringTSystem", "GetXmlStringTSystem" },
  { "ContainerXmlMenuSystem", "GetXmlMenuSystem" },
  { "ContainerXmlIDGenerator", "GetXmlIDGenerator" },
  { "ContainerXmlType", "GetXmlType" },
}

print("The module's systems:")
for _, entry in ipairs(systems) do
  local code = kel.call(entry[1], entry[2])
  print(string.format("  %-28s %-22s at %s", entry[1], entry[2], kel.hex(code)))
end

-- A script element, and a callback that the module fires into it.
kel.element("DemoWatcher", {
  Notify = function(args, result)
    print(string.format("  callback: %s answered %s, the caller said %q",
      "GetXmlUISystem", tostring(result._value), args.who))
    return 0
  end,
})
kel.call("ContainerXmlUISystem", "AddCallbackAction", {
  event_method = "GetXmlUISystem",
  callback_modulename = "script",
  callback_elementname = "DemoWatcher",
  callback_method = "Notify",
})
print("Calling GetXmlUISystem with a callback hung on it:")
local code = kel.call("ContainerXmlUISystem", "GetXmlUISystem", { who = "demo" })
print("  code " .. kel.hex(code))

-- Resources: the configuration pulls in strings, sounds and images.
print("Loading samples/resources:")
code = kel.call("ContainerXmlScriptSystem", "Initialize", {
  common_path = "samples/resources/common/",
  specific_path = "samples/resources/local/",
  config_xml = "config.xml",
})
print("  Initialize: " .. kel.hex(code))
local _, config = kel.call("ContainerXmlConfigSystem", "GetConfigInfo",
  { ["VOLUME.value"] = "", ["DEFFONTNAME.value"] = "", ["SKIN.value"] = "" })
for key, value in pairs(config) do print(string.format("  config %-18s = %s", key, value)) end
for _, id in ipairs({ "IDS_WELCOME", "IDS_TWO_LINES", "IDS_UNKNOWN" }) do
  local _, text = kel.call("ContainerXmlStringTSystem", "FindString", id)
  print(string.format("  string %-14s = %q", id, text))
end
local _, soundFile = kel.call("ContainerXmlSoundSystem", "FindSoundFile", "click")
print("  sound click is " .. tostring(soundFile))
local _, imageFile = kel.call("ContainerXmlImageSystem", "FindImageFile", "frame")
print("  image frame is " .. tostring(imageFile))

-- A short tone, written here so the sample set holds no binary files, played
-- through the module's sound system.
local function writeTone(path, seconds, hz)
  local rate, samples = 22050, {}
  local count = math.floor(rate * seconds)
  for i = 0, count - 1 do
    local fade = math.min(1, (count - i) / 500)
    samples[#samples + 1] = string.pack("<i2", math.floor(8000 * fade * math.sin(2 * math.pi * hz * i / rate)))
  end
  local data = table.concat(samples)
  local file = assert(io.open(path, "wb"))
  file:write("RIFF", string.pack("<I4", 36 + #data), "WAVE",
    "fmt ", string.pack("<I4I2I2I4I4I2I2", 16, 1, 1, rate, rate * 2, 2, 16),
    "data", string.pack("<I4", #data), data)
  file:close()
end
local tone = out .. "/demo-tone.wav"
writeTone(tone, 0.3, 880)
print("  PlaySound " .. tone .. ": " .. kel.hex((kel.call("ContainerXmlSoundSystem", "PlaySound", tone))))
kel.pump(400)

kel.screenshot(0, out .. "/demo-screen.png")
print("Screenshot: " .. out .. "/demo-screen.png")

-- ---------------------------------------------------------------------------
-- Live windows: the skinned main window of samples/resources/common/windows.xml.
-- Its COMMAND entries call back into the element below.
kel.element("DemoWindow", {
  Clicked = function(args)
    local lparam = args.lparam.value
    print(string.format("  COMMAND WM_LBUTTONDOWN at (%d, %d)", lparam & 0xFFFF, lparam >> 16))
    return 0
  end,
  Closing = function()
    print("  COMMAND WM_CLOSE: the window is closing")
    return 0
  end,
})
-- The window's background: a bordered frame whose magenta corners the module
-- cuts out of the window's shape.
local function writeBmp(path, w, h, colourAt)
  local rows = {}
  for y = h - 1, 0, -1 do
    local row = {}
    for x = 0, w - 1 do row[#row + 1] = colourAt(x, y) end
    rows[#rows + 1] = table.concat(row) .. string.rep("\0", (4 - (w * 3) % 4) % 4)
  end
  local pixels = table.concat(rows)
  local file = assert(io.open(path, "wb"))
  file:write("BM", string.pack("<I4I2I2I4", 54 + #pixels, 0, 0, 54),
    string.pack("<I4i4i4I2I2I4I4i4i4I4I4", 40, w, h, 1, 24, 0, #pixels, 2835, 2835, 0, 0), pixels)
  file:close()
end

local function writeFrame(path, w, h)
  writeBmp(path, w, h, function(x, y)
    local cx, cy = math.min(x, w - 1 - x), math.min(y, h - 1 - y)
    if cx + cy < 10 then return "\255\0\255" end      -- magenta: cut away
    if cx < 3 or cy < 3 then return "\200\160\90" end -- border (BGR)
    if y < 24 then return "\110\70\40" end            -- caption strip
    return "\90\60\40"
  end)
end
-- Four 32x32 cells side by side: a dot going round, played as a strip.
local function writeSpinner(path)
  local dots = { { 16, 6 }, { 26, 16 }, { 16, 26 }, { 6, 16 } }
  writeBmp(path, 128, 32, function(x, y)
    local cell, cx = x // 32 + 1, x % 32
    local dx, dy = cx - dots[cell][1], y - dots[cell][2]
    if dx * dx + dy * dy <= 25 then return "\240\240\240" end
    return "\120\40\20"
  end)
end
writeFrame("out/demo-frame.bmp", 320, 200)
writeSpinner("out/demo-spinner.bmp")

print("Opening the demo window:")
print("  CreateMainWnd: " .. kel.hex((kel.call("ContainerXmlUISystem", "CreateMainWnd"))))
local demoWnd
for _, w in ipairs(kel.windows()) do
  if w.class == "KelXmlNormalWnd" then demoWnd = w end
end
if demoWnd then
  print(string.format("  %q at (%d, %d), %d children", demoWnd.text, demoWnd.rect.left, demoWnd.rect.top,
    #kel.children(demoWnd.hwnd)))
  kel.pump(200)
  kel.screenshot(demoWnd.hwnd, out .. "/demo-window.png")
  print("Screenshot: " .. out .. "/demo-window.png")
  -- The spinner's top cell position changes as the strip plays. The whole
  -- screen is captured, which repaints nothing: only the box's timer does.
  local cells, shown, deadline = {}, 0, os.time() + 5
  repeat
    kel.pump(50)
    local colour = kel.capture(0):pixel(demoWnd.rect.left + 10 + 56 + 16, demoWnd.rect.top + 34 + 57 + 6)
    if not cells[colour] then
      cells[colour] = true
      shown = shown + 1
    end
  until shown > 1 or os.time() > deadline
  print(string.format("  the picture box plays its strip: %s", shown > 1 and "yes" or "no"))
  kel.click(demoWnd.hwnd, 160, 100)
  kel.pump(100)
  kel.call("ContainerXmlUISystem", "DestroyWnd", { name = "MainWindow", immediately = 1 })
else
  print("  the window was not created")
end
