/*
 * Loads the module DLL directly, without a host, and checks that it exports the three Afx entry
 * points under exactly these names.
 */
#include "action/ActionManager.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

TEST(ModuleExports, LoadsAndExportsTheThreeEntryPoints)
{
    HMODULE module = LoadLibraryA("../../module/" KEL_MODULE_DLL);
    ASSERT_NE(module, nullptr) << GetLastError();
    EXPECT_NE(GetProcAddress(module, "AfxEnumActionElement"), nullptr);
    EXPECT_NE(GetProcAddress(module, "AfxCreateActionFactory"), nullptr);
    EXPECT_NE(GetProcAddress(module, "AfxReleaseActionFactory"), nullptr);
    FreeLibrary(module);
}
