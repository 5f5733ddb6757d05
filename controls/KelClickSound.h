#pragma once
#include <string>

// The sound a control plays when clicked. A path beginning with "http://" is
// fetched through the file cache and its local file kept; any other text is
// kept as given. Playing is fire and forget, once.
class CKelClickSound {
public:
    void Set(std::string path);
    void Play() const;
    const std::string& Get() const { return path_; }

private:
    std::string path_;
};
