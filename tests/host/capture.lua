-- Image objects: a window captured from the screen, the whole screen, PNG
-- files saved and opened again, and what they refuse.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local resources = require("resources")

local BLUE, RED, GREEN = 0x3060C0, 0xE02020, 0x20E020
check.eq(resources.load("kel_capture", [[
    <CONTAINER name="MainWindow" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="40" y="60" cx="64" cy="48"/>
        <BG color="#3060C0"/>
        <CONTAINER name="Red" type="CTRL_TYPE_NORMAL" style="WS_CHILD|WS_VISIBLE">
            <COORD x="8" y="8" cx="16" cy="12"/>
            <BG color="#E02020"/>
        </CONTAINER>
        <CONTAINER name="Green" type="CTRL_TYPE_NORMAL" style="WS_CHILD|WS_VISIBLE">
            <COORD x="40" y="30" cx="20" cy="10"/>
            <BG color="#20E020"/>
        </CONTAINER>
    </CONTAINER>
]]), check.S_OK, "resources load")
check.eq(kel.call("ContainerXmlUISystem", "CreateMainWnd"), check.S_OK, "main window")
local window
for _, w in ipairs(kel.windows()) do
  if w.rect.left == 40 and w.rect.top == 60 then window = w.hwnd end
end
check.truthy(window, "the window is there")

-- Window points and their colours: corners and edges of each area.
local painted = {
  { 0, 0, BLUE }, { 63, 47, BLUE }, { 7, 7, BLUE },
  { 8, 8, RED }, { 23, 19, RED }, { 24, 20, BLUE },
  { 40, 30, GREEN }, { 59, 39, GREEN }, { 60, 40, BLUE },
}

local shot = kel.capture(window)
local width, height = shot:size()
check.eq(width .. "x" .. height, "64x48", "a window capture has the window's size")
for _, p in ipairs(painted) do
  check.eq(shot:pixel(p[1], p[2]), p[3], string.format("window capture at (%d, %d)", p[1], p[2]))
end

local screen = kel.capture(0)
local screenWidth, screenHeight = screen:size()
check.truthy(screenWidth >= 104 and screenHeight >= 108, "the whole screen holds the window")
for _, p in ipairs(painted) do
  check.eq(screen:pixel(40 + p[1], 60 + p[2]), p[3], string.format("screen capture at (%d, %d)", p[1], p[2]))
end

-- Every pixel of an image equals the reference's.
local function same(image, reference, what)
  local w, h = image:size()
  check.eq(w .. "x" .. h, width .. "x" .. height, what .. ": size")
  for y = 0, h - 1 do
    for x = 0, w - 1 do
      if image:pixel(x, y) ~= reference:pixel(x, y) then
        error(string.format("%s: pixel (%d, %d) is %s, not %s", what, x, y,
          kel.hex(image:pixel(x, y)), kel.hex(reference:pixel(x, y))), 2)
      end
    end
  end
end

local path = (os.getenv("TEMP") or ".") .. "\\kel_capture.png"
shot:save(path)
same(kel.image(path), shot, "saved and opened again")
check.eq(kel.pixel(path, 8, 8), RED, "kel.pixel reads the saved file")
kel.screenshot(window, path)
same(kel.image(path), shot, "kel.screenshot captures as kel.capture does")
os.remove(path)

-- Misuse is a Lua error that says what is wrong.
check.fails("unknown window handle", kel.capture, kel.ptr(0x4321))
for _, p in ipairs({ { -1, 0 }, { 0, -1 }, { 64, 0 }, { 0, 48 } }) do
  local message = string.format("pixel (%d, %d) is outside the 64x48 image", p[1], p[2])
  check.fails(message:gsub("%p", "%%%0"), shot.pixel, shot, p[1], p[2])
end
check.fails("cannot read .*nosuch%.png", kel.image, path .. "nosuch.png")
check.fails("cannot write", shot.save, shot, (os.getenv("TEMP") or ".") .. "\\nosuch\\kel_capture.png")
check.fails("kel.image expected", shot.pixel, window, 0, 0)
check.eq(getmetatable(shot), "kel.image", "scripts cannot reach the methods' metatable")

kel.call("ContainerXmlUISystem", "DestroyWnd", { name = "MainWindow", immediately = 1 })
