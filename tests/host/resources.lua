-- Window definitions written by the test itself: a configuration and one
-- windows file in TEMP, loaded through the script system and removed again.
local resources = {}

-- Where test files go (TEMP), and a whole file written there.
local folder = (os.getenv("TEMP") or ".") .. "\\"
resources.folder = folder

local function write(name, text)
  local file = assert(io.open(folder .. name, "w"))
  file:write(text)
  file:close()
end
resources.write = write

-- Loads the GUI_INFO entries in `gui` from files named after `prefix`; returns
-- the code of the script system's "Initialize".
function resources.load(prefix, gui)
  local config, windows = prefix .. "_config.xml", prefix .. "_windows.xml"
  write(config, string.format('<?xml version="1.0"?>\n<CONFIG_INFO><FILE file="%s"/></CONFIG_INFO>\n', windows))
  write(windows, '<?xml version="1.0"?>\n<GUI_INFO>\n' .. gui .. "</GUI_INFO>\n")
  local code = kel.call("ContainerXmlScriptSystem", "Initialize", {
    common_path = folder, specific_path = folder, config_xml = config,
  })
  os.remove(folder .. config)
  os.remove(folder .. windows)
  return code
end

return resources
