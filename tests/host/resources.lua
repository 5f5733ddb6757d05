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

-- Loads the GUI_INFO entries in `gui` (and the MENU_INFO entries in `menus`,
-- when given) from files named after `prefix`; returns the code of the script
-- system's "Initialize".
function resources.load(prefix, gui, menus)
  local config = prefix .. "_config.xml"
  local sections = { { prefix .. "_windows.xml", "GUI_INFO", gui } }
  if menus then sections[#sections + 1] = { prefix .. "_menus.xml", "MENU_INFO", menus } end
  local files = {}
  for _, section in ipairs(sections) do
    local name, tag, body = table.unpack(section)
    write(name, string.format('<?xml version="1.0"?>\n<%s>\n%s</%s>\n', tag, body, tag))
    files[#files + 1] = string.format('<FILE file="%s"/>', name)
  end
  write(config, '<?xml version="1.0"?>\n<CONFIG_INFO>' .. table.concat(files) .. "</CONFIG_INFO>\n")
  local code = kel.call("ContainerXmlScriptSystem", "Initialize", {
    common_path = folder, specific_path = folder, config_xml = config,
  })
  os.remove(folder .. config)
  for _, section in ipairs(sections) do os.remove(folder .. section[1]) end
  return code
end

return resources
