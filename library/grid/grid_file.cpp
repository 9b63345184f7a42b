/*
 * Serves reads of a grid file either from one block of memory holding all of it or from a bounded
 * cache of 64 KiB pages filled with pread. The constructor settles which: mapped_ is set for a
 * held grid, and each read function tests it first and otherwise goes through page(). Reads
 * through the cache load and evict pages, so they change the object, while reads of a held grid
 * leave it untouched. Both paths answer an offset past the end with fewer bytes, an empty line or
 * null.
 */
#include "grid/grid_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "same_file.h"

namespace meltro {

std::unique_ptr<GridFile> GridFile::open(const std::string& path, bool hold_ordinary) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    // A folder opens but is no grid file.
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    // The version comes from fstat on the descriptor, so it describes the file actually opened
    // even if the path is given to another file meanwhile.
    return std::unique_ptr<GridFile>(new GridFile(descriptor, version_of(status), hold_ordinary));
}

// An empty block leaves mapped_ null, so is_held() is false; reads then take the page path, where
// pread on descriptor -1 fails and yields an empty page.
std::unique_ptr<GridFile> GridFile::hold(const void* bytes, std::size_t size) {
    Version version;
    version.length = static_cast<std::int64_t>(size);
    std::unique_ptr<GridFile> file(new GridFile(-1, version, false));
    if (size > 0) {
        file->whole_.reset(static_cast<unsigned char*>(std::malloc(size)));
        if (!file->whole_) throw std::bad_alloc();
        std::memcpy(file->whole_.get(), bytes, size);
        file->mapped_ = file->whole_.get();
    }
    return file;
}

GridFile::Version GridFile::version_of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size), static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

bool GridFile::unchanged_at(const std::string& path) const {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return true;
    return version_of(status) == version_;
}

namespace {

// Points of a file fall anywhere in the grid, so nearly every node read
// misses the processor's address cache when the grid sits in small pages
// (costly above all in a virtual machine, where each miss walks two page
// tables).  The held grid is therefore placed on huge-page boundaries and
// offered to the kernel as huge pages; where it declines, small pages
// serve as before.
constexpr std::size_t kHugePage = 2 * 1024 * 1024;

}  // namespace

// Both malloc in hold() and aligned_alloc in held_block() hand out memory that free() releases, so
// one deleter serves both.
void GridFile::FreeBlock::operator()(unsigned char* block) const { std::free(block); }

std::unique_ptr<unsigned char[], GridFile::FreeBlock> GridFile::held_block(std::size_t size) {
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 4,600,000
    // bytes become 3 huge pages, 6,291,456 bytes. The surplus is never read, because length_
    // bounds the reads.
    const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, rounded);
    if (block == nullptr) throw std::bad_alloc();
    (void)::madvise(block, rounded, MADV_HUGEPAGE);
    return std::unique_ptr<unsigned char[], FreeBlock>(static_cast<unsigned char*>(block));
}

GridFile::GridFile(int descriptor, Version version, bool hold_ordinary)
    : descriptor_(descriptor), version_(version), length_(version.length) {
    const std::int64_t length = length_;
    if (hold_ordinary && length > 0 && length <= kMaxHeldLength) {
        whole_ = held_block(static_cast<std::size_t>(length));
        const auto size = static_cast<std::size_t>(length);
        std::size_t filled = 0;
        while (filled < size) {
            // pread may return less than asked, so the loop continues from what has arrived until
            // the block is full or nothing more comes.
            const ssize_t got = ::pread(descriptor, whole_.get() + filled, size - filled, static_cast<off_t>(filled));
            if (got <= 0) break;
            filled += static_cast<std::size_t>(got);
        }
        // A file that shrank while it was read is what was read of it.
        length_ = static_cast<std::int64_t>(filled);
        mapped_ = whole_.get();
        return;
    }
    // One slot for each page, all empty until first used. The extra one covers the partial last
    // page: 20,000,000 bytes need 306 slots. A length that is an exact multiple of the page size
    // gets a last slot whose page reads as empty.
    pages_.resize(static_cast<std::size_t>(length / kPageSize + 1));
}

