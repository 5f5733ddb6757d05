-- The live preview on a copy of the skin template: it opens the window, and
-- an edit of the window file shows without a restart; a broken edit is
-- reported with file and line and leaves no window, and the fix brings the
-- window back; no window of an earlier load is left behind; a saved script
-- runs again; what the checker finds (a misspelt attribute, a malformed
-- colour, a COMMAND in the wrong place, a misspelt type) is reported with
-- every load.
-- arg[1]: the copy of samples/skin; arg[2]: the diagnostics log (--log);
-- arg[3]: tests/host (the shared helpers).
local folder, log = arg[1], arg[2]
package.path = arg[3] .. "/?.lua;" .. package.path
local check = require("check")

dofile(folder .. "/skin.lua")

local function mainWindow()
  for _, w in ipairs(kel.windows()) do
    if w.class == "KelXmlNormalWnd" and w.text == "My skin" then return w end
  end
end

local function width(w) return w.rect.right - w.rect.left end

local windowsFile = folder .. "/common/windows.xml"
local original = assert(io.open(windowsFile, "rb")):read("a")
local function rewrite(text)
  local file = assert(io.open(windowsFile, "wb"))
  file:write(text)
  file:close()
end

local function logHas(pattern)
  for line in io.lines(log) do
    if line:find(pattern) then return true end
  end
  return false
end

local scriptFile = folder .. "/skin.lua"
check.eq(kel.preview(folder, "MainWindow", { script = scriptFile }), 1, "first load")
local shown = mainWindow()
check.truthy(shown, "the template's window is open")
check.eq(width(shown), 640, "its width")
check.truthy(#kel.children(shown.hwnd) >= 10, "its controls")
-- Popups of the controls (tooltips, drop-downs) included.
local windowCount = #kel.windows()

local wider, count = original:gsub('cx="640" cy="400"', 'cx="720" cy="400"', 1)
check.eq(count, 1, "the edit applies")
rewrite(wider)
check.eventually("the preview shows the wider window", 20, function()
  kel.pump(100)
  local w = mainWindow()
  return w and width(w) == 720
end)

-- A misspelt attribute the module passes over: the checker's finding, with
-- its file and line, comes with the reload.
local misspelt = wider:gsub('<COLORS text="#F0F0F0"/>', '<COLORS text="#F0F0F0" colr="#000000"/>', 1)
rewrite(misspelt)
check.eventually("the checker's finding is reported", 20, function()
  kel.pump(100)
  return logHas("^check: error: unknown attribute colr on COLORS at .*windows%.xml:%d+$")
end)

-- The mistakes authors make most, planted at once: a malformed colour, a
-- COMMAND inside the control it names, a control type misspelt. Each comes
-- with file:line and what to do about it.
local planted = wider:gsub('<COLORS text="#F0F0F0"/>', '<COLORS text="blurple"/>', 1)
planted = planted:gsub('(<BG image="button"/>)',
  '%1\n            <COMMAND msg="WM_COMMAND" name="Ok" module="script" action="Skin" method="OnOk"/>', 1)
planted = planted:gsub('type="CTRL_TYPE_LINK"', 'type="CTRL_TYPE_LNK"', 1)
rewrite(planted)
for _, finding in ipairs({
  "^check: error: malformed colour 'blurple' in COLORS text: #RRGGBB or one of [^\n]* at .*windows%.xml:%d+$",
  "^check: warning: COMMAND inside 'MainWindow%.Ok' names that control[^\n]*move it to[^\n]* at .*windows%.xml:%d+$",
  "^check: error: CONTROL of unknown type CTRL_TYPE_LNK %(did you mean CTRL_TYPE_LINK%?%) at .*windows%.xml:%d+$",
}) do
  check.eventually("reported: " .. finding, 20, function()
    kel.pump(100)
    return logHas(finding)
  end)
end

-- A quote left open: the load fails where the file breaks.
rewrite((wider:gsub('name="Label"', 'name="Label', 1)))
check.eventually("the broken file is reported", 20, function()
  kel.pump(100)
  return logHas("windows%.xml:%d+: XML parse error")
end)
check.truthy(not mainWindow(), "no window from the broken file")

-- An element the loader does not know, after the first control: the load
-- stops there, and what it registered before makes no partial window.
local log0 = 0
for _ in io.lines(log) do log0 = log0 + 1 end
rewrite((wider:gsub('(<CONTROL name="Link")', '<NOSUCH/>%1', 1)))
check.eventually("the unknown element is reported", 20, function()
  kel.pump(100)
  local n = 0
  for line in io.lines(log) do
    n = n + 1
    if n > log0 and line:find("windows%.xml:%d+:") then return true end
  end
end)
kel.pump(300)
check.truthy(not mainWindow(), "no partial window from a failed load")

rewrite(original)
check.eventually("the fixed file shows again", 20, function()
  kel.pump(100)
  local w = mainWindow()
  return w and width(w) == 640
end)
check.eq(#kel.windows(), windowCount, "top-level windows after three loads")

-- Saving the skin's script runs it again before the windows reopen.
local script = assert(io.open(scriptFile, "rb")):read("a")
local file = assert(io.open(scriptFile, "wb"))
file:write("PREVIEW_SCRIPT_RUNS = (PREVIEW_SCRIPT_RUNS or 0) + 1\n" .. script)
file:close()
check.eventually("the changed script ran again", 20, function()
  kel.pump(100)
  return PREVIEW_SCRIPT_RUNS == 1 and mainWindow() ~= nil
end)
file = assert(io.open(scriptFile, "wb"))
file:write(script)
file:close()
