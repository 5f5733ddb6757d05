#pragma once
#include "xml/XmlObjectPool.h"

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// One IMAGE definition: where the file lies and how consumers draw it.
class XmlImageInfo : public XmlPooled {
public:
    XmlImageInfo() = default;
    virtual ~XmlImageInfo() = default;

    // The chosen resource folder followed by the file, read at call time.
    std::string GetFullPath() const;

    // Room for the cells and regions an IMAGE element lists, so each list is
    // allocated once.
    void Reserve(std::size_t cells, std::size_t regions)
    {
        cells_.reserve(cells);
        regions_.reserve(regions);
    }
    void AddRect(int x, int y, int cx, int cy) { cells_.push_back({x, y, x + cx, y + cy}); }
    void AddRegion(int x, int y, int cx, int cy) { regions_.push_back({x, y, x + cx, y + cy}); }

    const std::string& GetName() const { return name_; }
    const std::string& GetFile() const { return file_; }
    int GetSpecificPath() const { return specificPath_; }
    DWORD GetDrawType() const { return drawType_; }
    int GetAlphaValue() const { return alphaValue_; }
    COLORREF GetMaskColor() const { return maskColor_; }
    int GetCount() const { return count_; }
    int GetDelay() const { return delay_; }
    // A load makes thousands of images: their lists come from the object
    // pool instead of a heap block each.
    using Rects = std::vector<RECT, XmlPoolAllocator<RECT>>;
    const Rects& GetCells() const { return cells_; }
    const Rects& GetRegions() const { return regions_; }

    void SetName(std::string name) { name_ = std::move(name); }
    void SetFile(std::string file) { file_ = std::move(file); }
    void SetSpecificPath(int specific) { specificPath_ = specific; }
    void SetDrawType(DWORD drawType) { drawType_ = drawType; }
    void SetAlphaValue(int alpha) { alphaValue_ = alpha; }
    void SetMaskColor(COLORREF color) { maskColor_ = color; }
    void SetCount(int count) { count_ = count; }
    void SetDelay(int delay) { delay_ = delay; }

private:
    std::string name_;
    std::string file_;
    int specificPath_ = 0;
    DWORD drawType_ = 0;
    int alphaValue_ = 0;
    COLORREF maskColor_ = 0xFFFFFFFF;
    int count_ = 0;
    int delay_ = 0;
    Rects cells_;
    Rects regions_;
};
