-- The skin's script: the element "Skin" whose methods the COMMAND entries of
-- common/windows.xml call. Run it beside the preview:
--   kelhost --module kelui.dll --preview samples/skin MainWindow samples/skin/skin.lua
-- It returns its methods, so a script that runs it (samples/gallery.lua) can
-- wrap them.
local clicks = 0

local methods = {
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
  -- The list and the ticker are driven through kel.control: a click on a
  -- row puts its name in the ticker and adds a row, up to ten.
  OnList = function(args)
    local games = kel.control("MainWindow", "Games")
    print("list clicked, row " .. tostring(args.item))
    local cell = args.item and args.item >= 0 and games:GetCell({ row = args.item, column = 0 })
    if cell then
      kel.control("MainWindow", "News"):AddMessage({ text = "picked " .. cell.text, command = "News", timeout = 30000 })
    end
    local rows = games:GetRowCount()
    if rows and rows.count < 10 then games:InsertRow({ cells = { "table " .. (rows.count + 1), "0" } }) end
    return 0
  end,
  OnNews = function(args)
    print("ticker message clicked: " .. tostring(args.message and args.message.text))
    return 0
  end,
  OnFace = function()
    print("avatar clicked")
    return 0
  end,
  OnStory = function()
    print("formatted text's link clicked")
    return 0
  end,
  OnColour = function()
    print("colour chosen")
    return 0
  end,
  OnPage = function()
    print("the page began to load")
    return 0
  end,
  OnClose = function()
    print("MainWindow closing")
    return 0
  end,
}
kel.element("Skin", methods)
return methods
