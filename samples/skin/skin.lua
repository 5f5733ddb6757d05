-- The skin's script: the element "Skin" whose methods the COMMAND entries of
-- common/windows.xml call. Run it beside the preview:
--   kelhost --module kelui.dll --preview samples/skin MainWindow samples/skin/skin.lua
local clicks = 0

kel.element("Skin", {
  OnOk = function()
    clicks = clicks + 1
    print("OK clicked (" .. clicks .. ")")
    kel.call("ContainerXmlSoundSystem", "PlaySound", "click")
    kel.call("ContainerXmlUISystem", "CreateWnd", { name = "About" })
    return 0
  end,
  OnLink = function()
    print("link clicked")
    return 0
  end,
  OnSound = function(args)
    print("sound check box clicked, hwnd " .. tostring(args.hwnd))
    return 0
  end,
  OnList = function()
    print("list clicked")
    return 0
  end,
  OnNews = function()
    print("ticker message clicked")
    return 0
  end,
  OnClose = function()
    print("MainWindow closing")
    return 0
  end,
})
