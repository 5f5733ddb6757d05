// The schema tables against the loaders: a document made of the schema's own
// examples (every attribute of every element of every section and window
// type) goes through the real start-up load while every attribute read is
// recorded. Each read must be in the table of the element's scope, and each
// attribute of the tables must be read somewhere.
#include "module/XmlScript.h"
#include "tests/support/AttributeReadRecorder.h"
#include "ui/XmlSchema.h"
#include "ui/XmlSchemaWalker.h"
#include "xml/XmlElement.h"
#include "xml/XmlLoadObserver.h"
#include "xml/XmlScriptSystem.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

class FailureList : public IXmlLoadObserver {
public:
    void OnLoadFailure(const char* file, int line, const char* reason) override
    {
        text += std::string(file) + ":" + std::to_string(line) + ": " + reason + "\n";
    }
    std::string text;
};

// Every section's example, each nested as the last element of the one
// before (the loaders visit nothing after a nested section); the CONFIG_INFO
// example's FILE names the second file.
std::string WholeDocument()
{
    std::string text;
    const auto& sections = XmlSchema::Sections();
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        const std::string outer = XmlSchema::Example(*section, 0);
        const size_t close = outer.rfind("</");
        text = outer.substr(0, close) + text + outer.substr(close);
    }
    return text;
}

std::string IncludedFileName()
{
    const XmlSchemaScope* config = XmlSchema::FindSection("CONFIG_INFO");
    return std::string(XmlSchema::FindAttribute(*XmlSchema::FindElement(*config, "FILE"), "file")->sample);
}

class SchemaAgainstLoaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        folder_ = std::string(base) + "schema_" + std::to_string(GetCurrentProcessId()) + "\\";
        std::filesystem::create_directories(folder_);
        document_ = WholeDocument();
        Write("config.xml", document_);
        Write(IncludedFileName(), "<STRINGTABLE_INFO/>\n");
        XmlScript::Instance()->Init();
    }
    void TearDown() override
    {
        XmlScript::Release();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ + name, std::ios::binary) << bytes;
    }

    std::string folder_;
    std::string document_;
};

TEST_F(SchemaAgainstLoaders, EveryReadIsInTheTablesAndEveryTableAttributeIsRead)
{
    FailureList failures;
    AttributeReadRecorder recorder;
    XmlScriptSystem::Instance()->SetObserver(&failures);
    const int loaded = XmlScriptSystem::Instance()->Initialize(folder_.c_str(), folder_.c_str(), "config.xml");
    XmlScriptSystem::Instance()->SetObserver(nullptr);
    XmlElement::SetReadObserver(nullptr);
    // The examples are what the reference shows: they must load clean.
    ASSERT_EQ(loaded, 1) << failures.text;
    ASSERT_EQ(failures.text, "");

    pugi::xml_document document;
    ASSERT_TRUE(document.load_buffer(document_.data(), document_.size(),
                                     pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol, pugi::encoding_utf8));
    struct Place {
        const XmlSchemaScope* scope;
        const XmlSchemaElement* element;
    };
    std::map<std::ptrdiff_t, Place> visits;
    XmlSchemaWalker::Walk(XmlElement(document.document_element(), 0), [&](const XmlSchemaWalker::Visit& visit) {
        visits.emplace(visit.node.GetNode().offset_debug(), Place{visit.scope, visit.element});
    });

    using Key = std::tuple<std::string, const XmlSchemaElement*, std::string>;
    std::set<Key> read;
    for (const AttributeRead& entry : recorder.reads) {
        const auto found = visits.find(entry.offset);
        ASSERT_NE(found, visits.end()) << "read of " << entry.attribute << " at an element the walk did not see";
        const Place& visit = found->second;
        const std::string where = std::string(visit.scope ? visit.scope->name : "?") + " " +
                                  document_.substr(static_cast<size_t>(entry.offset), 24);
        ASSERT_TRUE(visit.element) << "the tables have no element for " << where;
        EXPECT_TRUE(visit.element->anyAttribute || XmlSchema::FindAttribute(*visit.element, entry.attribute))
            << "the loader reads " << entry.attribute << " of " << where << ", which its table lacks";
        read.emplace(std::string(visit.scope->name), visit.element, entry.attribute);
    }

    std::vector<const XmlSchemaScope*> scopes;
    for (const XmlSchemaScope& scope : XmlSchema::Sections()) scopes.push_back(&scope);
    for (const XmlSchemaScope& scope : XmlSchema::WindowTypes()) scopes.push_back(&scope);
    for (const XmlSchemaScope* scope : scopes) {
        if (scope->name == "GUI_INFO") continue;  // its elements belong to the window types
        for (const XmlSchemaElement* element : scope->elements) {
            for (const XmlSchemaAttribute& attribute : element->attributes) {
                if (element->anyAttribute) continue;
                EXPECT_TRUE(read.count({std::string(scope->name), element, std::string(attribute.name)}))
                    << "the table lists " << attribute.name << " of " << element->name << " in " << scope->name
                    << ", which the loader never reads";
            }
        }
    }
}

TEST_F(SchemaAgainstLoaders, NamesAllTwentyOneControlTypesAfterTheTwoContainers)
{
    const auto& types = XmlSchema::WindowTypes();
    ASSERT_EQ(types.size(), 23u);
    EXPECT_EQ(types[0].kind, XmlSchemaScopeKind::Container);
    EXPECT_EQ(types[1].kind, XmlSchemaScopeKind::Container);
    std::set<std::string_view> names;
    for (const XmlSchemaScope& type : types) {
        names.insert(type.name);
        // Every type is one the loader's constant table knows.
        DWORD value = 0;
        EXPECT_TRUE(XmlType::Instance()->GetTable(XmlTypeTable::CtrlType).Find(type.name, value)) << type.name;
    }
    EXPECT_EQ(names.size(), XmlType::Instance()->GetTable(XmlTypeTable::CtrlType).size());
}

} // namespace
