-- An image that cannot be loaded: with the diagnostics channel on (kelhost
-- --log) it is drawn as red and white squares and logged once per window that
-- names it, with the window's qualified name and the file:line of its
-- definition; off, the window draws without it, as always.
-- arg[1]: the log kelhost writes, or "off" when run without --log;
-- arg[2]: tests/host (the shared helpers).
local log = arg[1] ~= "off" and arg[1] or nil
package.path = arg[2] .. "/?.lua;" .. package.path
local check = require("check")

local RED, WHITE = 0xFF0000, 0xFFFFFF
local resources = require("resources")
local folder, write = resources.folder, resources.write

-- A registered name whose file is missing, a file that does not decode, an
-- enciphered one, and a bare path to nothing.
local cases = {
  { control = "Missing", image = "missing", x = 10, file = "placeholder_absent%.png", why = "is missing" },
  { control = "Broken", image = "broken", x = 60, file = "placeholder_broken%.png", why = "cannot be decoded" },
  { control = "Sealed", image = "sealed", x = 110, file = "placeholder_sealed%.png", why = "is enciphered" },
  { control = "Bare", image = folder .. "placeholder_nowhere.png", x = 160, file = "placeholder_nowhere%.png",
    why = "names no IMAGE, and the file is missing" },
}
local controls = {}
for index, case in ipairs(cases) do
  case.line = index
  controls[#controls + 1] = string.format(
    '<CONTROL name="%s" type="CTRL_TYPE_PICTURE" style="WS_CHILD|WS_VISIBLE">' ..
    '<COORD x="%d" y="10" cx="40" cy="40"/><BG image="%s"/></CONTROL>', case.control, case.x, case.image)
end
write("placeholder_config.xml", '<CONFIG_INFO><FILE file="placeholder_images.xml"/>' ..
  '<FILE file="placeholder_windows.xml"/></CONFIG_INFO>')
write("placeholder_images.xml", '<IMAGE_INFO><IMAGE name="missing" file="placeholder_absent.png"/>' ..
  '<IMAGE name="broken" file="placeholder_broken.png"/><IMAGE name="sealed" file="placeholder_sealed.png"/>' ..
  '</IMAGE_INFO>')
write("placeholder_broken.png", "not a picture")
-- The enciphered-file header's signature, then zeros.
write("placeholder_sealed.png", "TORVA\2\4\9" .. string.rep("\0", 32))
-- One control a line: each report names its own line (the first is line 3).
write("placeholder_windows.xml", '<GUI_INFO>\n<CONTAINER name="MainWindow" type="CTRL_TYPE_NORMAL" ' ..
  'style="WS_POPUP|WS_VISIBLE"><COORD x="300" y="300" cx="210" cy="60"/><BG color="#203850"/>\n' ..
  table.concat(controls, "\n") .. '\n</CONTAINER></GUI_INFO>')

check.eq(kel.call("ContainerXmlScriptSystem", "Initialize",
  { common_path = folder, specific_path = folder, config_xml = "placeholder_config.xml" }), check.S_OK, "loads")
check.eq(kel.call("ContainerXmlUISystem", "CreateMainWnd"), check.S_OK, "CreateMainWnd")
local main
for _, w in ipairs(kel.windows()) do
  if w.class == "KelXmlNormalWnd" and w.rect.left == 300 and w.rect.top == 300 then main = w end
end
check.truthy(main, "the window is open")

local function coloursOf(case)
  local image, seen = kel.capture(main.hwnd), {}
  for y = 10, 49 do
    for x = case.x, case.x + 39 do seen[image:pixel(x, y)] = true end
  end
  return seen
end

local logged = {}
if log then
  for line in io.lines(log) do logged[#logged + 1] = line end
end
for _, case in ipairs(cases) do
  local seen
  if log then
    check.eventually(case.control .. ": drawn as the placeholder", 5, function()
      kel.pump(50)
      seen = coloursOf(case)
      return seen[RED] and seen[WHITE]
    end)
    local lines = 0
    local asker = "asked for by MainWindow." .. case.control .. " at " .. folder .. "placeholder_windows.xml:" ..
      (2 + case.line)
    for _, line in ipairs(logged) do
      -- The module's own report (the load's check says it too, as "check: ...").
      if not line:find("^check: ") and line:find(case.file) and line:find(case.why, 1, true) and
        line:find("placeholder") and line:find(asker, 1, true) then
        lines = lines + 1
      end
    end
    check.eq(lines, 1, case.control .. ": lines logged")
  else
    kel.pump(200)
    seen = coloursOf(case)
    check.truthy(not seen[RED], case.control .. ": no placeholder without diagnostics")
  end
end

kel.call("ContainerXmlUISystem", "DestroyWnd", { name = "MainWindow", immediately = 1 })
for _, name in ipairs({ "config.xml", "images.xml", "windows.xml", "broken.png", "sealed.png" }) do
  os.remove(folder .. "placeholder_" .. name)
end
