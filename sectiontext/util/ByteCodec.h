/*
 * Reader and writer each move a cursor over a span they do not own, which must outlive them. Each
 * typed access goes through one bounds-checked copy, take() or put(), and a failure sticks in ok_,
 * so a record can handle all its fields and check once at the end. decodeRecord() and
 * encodeRecord() wrap this for a whole record and assert that exactly kSize bytes were used.
 */
#pragma once
// Little-endian field access over fixed-size record images. Stored records are
// read and written field by field through these, never by overlaying a struct,
// so byte order and layout are explicit and no access can leave the image.
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace tamrin {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t u8()
    {
        std::uint8_t b[1];
        take(b);
        return b[0];
    }
    std::uint16_t u16()
    {
        std::uint8_t b[2];
        take(b);
        // The low byte comes first: 0x34 0x12 gives 0x1234.
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32()
    {
        std::uint8_t b[4];
        take(b);
        // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
        // 0x80 or more would be shifted into the sign bit.
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    // The bits are kept as they are: four 0xFF bytes give -1.
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }

    template <std::size_t N>
    void bytes(std::array<std::uint8_t, N>& out) { take(out); }
    template <std::size_t N>
    void chars(std::array<char, N>& out)
    {
        std::array<std::uint8_t, N> raw;
        take(raw);
        std::memcpy(out.data(), raw.data(), N);
    }

    // True while every read stayed inside the image; a read past the end
    // yields zeros and clears this.
    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }

private:
    template <class Range>
    void take(Range& out)
    {
        const std::size_t n = std::size(out);
        // Comparing n with the bytes left avoids a sum pos_ + n that could wrap. With 6 bytes and
        // pos_ 4, u32() finds 2 left, yields 0 and moves to 6.
        if (bytes_.size() - std::min(pos_, bytes_.size()) < n) {
            ok_ = false;
            std::fill(std::begin(out), std::end(out), std::uint8_t{0});
            // Going to the end makes later reads of one byte or more fail too, rather than pick up
            // bytes from the middle of a field.
            pos_ = bytes_.size();
            return;
        }
        std::memcpy(std::data(out), bytes_.data() + pos_, n);
        pos_ += n;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    explicit ByteWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

    void u8(std::uint8_t v) { put(&v, 1); }
    void u16(std::uint16_t v)
    {
        const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        put(b, 2);
    }
    void u32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
        put(b, 4);
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }

    template <std::size_t N>
    void bytes(const std::array<std::uint8_t, N>& in) { put(in.data(), N); }
    template <std::size_t N>
    void chars(const std::array<char, N>& in) { put(reinterpret_cast<const std::uint8_t*>(in.data()), N); }

    bool ok() const { return ok_; }
    std::size_t position() const { return pos_; }

private:
    void put(const std::uint8_t* src, std::size_t n)
    {
        // A field that does not fit is not written in part: its bytes in the image stay untouched
        // and the cursor goes to the end.
        if (bytes_.size() - std::min(pos_, bytes_.size()) < n) {
            ok_ = false;
            pos_ = bytes_.size();
            return;
        }
        std::memcpy(bytes_.data() + pos_, src, n);
        pos_ += n;
    }

    std::span<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// A record type R has kSize and read(ByteReader&)/write(ByteWriter&) that
// consume and produce exactly kSize bytes.
template <class R>
R decodeRecord(std::span<const std::uint8_t, R::kSize> bytes)
{
    ByteReader in{std::span<const std::uint8_t>(bytes)};
    R record;
    record.read(in);
    // The span's type fixes its length at kSize, so a mismatch comes from the record's read(), not
    // from a short input. The check is absent when NDEBUG is defined.
    assert(in.ok() && in.position() == R::kSize);
    return record;
}

template <class R>
void encodeRecord(const R& record, std::span<std::uint8_t, R::kSize> out)
{
    ByteWriter w{std::span<std::uint8_t>(out)};
    record.write(w);
    assert(w.ok() && w.position() == R::kSize);
}

template <class R>
std::array<std::uint8_t, R::kSize> encodeRecord(const R& record)
{
    // The image starts as zeros, then the overload above fills it and checks the length.
    std::array<std::uint8_t, R::kSize> out{};
    encodeRecord(record, std::span<std::uint8_t, R::kSize>(out));
    return out;
}

} // namespace tamrin
