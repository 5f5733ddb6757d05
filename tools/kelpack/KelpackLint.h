#pragma once
#include "ui/XmlSchema.h"
#include "ui/XmlSchemaWalker.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// One message of `kelpack check`.
struct KelpackFinding {
    enum Severity { Error, Warning };
    Severity severity;
    std::string file;
    int line;  // 0: no place in the file
    std::string text;
};

// The value checks of `kelpack check`: reads a configuration and every file it
// includes as the module does, but goes on past mistakes, and holds each
// element and attribute against the schema tables: attribute names, value
// syntax, constant names, names of images, sounds, strings and controls, the
// image and sound files, enciphering marks and text encoding.
class KelpackLint {
public:
    // scriptMethods: "element.method" for elements whose methods are all known
    // (the script's): a COMMAND calling another method of one is an error.
    KelpackLint(std::string common, std::string specific, std::vector<std::string> scriptElements,
                std::vector<std::string> scriptMethods = {});

    // A code page (949, 1252, ...) whose text every attribute value must be;
    // 0: none is checked.
    void SetCodePage(unsigned codePage) { codePage_ = codePage; }

    void Run(const std::string& config);

    const std::vector<KelpackFinding>& Findings() const { return findings_; }
    // Full paths of included files that are enciphered without `encrypt`: the
    // module's parse failure there is this mistake seen from the other side.
    const std::set<std::string>& MisreadFiles() const { return misread_; }

private:
    struct Reference {
        XmlValueKind kind;
        std::string name;
        std::string what;  // "BG image"
        std::string file;
        int line;
    };
    struct Command {
        std::string owner;  // qualified name of the window the COMMAND belongs to
        std::string name;
        std::string action;
        std::string method;
        std::string file;
        int line;
        bool inControl;  // the COMMAND is a CONTROL's, not a CONTAINER's
    };
    struct Place {
        std::string file;
        const std::string* text;
    };

    void LoadFile(const std::string& path, bool enciphered, int depth);
    void CheckElement(const Place& place, const XmlSchemaWalker::Visit& visit,
                      std::vector<std::pair<int, std::string>>& windows);
    void CheckAttribute(const Place& place, int line, const XmlSchemaElement& element,
                        const XmlSchemaAttribute& attribute, const char* value);
    void CheckFile(const Place& place, int line, const XmlElement& element, int depth);
    // A check box or radio whose declared button type bits, with the ones the
    // module adds, make another kind of button.
    void CheckButtonKind(const Place& place, int line, const XmlElement& element);
    void CheckImageFile(const std::string& path, const XmlElement& element, const Place& place, int line);
    void CheckSoundFile(const std::string& path, const Place& place, int line);
    void ResolveReferences();

    std::string FullPath(bool specific, const std::string& file) const;
    static int LineOf(const Place& place, const XmlElement& element);
    void Report(KelpackFinding::Severity severity, const std::string& file, int line, std::string text);

    std::string common_;
    std::string specific_;
    std::vector<std::string> scriptElements_;
    // Lower-cased element -> its lower-cased methods, for elements given whole.
    std::map<std::string, std::vector<std::string>> scriptMethods_;
    std::vector<KelpackFinding> findings_;
    std::set<std::string> misread_;
    std::set<std::string> reading_;
    std::set<std::string> images_, sounds_, strings_;
    // Names the ID generator numbers: windows, menu nodes, link targets. A
    // COMMAND's name matches a control id through them.
    std::set<std::string> ids_;
    std::vector<Reference> references_;
    std::vector<Command> commands_;
    unsigned codePage_ = 0;
};
