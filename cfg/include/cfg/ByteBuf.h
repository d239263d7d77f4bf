#pragma once
// The reader of table files: a byte buffer with a read position. Every read checks that its
// bytes are there and throws SerializationException otherwise, so a damaged file can never
// read past its end. Counts of lists and maps are clamped to the bytes left, so a huge count
// never allocates more than the file could hold.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cfg {

class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ByteBuf {
public:
    ByteBuf() = default;
    explicit ByteBuf(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)), end_(bytes_.size()) {}
    explicit ByteBuf(std::span<const uint8_t> bytes) : ByteBuf(std::vector<uint8_t>(bytes.begin(), bytes.end())) {}

    // Unread bytes.
    int Size() const { return static_cast<int>(end_ - read_); }
    size_t ReaderIndex() const { return read_; }

    // The compact int: 1 to 5 bytes, the length given by the first byte's high bits.
    int32_t ReadInt() { return static_cast<int32_t>(ReadCompact()); }
    uint32_t ReadUint() { return ReadCompact(); }
    int32_t ReadSize() { return static_cast<int32_t>(ReadCompact()); }

    float ReadFloat() {
        Need(4);
        const uint8_t* p = bytes_.data() + read_;
        uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        read_ += 4;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    bool ReadBool() {
        Need(1);
        return bytes_[read_++] != 0;
    }

    std::string ReadString() {
        int32_t n = ReadSize();
        if (n <= 0) return {};
        Need(static_cast<size_t>(n));
        const char* p = reinterpret_cast<const char*>(bytes_.data() + read_);
        read_ += static_cast<size_t>(n);
        return std::string(p, static_cast<size_t>(n));
    }

    // A list or map count: the stored count, but never more than the bytes left (each element
    // takes at least one byte) and never negative.
    int32_t ReadListCount() {
        int32_t n = ReadSize();
        return std::clamp(n, 0, Size());
    }

    // A map from int to int: a count (clamped like a list count), then key-value pairs. A key
    // that occurs twice fails the read.
    std::unordered_map<int32_t, int32_t> ReadIntIntMap() {
        int32_t n = ReadListCount();
        std::unordered_map<int32_t, int32_t> map;
        map.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            int32_t k = ReadInt();
            int32_t v = ReadInt();
            if (!map.emplace(k, v).second) FailDuplicate(k);
        }
        return map;
    }

private:
    [[noreturn]] static void FailDuplicate(int32_t key);
    void Need(size_t n) const {
        if (end_ - read_ < n) Fail(n);
    }
    [[noreturn]] void Fail(size_t n) const;

    uint32_t ReadCompact() {
        Need(1);
        const uint8_t* p = bytes_.data() + read_;
        uint32_t h = p[0];
        if (h < 0x80) {
            read_ += 1;
            return h;
        }
        if (h < 0xC0) {
            Need(2);
            read_ += 2;
            return (h & 0x3F) << 8 | p[1];
        }
        if (h < 0xE0) {
            Need(3);
            read_ += 3;
            return (h & 0x1F) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        if (h < 0xF0) {
            Need(4);
            read_ += 4;
            return (h & 0x0F) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        }
        Need(5);
        read_ += 5;
        return uint32_t(p[1]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 8 | p[4];
    }

    std::vector<uint8_t> bytes_;
    size_t read_ = 0;
    size_t end_ = 0;
};

}  // namespace cfg
