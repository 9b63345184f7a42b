// An open NTv2 grid file.  Headers are read once, in order; node values are
// read on demand for every interpolated point.  A grid of ordinary size is
// read into memory whole when it is opened, so that a node is a memory
// read.  (A copy rather than a mapping of the file: a mapped file that
// someone cuts short while it is open ends the program at the next read.)
// A larger grid goes through a bounded cache of file pages: a region's
// points cost memory reads, not system calls, and memory stays bounded
// whatever the size of the grid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

struct stat;

namespace meltro {

// The layouts of NTv2 files the library reads.  Both binary layouts hold
// the same 16-byte node records; they differ in the integer records of the
// headers, which the current layout pads with 4 bytes to 16 and the
// obsolete one does not (12-byte records).
enum class GridLayout {
    BinaryPadded,    // type "gsb", 16-byte header records
    BinaryObsolete,  // type "gsb", 12-byte integer records
    Ascii,           // type "asc", one record a line
};

constexpr bool is_binary(GridLayout layout) { return layout != GridLayout::Ascii; }

class GridFile {
public:
    // Chosen from the caller's file type when the index is built, and for
    // a binary file from its first integer record.
    GridLayout layout = GridLayout::BinaryPadded;
    // Length of every node line of an ASCII grid, line end included: 42
    // with CR LF, 41 with a line feed alone.  Measured and checked line by
    // line when the index is built.
    std::int64_t node_line_size = 42;

    // Null when the file cannot be opened for reading.  With `hold_ordinary`
    // false even a grid of ordinary size goes through the page cache.
    static std::unique_ptr<GridFile> open(const std::string& path, bool hold_ordinary = true);
    // A grid held in memory from the start, with no file behind it: a copy
    // of `size` bytes (a check reads grids from memory).
    static std::unique_ptr<GridFile> hold(const void* bytes, std::size_t size);
    ~GridFile();
    GridFile(const GridFile&) = delete;
    GridFile& operator=(const GridFile&) = delete;

    // Length in bytes when opened.
    std::int64_t length() const { return length_; }

    // Reads up to `size` bytes at `offset`; returns the bytes read, fewer at
    // the end of the file and 0 for an offset outside it.
    std::size_t read_at(std::int64_t offset, void* out, std::size_t size);

    // True when all `size` bytes at `offset` exist and were read.  Inline:
    // a node record lies within one page, and a copy of a size known here
    // costs a few instructions instead of a call per node.
    bool read_exact(std::int64_t offset, void* out, std::size_t size) {
        if (mapped_ != nullptr) {
            if (offset < 0 || offset > length_ || size > static_cast<std::uint64_t>(length_ - offset)) return false;
            std::memcpy(out, mapped_ + offset, size);
            return true;
        }
        if (const unsigned char* bytes = bytes_within_page(offset, size)) {
            std::memcpy(out, bytes, size);
            return true;
        }
        return read_at(offset, out, size) == size;
    }

    // Reads one text line starting at `offset` as fgets would: at most
    // `limit` characters, up to and including the first line feed.  Returns
    // the characters read (none at or beyond the end of the file).
    std::string read_line(std::int64_t offset, std::size_t limit);

    // True when the whole file is held in memory: reads then change nothing.
    bool is_held() const { return mapped_ != nullptr; }

    // The `size` bytes at `offset`, in place, when the file is held and
    // they lie within it; null otherwise (read_at reads them).
    const unsigned char* held_bytes(std::int64_t offset, std::size_t size) const {
        if (mapped_ == nullptr || offset < 0 || offset > length_ || size > static_cast<std::uint64_t>(length_ - offset))
            return nullptr;
        return mapped_ + offset;
    }

    // True when both files are the same file on disk.
    bool same_file_as(const std::string& path) const;
    // False when `path` now names another file than the one opened, or this
    // one written anew since (another length, another moment of its last
    // change): another grid under the same name.  True when it names the
    // file as it was opened, and when it names nothing (the grid read is
    // the one that was named).
    bool unchanged_at(const std::string& path) const;

private:
    // What tells one version of a file on disk from another.
    struct Version {
        std::uint64_t device = 0, inode = 0;
        std::int64_t length = 0, changed_seconds = 0, changed_nanoseconds = 0;
        bool operator==(const Version&) const = default;
    };
    static Version version_of(const struct stat& status);

    GridFile(int descriptor, Version version, bool hold_ordinary);

    // The `size` bytes at `offset` in the cache when they lie within one
    // page of the file; null otherwise.
    const unsigned char* bytes_within_page(std::int64_t offset, std::size_t size);

    struct Page {
        std::vector<unsigned char> bytes;  // fewer than kPageSize at the end of the file
    };
    const Page* page(std::int64_t number);

    static constexpr std::int64_t kPageSize = 64 * 1024;
    static constexpr std::size_t kMaxResidentPages = 256;  // 16 MiB
    // Grids up to this size are held whole; the national grid is 4.6 MB in
    // the binary layout and 12 MB in the ASCII one.
    static constexpr std::int64_t kMaxHeldLength = 16 * 1024 * 1024;

    int descriptor_;
    Version version_;
    std::int64_t length_;
    // The whole file, when it is held; null otherwise.
    struct FreeBlock {
        void operator()(unsigned char* block) const;
    };
    static std::unique_ptr<unsigned char[], FreeBlock> held_block(std::size_t size);
    std::unique_ptr<unsigned char[], FreeBlock> whole_;
    const unsigned char* mapped_ = nullptr;
    std::vector<std::unique_ptr<Page>> pages_;
    std::deque<std::int64_t> resident_;  // page numbers in the order they were read
};

}  // namespace meltro
