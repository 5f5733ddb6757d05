// The UI factory's prototypes and the UI system's registries.
#include "action/KelObject.h"
#include "containers/ContainerXmlUISystem.h"
#include "tests/ui/UITestSupport.h"
#include "ui/XmlControlTypes.h"
#include "ui/XmlCustomObjectCreator.h"
#include "ui/XmlScriptCommander.h"
#include "ui/XmlUIFactory.h"
#include "ui/XmlWnd.h"
#include "xml/XmlElement.h"
#include "xml/XmlType.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>

TEST_F(UITest, FactoryMakesAFreshDescriptorPerType)
{
    XmlUIFactory* factory = XmlUIFactory::Instance();
    // Type values 0, 24 and -1 must give a null prototype rather than fault.
    EXPECT_FALSE(factory->GetPrototype(0));
    EXPECT_FALSE(factory->GetPrototype(24));
    EXPECT_FALSE(factory->GetPrototype(-1));
    for (const auto& [name, value] : XmlType::Instance()->GetTable(XmlTypeTable::CtrlType)) {
        pugi::xml_document document;
        pugi::xml_node node = document.append_child("CONTROL");
        // The name is copied into a std::string to get a terminated C string for the attribute.
        node.append_attribute("type") = std::string(name).c_str();
        const XmlElement element(node, 1);
        CKelPtr<XmlDescriptor> first = factory->CreateDescriptor(element);
        CKelPtr<XmlDescriptor> second = factory->CreateDescriptor(element);
        ASSERT_TRUE(first) << name;
        // Each descriptor has the dynamic type of the prototype registered for its control type,
        // so creation clones per type.
        EXPECT_EQ(typeid(*first), typeid(*factory->GetPrototype(static_cast<int>(value)))) << name;
        // Two creations from the same element must not share a property or a loader.
        EXPECT_NE(first->GetProperty().Get(), second->GetProperty().Get()) << name;
        EXPECT_NE(first->GetLoader().Get(), second->GetLoader().Get()) << name;
        // The loader points back at the property of its own descriptor.
        EXPECT_EQ(first->GetLoader()->GetProperty(), first->GetProperty().Get()) << name;
        // A type makes window objects exactly when its row names a window class.
        const std::unique_ptr<CKelObject> window(first->CreateWndObject());
        const XmlControlTypeTable types = XmlControlTypes();
        const auto row = std::find_if(types.begin(), types.end(),
                                      [&](const XmlControlType& type) { return type.type == static_cast<int>(value); });
        ASSERT_NE(row, types.end()) << name;
        // A row with a null window class name marks a type that gives no XmlWnd.
        const bool live = row->windowClass.name != nullptr;
        EXPECT_EQ(dynamic_cast<XmlWnd*>(window.get()) != nullptr, live) << name;
        // NewInstance shares the property and loader of its source, unlike CreateDescriptor, which
        // makes new ones.
        CKelPtr<XmlDescriptor> copy = first->NewInstance(1);
        EXPECT_EQ(typeid(*copy), typeid(*first)) << name;
        EXPECT_EQ(copy->GetProperty().Get(), first->GetProperty().Get()) << name;
        EXPECT_EQ(copy->GetLoader().Get(), first->GetLoader().Get()) << name;
    }
    // An empty element yields no descriptor.
    EXPECT_FALSE(factory->CreateDescriptor(XmlElement()));
}

namespace {

class FakeWindow : public CKelWindowBase {
public:
    // Wraps an existing handle without creating a window, so the test controls the parent of each
    // registered object.
    explicit FakeWindow(HWND hwnd) { hwnd_ = hwnd; }
};

struct WindowHandle {
    // A child style is needed when a parent is given so that the handle gets that parent;
    // otherwise it is a popup.
    explicit WindowHandle(HWND parent)
        : hwnd(CreateWindowExA(0, "STATIC", "", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr,
                               nullptr, nullptr))
    {
    }
    ~WindowHandle() { DestroyWindow(hwnd); }
    HWND hwnd;
};

class CountingCommander : public XmlScriptCommander {
public:
    // Returns wparam plus one, so a forwarded call with 4 is seen as 5.
    int Execute(const _st_XMLCOMMANDINFO*, HWND, WPARAM wparam, LPARAM) override { return static_cast<int>(wparam) + 1; }
};

class OneObjectCreator : public XmlCustomObjectCreator {
public:
    // Hands out the same member object on each call.
    CKelObject* CreateCustomWnd(const char*) override { return &object; }
    BOOL ReleaseCustomWnd(CKelObject*) override { return TRUE; }
    CKelObject object;
};

} // namespace

