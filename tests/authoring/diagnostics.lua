-- With the diagnostics channel on (kelhost --log), every failed load and
-- window creation writes one line saying why, a COMMAND calling a method the
-- script lacks is said when the skin loads and again when it fires, and the
-- module's return codes stay what they are without it.
-- arg[1]: the log kelhost writes; arg[2]: tests/host (the shared helpers).
local log = arg[1]
package.path = arg[2] .. "/?.lua;" .. package.path
local check = require("check")

local resources = require("resources")
local folder, write = resources.folder, resources.write

local function logLines()
  local lines = {}
  for line in io.lines(log) do lines[#lines + 1] = line end
  return lines
end

local function initialize(config)
  return (kel.call("ContainerXmlScriptSystem", "Initialize",
    { common_path = folder, specific_path = folder, config_xml = config }))
end

write("diag_broken.xml", '<?xml version="1.0"?>\n<CONFIG_INFO>\n<FILE file="a.xml"\n</CONFIG_INFO>\n')
write("diag_include.xml", '<?xml version="1.0"?>\n<CONFIG_INFO>\n  <FILE file="diag_absent.xml"/>\n</CONFIG_INFO>\n')

-- A window whose COMMAND on a double click calls a method the script
-- element does not have.
write("diag_command.xml", [[<?xml version="1.0"?>
<CONFIG_INFO>
  <FILE file="diag_command_windows.xml"/>
</CONFIG_INFO>
]])
write("diag_command_windows.xml", [[<?xml version="1.0"?>
<GUI_INFO>
  <CONTAINER name="MainWindow" type="CTRL_TYPE_NORMAL" style="WS_POPUP">
    <COORD x="0" y="0" cx="20" cy="20"/>
    <COMMAND msg="WM_LBUTTONDBLCLK" name="Poke" module="script" action="Diag" method="Missing"/>
  </CONTAINER>
</GUI_INFO>
]])
kel.element("Diag", { Present = function() return 0 end })
local function pokeMissingMethod()
  check.eq(initialize("diag_command.xml"), check.S_OK, "the command window loads")
  check.eq((kel.call("ContainerXmlUISystem", "CreateMainWnd")), check.S_OK, "and opens")
  local _, found = kel.call("ContainerXmlUISystem", "FindWindow", { name = "MainWindow" })
  local window
  for _, w in ipairs(kel.windows()) do if w.class == "KelXmlNormalWnd" then window = w.hwnd end end
  check.truthy(found and window, "the window is there")
  local code = kel.send(window, 0x0203, 0, 0)
  kel.call("ContainerXmlUISystem", "DestroyWnd", { name = "MainWindow", immediately = 1 })
  return code
end

local cases = {
  { what = "a configuration file that does not exist", code = check.E_FAIL,
    run = function() return initialize("diag_none.xml") end,
    line = "configuration file not found: .*diag_none%.xml$" },
  { what = "a configuration that does not parse", code = check.E_FAIL,
    run = function() return initialize("diag_broken.xml") end,
    line = "diag_broken%.xml:4: XML parse error" },
  { what = "an include that is not there", code = check.E_FAIL,
    run = function() return initialize("diag_include.xml") end,
    line = "diag_include%.xml:3: FILE include not found: .*diag_absent%.xml$" },
  { what = "CreateMainWnd without a MainWindow", code = check.S_OK,
    run = function() return (kel.call("ContainerXmlUISystem", "CreateMainWnd")) end,
    line = "^no window definition named MainWindow$" },
  { what = "a COMMAND calling a method the script has not", code = 0,
    run = pokeMissingMethod, lines = 2,
    before = "^check: error: COMMAND method 'Missing' is no method of the script's element 'Diag' at .*diag_command_windows%.xml:%d+$",
    line = "^script call failed: script%.Diag%.Missing answered 0x80004001 %(no such element or method%) " ..
      "for COMMAND Poke %(msg 0x0203%) of window MainWindow$" },
}

for _, case in ipairs(cases) do
  local before = #logLines()
  check.eq(case.run(), case.code, case.what .. ": result code")
  local lines = logLines()
  check.eq(#lines - before, case.lines or 1, case.what .. ": lines logged")
  check.truthy(lines[#lines]:find(case.line), case.what .. ": " .. lines[#lines])
  if case.before then check.truthy(lines[#lines - 1]:find(case.before), case.what .. ": " .. lines[#lines - 1]) end
end
for _, w in ipairs(kel.windows()) do check.truthy(w.class ~= "KelXmlNormalWnd", "no window left open") end

os.remove(folder .. "diag_broken.xml")
os.remove(folder .. "diag_command.xml")
os.remove(folder .. "diag_command_windows.xml")
os.remove(folder .. "diag_include.xml")
