-- The module's fifteen elements answer by name, and their systems stay put.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")

local systems = {
  ContainerScreenSystem = "GetScreenSystem",
  ContainerFileCacheSystem = "GetFileCacheSystem",
  ContainerSoundSystem = "GetSoundSystem",
  ContainerXmlScriptSystem = "GetXmlScriptSystem",
  ContainerXmlUISystem = "GetXmlUISystem",
  ContainerXmlUIFactory = "GetXmlUIFactory",
  ContainerXmlLoaderFactory = "GetXmlLoaderFactory",
  ContainerXmlConfigSystem = "GetXmlConfigSystem",
  ContainerXmlImageSystem = "GetXmlImageSystem",
  ContainerXmlSoundSystem = "GetXmlSoundSystem",
  ContainerXmlStringTSystem = "GetXmlStringTSystem",
  ContainerXmlMenuSystem = "GetXmlMenuSystem",
  ContainerXmlIDGenerator = "GetXmlIDGenerator",
  ContainerXmlType = "GetXmlType",
}

local count = 0
for element, method in pairs(systems) do
  local code, result = kel.call(element, method)
  check.truthy(code ~= 0 and code < 0x80000000, element .. " returns an address")
  check.eq(result, kel.ptr(code), element .. " result holds the address")
  check.eq((kel.call(element:upper(), method:lower())), code, element .. " again, in other case")
  count = count + 1
end
check.eq((kel.call("ContainerAction", "Initialize")), check.S_OK, "ContainerAction.Initialize")
count = count + 1
check.eq(count, 15, "elements checked")

check.eq((kel.call("ContainerNoSuch", "Get")), check.E_NOTIMPL, "unknown element")
check.eq((kel.call("ContainerXmlType", "NoSuchMethod")), check.E_NOTIMPL, "unknown method")
check.eq((kel.call("ContainerXmlType", "AddCallbackAction")), check.E_FAIL, "callback management without an event")
