-- A picture whose image is a remote animated GIF: once the download arrives
-- the window shows it and plays its frames, without any call from the script.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")
local resources = require("resources")

local state = assert(io.open(arg[2]), "the loopback server's state file"):read("l")
local port = assert(state:match("^(%d+)"), "a port in the state file")
-- A size of its own per run, so that a file cached by an earlier run is not found.
local height = 16 + os.time() % 997
local url = string.format("http://127.0.0.1:%s/gif/16x%d/E02020,2040E0", port, height)

check.eq(resources.load("kel_remote", string.format([[
    <CONTAINER name="MainWindow" type="CTRL_TYPE_NORMAL" style="WS_POPUP|WS_VISIBLE">
        <COORD x="500" y="100" cx="60" cy="40"/>
        <BG color="#000000"/>
        <CONTROL name="Gif" type="CTRL_TYPE_PICTURE" style="WS_CHILD|WS_VISIBLE">
            <COORD x="4" y="4" cx="20" cy="20"/>
            <BG image="%s"/>
            <COLORS window="#000000"/>
        </CONTROL>
    </CONTAINER>
]], url)), check.S_OK, "resources load")
check.eq(kel.call("ContainerXmlUISystem", "CreateMainWnd"), check.S_OK, "main window")

local main
for _, w in ipairs(kel.windows()) do
  if w.rect.left == 500 and w.rect.top == 100 then main = w.hwnd end
end
check.truthy(main, "the window is there")
local seen = {}
check.eventually("both frames of the remote image shown", 20, function()
  kel.pump(30)
  -- The whole screen, which repaints nothing: only the box's own timer changes frames.
  seen[kel.capture(0):pixel(510, 110)] = true
  return seen[0xE02020] and seen[0x2040E0]
end)

kel.call("ContainerXmlUISystem", "DestroyWnd", { name = "MainWindow", immediately = 1 })
