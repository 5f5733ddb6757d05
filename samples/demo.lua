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

kel.screenshot(0, out .. "/demo-screen.png")
print("Screenshot: " .. out .. "/demo-screen.png")