TEST_F(UITest, FindWndPrefersTheParentElseTheLast)
{
    WindowHandle first(nullptr), second(nullptr);
    ASSERT_TRUE(first.hwnd && second.hwnd);
    WindowHandle childOfFirst(first.hwnd), childOfSecond(second.hwnd);
    FakeWindow a(childOfFirst.hwnd), b(childOfSecond.hwnd);
    XmlUISystem* ui = XmlUISystem::Instance();
    EXPECT_EQ(ui->FindWnd("W.x", nullptr), nullptr);
    ui->RegisterWnd("W.x", &a);
    ui->RegisterWnd("W.x", &b);
    // With an hwnd, the lookup picks the registration whose handle has that parent: childOfFirst
    // for first, so a.
    EXPECT_EQ(ui->FindWnd("W.x", first.hwnd), &a);
    EXPECT_EQ(ui->FindWnd("W.x", second.hwnd), &b);
    // With no hwnd, the last registration for the name wins.
    EXPECT_EQ(ui->FindWnd("W.x", nullptr), &b);
    ui->UnregisterWnd("W.x", &b);
    // With b gone, no match on parent falls back to the last remaining registration, a.
    EXPECT_EQ(ui->FindWnd("W.x", second.hwnd), &a);
    // Unregistering an object already removed leaves the count unchanged at 1.
    ui->UnregisterWnd("W.x", &b);
    EXPECT_EQ(ui->GetWndCount("W.x"), 1u);
    ui->UnregisterWnd("W.x", &a);
    EXPECT_EQ(ui->GetWndCount("W.x"), 0u);
    EXPECT_EQ(ui->FindWnd("W.x", nullptr), nullptr);
}

TEST_F(UITest, CommanderAndCreatorAreForwardedOnlyWhenSet)
{
    XmlUISystem* ui = XmlUISystem::Instance();
    XmlUIFactory* factory = XmlUIFactory::Instance();
    _st_XMLCOMMANDINFO command;
    // With no commander set, ExecuteCommand returns 0, and the factory gives null and FALSE.
    EXPECT_EQ(ui->ExecuteCommand(&command, nullptr, 4, 0), 0);
    EXPECT_EQ(factory->CreateCustomWnd("x"), nullptr);
    EXPECT_EQ(factory->ReleaseCustomWnd(nullptr), FALSE);
    CountingCommander commander;
    OneObjectCreator creator;
    ui->SetCommander(&commander);
    factory->SetCustomCreator(&creator);
    EXPECT_EQ(ui->ExecuteCommand(&command, nullptr, 4, 0), 5);
    EXPECT_EQ(factory->CreateCustomWnd("x"), &creator.object);
    EXPECT_EQ(factory->ReleaseCustomWnd(&creator.object), TRUE);

    ContainerXmlUISystem element;
    // Initialize installs its own commander and creator, replacing the ones set above with
    // non-null others.
    EXPECT_EQ(element.Initialize(nullptr, nullptr), S_OK);
    EXPECT_NE(ui->GetCommander(), nullptr);
    EXPECT_NE(ui->GetCommander(), &commander);
    EXPECT_NE(factory->GetCustomCreator(), &creator);
    EXPECT_NE(factory->GetCustomCreator(), nullptr);
}

TEST_F(UITest, RegistryReplacesByQualifiedName)
{
    ASSERT_EQ(LoadGui("<CONTAINER name='W' type='CTRL_TYPE_NORMAL' caption='old'/>"), 1);
    // The old descriptor is held so its state can be checked after the reload.
    CKelPtr<XmlDescriptor> old = Find("W");
    // Loading the same qualified name again replaces the registry entry instead of adding a second
    // one.
    ASSERT_EQ(LoadGui("<CONTAINER name='W' type='CTRL_TYPE_NORMAL' caption='new'/>"), 1);
    EXPECT_EQ(Prop("W")->GetCaption(), "new");
    // The replaced descriptor keeps its own property and old caption, but the ID stays the same
    // across the reload.
    EXPECT_EQ(old->GetProperty()->GetCaption(), "old");
    EXPECT_EQ(old->GetProperty()->GetID(), Prop("W")->GetID());
    // Lookup is case-sensitive: "w" does not find "W".
    EXPECT_FALSE(Find("w"));
}
