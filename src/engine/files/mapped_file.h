#pragma once
// A file's bytes mapped read-only. Pages are read in when first touched and
// stay the kernel's to drop, so a large file that is only looked into here
// and there (a fallback font face, of which a game reads a few glyphs) costs
// resident memory for what is read, not for the whole file as a copy would.
#include <cstddef>
#include <filesystem>
#include <memory>

namespace engine {

class MappedFile {
public:
    // Null when the file cannot be opened or mapped. An empty file maps to
    // no bytes.
    static std::unique_ptr<MappedFile> open(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return static_cast<const unsigned char*>(_data); }
    size_t size() const { return _size; }

private:
    MappedFile(void* data, size_t size) : _data(data), _size(size) {}

    void* _data = nullptr;
    size_t _size = 0;
};

}  // namespace engine