GridFile::~GridFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Returns the cached page or reads it in. The pointer holds only until a later call evicts that
// page, so callers copy the bytes out before asking for another.
const GridFile::Page* GridFile::page(std::int64_t number) {
    if (number < 0 || number >= static_cast<std::int64_t>(pages_.size())) return nullptr;
    auto& slot = pages_[static_cast<std::size_t>(number)];
    if (slot) return slot.get();

    // The page read longest ago goes first, however recently it was used; a hit does not move it
    // in the queue. Each filled slot has one entry in resident_.
    if (resident_.size() >= kMaxResidentPages) {
        pages_[static_cast<std::size_t>(resident_.front())].reset();
        resident_.pop_front();
    }
    auto fresh = std::make_unique<Page>();
    fresh->bytes.resize(static_cast<std::size_t>(kPageSize));
    std::size_t filled = 0;
    while (filled < fresh->bytes.size()) {
        const ssize_t got = ::pread(descriptor_, fresh->bytes.data() + filled, fresh->bytes.size() - filled,
                                    static_cast<off_t>(number * kPageSize + static_cast<std::int64_t>(filled)));
        if (got <= 0) break;  // end of file, or a read error: the page ends here
        filled += static_cast<std::size_t>(got);
    }
    fresh->bytes.resize(filled);
    // A short page gives back the unused part of its 64 KiB buffer.
    if (filled < fresh->bytes.capacity()) fresh->bytes.shrink_to_fit();
    slot = std::move(fresh);
    resident_.push_back(number);
    return slot.get();
}

const unsigned char* GridFile::bytes_within_page(std::int64_t offset, std::size_t size) {
    if (offset < 0) return nullptr;
    if (mapped_ != nullptr) {
        // Comparing size with what remains after offset avoids the overflow that offset + size
        // could cause.
        if (offset > length_ || size > static_cast<std::uint64_t>(length_ - offset)) return nullptr;
        return mapped_ + offset;
    }
    const auto within = static_cast<std::size_t>(offset % kPageSize);
    // A record across a boundary is refused here: 16 bytes at offset 65,530 would end at 65,546.
    // read_exact then falls back to read_at, which joins 6 bytes of page 0 to 10 of page 1.
    if (within + size > static_cast<std::size_t>(kPageSize)) return nullptr;
    const Page* p = page(offset / kPageSize);
    if (p == nullptr || within + size > p->bytes.size()) return nullptr;
    return p->bytes.data() + within;
}

std::size_t GridFile::read_at(std::int64_t offset, void* out, std::size_t size) {
    if (offset < 0) return 0;
    if (mapped_ != nullptr) {
        if (offset >= length_) return 0;
        const std::size_t take = std::min(size, static_cast<std::size_t>(length_ - offset));
        std::memcpy(out, mapped_ + offset, take);
        return take;
    }
    auto* target = static_cast<unsigned char*>(out);
    std::size_t done = 0;
    while (done < size) {
        const std::int64_t position = offset + static_cast<std::int64_t>(done);
        const Page* p = page(position / kPageSize);
        if (p == nullptr) break;
        const auto within = static_cast<std::size_t>(position % kPageSize);
        // A short page marks the end of the data. Without this stop the subtraction below would
        // wrap or take nothing, and the loop would not end properly.
        if (within >= p->bytes.size()) break;
        const std::size_t take = std::min(size - done, p->bytes.size() - within);
        std::memcpy(target + done, p->bytes.data() + within, take);
        done += take;
    }
    return done;
}

std::string GridFile::read_line(std::int64_t offset, std::size_t limit) {
    std::string line;
    if (offset < 0) return line;
    if (mapped_ != nullptr) {
        if (offset >= length_) return line;
        const std::size_t available = std::min(limit, static_cast<std::size_t>(length_ - offset));
        const unsigned char* start = mapped_ + offset;
        const void* feed = std::memchr(start, '\n', available);
        const std::size_t taken = feed != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(feed) - start + 1)
                                                  : available;
        line.assign(reinterpret_cast<const char*>(start), taken);
        return line;
    }
    std::int64_t position = offset;
    while (line.size() < limit) {
        const Page* p = page(position / kPageSize);
        if (p == nullptr) break;
        const auto within = static_cast<std::size_t>(position % kPageSize);
        if (within >= p->bytes.size()) break;
        const std::size_t available = std::min(limit - line.size(), p->bytes.size() - within);
        const unsigned char* start = p->bytes.data() + within;
        const void* feed = std::memchr(start, '\n', available);
        if (feed != nullptr) {
            line.append(reinterpret_cast<const char*>(start),
                        static_cast<const unsigned char*>(feed) - start + 1);
            break;
        }
        // No line feed in this page: keep what it gave and go on at the next page, until the limit
        // or the end of the file.
        line.append(reinterpret_cast<const char*>(start), available);
        position += static_cast<std::int64_t>(available);
    }
    return line;
}

bool GridFile::same_file_as(const std::string& path) const { return common::names_open_file(path, descriptor_); }

}  // namespace meltro
