/*
 * Turns requests, progress reports and results into tagged, length-prefixed frames, and turns a
 * stream of bytes back into them. Each encode builds a payload field by field and lets frame put
 * the header before it. The receiving side adds bytes to a FrameReader, takes whole frames from
 * next and hands each payload to the decoder for its tag. A payload carries no field names, so an
 * encoder and its decoder must go through the same fields in the same order.
 */
#include "batch/file_worker_protocol.h"

#include <cstring>

namespace brelka::worker {

namespace {

// A frame's header: its tag, then its payload's length in 4 bytes.
constexpr std::size_t kHeaderSize = 5;
// No message is near this long: a longer length is a broken stream.
constexpr std::uint32_t kLongestPayload = 1u << 20;

// Least significant byte first, whatever the host's own order: 300 goes out as 2C 01 00 00.
void put(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

void put(std::string& out, int32_t value) { put(out, static_cast<std::uint32_t>(value)); }

void putText(std::string& out, const std::string& text) {
    put(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

void putRecord(std::string& out, const FileTranRecord& record) {
    out.append(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string frame(Tag tag, const std::string& payload) {
    std::string out;
    out.reserve(kHeaderSize + payload.size());
    out.push_back(static_cast<char>(tag));
    put(out, static_cast<std::uint32_t>(payload.size()));
    return out.append(payload);
}

// Reads the payload from its front; every read fails once one has.
class PayloadReader {
public:
    explicit PayloadReader(std::string_view payload) : rest_(payload) {}
    bool read(std::uint32_t& value) {
        // The assignment is also the value returned. A failure sticks, so the decoders can read
        // field after field and ask whole() once at the end.
        if (!ok_ || rest_.size() < 4) return ok_ = false;
        value = 0;
        // Through unsigned char first: where char is signed, a byte such as 0x80 would widen with
        // ones above it and spoil the value.
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
        rest_.remove_prefix(4);
        return true;
    }
    bool read(int32_t& value) {
        std::uint32_t raw = 0;
        if (!read(raw)) return false;
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool read(std::string& text) {
        std::uint32_t size = 0;
        // Compared with what is left before anything is copied, so a length of 1000 with 10 bytes
        // left fails without an allocation.
        if (!read(size) || rest_.size() < size) return ok_ = false;
        text.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }
    bool read(FileTranRecord& record) {
        if (!ok_ || rest_.size() < sizeof record) return ok_ = false;
        std::memcpy(&record, rest_.data(), sizeof record);
        rest_.remove_prefix(sizeof record);
        return true;
    }
    // Every byte read, and nothing wrong.
    bool whole() const { return ok_ && rest_.empty(); }

private:
    std::string_view rest_;
    bool ok_ = true;
};

}  // namespace

std::string encode(const Request& request) {
    std::string payload;
    put(payload, request.headerMode);
    putText(payload, request.gridFile);
    putText(payload, request.gridType);
    putRecord(payload, request.record);
    return frame(Tag::Request, payload);
}

std::string encode(const Progress& progress) {
    std::string payload;
    put(payload, progress.percent);
    put(payload, progress.byteOffset);
    return frame(Tag::Progress, payload);
}

std::string encode(const Result& result) {
    std::string payload;
    put(payload, result.result);
    putRecord(payload, result.record);
    return frame(Tag::Result, payload);
}

// Leaves pending_ alone until a frame is whole, so the caller can add bytes and call again. A
// progress frame has 8 bytes of payload and comes out with its 13th byte.
std::optional<Frame> FrameReader::next() {
    if (pending_.size() < kHeaderSize) return std::nullopt;
    PayloadReader header(std::string_view(pending_).substr(1, 4));
    std::uint32_t size = 0;
    header.read(size);
    const char tag = pending_.front();
    const bool known = tag == static_cast<char>(Tag::Request) || tag == static_cast<char>(Tag::Progress) ||
                       tag == static_cast<char>(Tag::Result);
    // The length is judged before the payload is waited for; a wrong one, up to 4 GB, would
    // otherwise keep the reader gathering bytes.
    if (!known || size > kLongestPayload) {
        // Not a frame of this conversation: what follows cannot be trusted.
        pending_.clear();
        return Frame{Tag::Broken, {}};
    }
    if (pending_.size() < kHeaderSize + size) return std::nullopt;
    Frame frame{static_cast<Tag>(tag), pending_.substr(kHeaderSize, size)};
    pending_.erase(0, kHeaderSize + size);
    return frame;
}

std::optional<Request> decodeRequest(std::string_view payload) {
    PayloadReader in(payload);
    Request request;
    in.read(request.headerMode);
    in.read(request.gridFile);
    in.read(request.gridType);
    in.read(request.record);
    // Bytes left over fail as well: a payload one byte too long is refused like one that is too
    // short.
    if (!in.whole()) return std::nullopt;
    return request;
}

std::optional<Progress> decodeProgress(std::string_view payload) {
    PayloadReader in(payload);
    Progress progress;
    in.read(progress.percent);
    in.read(progress.byteOffset);
    if (!in.whole()) return std::nullopt;
    return progress;
}

std::optional<Result> decodeResult(std::string_view payload) {
    PayloadReader in(payload);
    Result result;
    in.read(result.result);
    in.read(result.record);
    if (!in.whole()) return std::nullopt;
    return result;
}

}  // namespace brelka::worker
