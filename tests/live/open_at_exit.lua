-- The script ends with windows of the module still open: unloading the module
-- closes them after its systems are gone, and the host exits cleanly.
package.path = arg[1] .. "/?.lua;" .. package.path
local check = require("check")

check.eq(kel.call("ContainerXmlScriptSystem", "Initialize", {
  common_path = "fixtures/common/", specific_path = "fixtures/local/", config_xml = "config.xml",
}), check.S_OK, "resources load")
check.eq(kel.call("ContainerXmlUISystem", "CreateMainWnd"), check.S_OK, "main window")
check.eq(kel.call("ContainerXmlUISystem", "CreateWnd", { name = "Popup" }), check.S_OK, "popup")
check.eq(kel.call("ContainerXmlUISystem", "CreateWnd", { name = "Modeless" }), check.S_OK, "modeless dialog")
kel.pump(50)
