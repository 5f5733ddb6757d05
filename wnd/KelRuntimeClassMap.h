#pragma once
#include "action/KelObject.h"
#include "action/KelSingleton.h"

#include <string>
#include <string_view>
#include <unordered_map>

// Run-time classes by name, so an object (a window class named in a resource
// file, say) can be made from its class name. Names are case-sensitive.
class CKelRuntimeClassMap : public CKelSingleton<CKelRuntimeClassMap> {
public:
    // Fails for a null class, an empty name or a name already taken by
    // another class.
    BOOL Register(const CKelRuntimeClass* runtimeClass);
    const CKelRuntimeClass* Find(std::string_view name) const;
    // A new object of the named class, or null.
    CKelObject* CreateObject(std::string_view name) const;

private:
    std::unordered_map<std::string, const CKelRuntimeClass*> classes_;
};
