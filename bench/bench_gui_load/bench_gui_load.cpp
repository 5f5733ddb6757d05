// Loading window definitions: a generated GUI_INFO of 2,000 containers with 10
// controls each, read through the script system, against pugixml parsing the
// same bytes alone.
#include "module/XmlScript.h"
#include "ui/XmlUISystem.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string Generate()
{
    std::string text = "<GUI_INFO>\n";
    for (int c = 0; c < 2000; ++c) {
        const std::string n = std::to_string(c);
        text += "<CONTAINER name='Win" + n + "' type='CTRL_TYPE_NORMAL' style='WS_POPUP|WS_VISIBLE'>\n"
                "  <COORD x='10' y='10' cx='400' cy='300'/><BG image='back" + n + "' bkmode='OPAQUE'/>\n"
                "  <FONT name='Arial' size='9'/><COMMAND msg='WM_CLOSE' module='m' action='A' method='Close'/>\n";
        for (int i = 0; i < 10; ++i) {
            const std::string k = std::to_string(i);
            text += "  <CONTROL name='Ctl" + k + "' type='CTRL_TYPE_BUTTON' style='BS_PUSHBUTTON' caption='c" + k + "'>\n"
                    "    <COORD x='" + k + "0' y='20#' cx='60' cy='20'/><BG image='btn" + k + "' buffer='#PARENT'/>\n"
                    "    <FONT size='9' bold='true'/><COMMAND notify='BN_CLICKED' name='Ctl" + k + "' method='Click'/>\n"
                    "  </CONTROL>\n";
        }
        text += "</CONTAINER>\n";
    }
    return text + "</GUI_INFO>\n";
}

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

// Optional argument: the number of rounds (5 by default; more for a profile).
int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string text = Generate();
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "bench_gui_load.xml";
    std::ofstream(path, std::ios::binary) << text;

    // The parse rounds come first: pugixml's time depends on the memory the
    // process has touched and freed before, and a load in between would make
    // the reference move with the load's own allocations.
    double parseBest = 1e9, loadBest = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double start = Now();
        {
            pugi::xml_document document;
            if (!document.load_buffer(text.data(), text.size())) return 1;
        }
        parseBest = std::min(parseBest, Now() - start);
    }
    std::size_t descriptors = 0;
    for (int round = 0; round < rounds; ++round) {
        XmlScript::Instance()->Init();
        XmlScriptSystem::Instance()->Initialize(folder, folder, "absent.xml");
        const double start = Now();
        const int loaded = XmlScriptSystem::Instance()->LoadScript("bench_gui_load.xml", 0, 0);
        loadBest = std::min(loadBest, Now() - start);
        descriptors = XmlUISystem::Instance()->GetDescriptorCount();
        XmlScript::Release();
        if (!loaded) return 1;
    }
    DeleteFileA(path.c_str());
    std::printf("GUI_INFO of %zu bytes, %zu descriptors registered\n", text.size(), descriptors);
    std::printf("pugixml parse alone:          %8.2f ms\n", parseBest * 1000);
    std::printf("XmlScriptSystem::LoadScript:  %8.2f ms\n", loadBest * 1000);
    std::printf("ratio load / parse:           %8.2f (goal: at most 3)\n", loadBest / parseBest);
    return 0;
}
