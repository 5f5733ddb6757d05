#pragma once

// Receives the reasons of failed resource loads. The module runs without one
// (it reports nothing by design); tools attach one to print diagnostics.
class IXmlLoadObserver {
public:
    virtual ~IXmlLoadObserver() = default;

    // file: the full path of the file being read; line: 1-based, 0 when the
    // failure has no place in the file.
    virtual void OnLoadFailure(const char* file, int line, const char* reason) = 0;
};
