// kelpack tree: loads a configuration as the module does and prints the
// descriptor tree of one window with its resolved rectangles, styles and
// commands.
#include "module/XmlScript.h"
#include "tools/kelpack/Kelpack.h"
#include "ui/XmlDescriptor.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlScriptSystem.h"

#include <cstdio>
#include <string>
#include <typeinfo>

namespace {

// Prints one line for this descriptor and one line for each of its commands, then recurses into
// the children with the indent raised by one. Each child is resolved against this node's width and
// height, so a child's rectangle is relative to its parent, not to the screen.
void PrintNode(const XmlDescriptor& descriptor, SIZE parentClient, bool topLevel, int indent)
{
    const XmlDescriptorProperty& property = *descriptor.GetProperty();
    const SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // A top-level node is placed within the whole primary screen. A child is resolved only from
    // its parent's size.
    const RECT rect = topLevel ? property.TopLevelRectIn({0, 0, screen.cx, screen.cy}, screen)
                               : property.ChildRectIn(parentClient);
    const std::string pad(static_cast<size_t>(indent) * 2, ' ');
    // Where the implementation's type name begins with its length, the leading digits are skipped,
    // so a name such as "12XmlDescriptor" prints as "XmlDescriptor".
    const char* kind = typeid(descriptor).name();
    while (*kind >= '0' && *kind <= '9') ++kind;
    std::printf("%s%s [%s] id=%d rect=(%ld,%ld,%ld,%ld) style=0x%08lX exstyle=0x%08lX\n", pad.c_str(),
                property.GetName().c_str(), kind, property.GetID(), rect.left, rect.top, rect.right,
                rect.bottom, property.GetStyle(), property.GetExStyle());
    for (int i = 0; i < property.GetCommandCount(); ++i) {
        const _st_XMLCOMMANDINFO* command = property.GetCommand(i);
        std::printf("%s  command msg=0x%X notify=0x%X name=%s -> %s.%s.%s\n", pad.c_str(), command->msg,
                    command->notify, command->name.c_str(), command->module.c_str(), command->action.c_str(),
                    command->method.c_str());
    }
    // The whole rectangle counts as the children's client area; for example, (10,20,110,70) gives
    // them 100 by 50.
    const SIZE client{rect.right - rect.left, rect.bottom - rect.top};
    for (const XmlDescriptor* child : descriptor.GetChildren()) PrintNode(*child, client, false, indent + 1);
}

} // namespace

int KelpackTree(int argc, char** argv)
{
    KelpackResourceOptions options;
    // Two positional arguments are needed: the configuration and the window name. Failure returns
    // the usage code, and main then prints this command's usage line.
    if (!KelpackParseResourceOptions(argc, argv, 2, options)) return kKelpackUsage;
    const char* config = options.positional[0];
    const char* name = options.positional[1];
    const char* common = options.common;
    const char* specific = options.specific;

    // The script instance is set up before the configuration loads and released on both the found
    // and the not-found paths.
    XmlScript::Instance()->Init();
    const int loaded = XmlScriptSystem::Instance()->Initialize(common, specific, config);
    // A partial load does not stop the command; the tree is printed from whatever did load.
    if (!loaded) std::printf("note: the configuration did not load completely (kelpack check says why)\n");
    const CKelPtr<XmlDescriptor> root = XmlUISystem::Instance()->FindDescriptor(name);
    int result = kKelpackOk;
    if (root) {
        const XmlDescriptor* parent = root->GetProperty()->GetParent();
        // The root counts as top level only when it has no parent; otherwise it is resolved
        // against an empty 0 by 0 parent size.
        PrintNode(*root, {}, parent == nullptr, 0);
    } else {
        std::fprintf(stderr, "no window descriptor named %s\n", name);
        result = kKelpackFailed;
    }
    XmlScript::Release();
    return result;
}
