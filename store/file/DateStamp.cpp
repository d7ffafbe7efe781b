/*
 * Builds and reads a fixed 20-byte stamp whose date and time are two NUL-ended texts at fixed
 * places. Numbers go in through putNumber, which stops at the end of its part, so an oversized
 * value is clipped instead of running into the next part. The readers look for the NUL within
 * their own part only.
 */
#include "store/file/DateStamp.h"

#include <algorithm>
#include <charconv>

namespace tamrin {

namespace {

constexpr std::size_t kTimeOffset = 11;

// Writes value zero-padded to digits places (more when it needs them) and
// returns the position after it; never past end.
char* putNumber(char* at, char* end, int value, int digits)
{
    char buffer[16];
    auto [p, ec] = std::to_chars(buffer, buffer + sizeof buffer, value < 0 ? 0 : value);
    (void)ec;
    const int length = static_cast<int>(p - buffer);
    for (int i = length; i < digits && at < end; ++i)
        *at++ = '0';
    for (char* q = buffer; q < p && at < end; ++q)
        *at++ = *q;
    return at;
}

std::string_view textAt(const std::array<char, DateStamp::kSize>& bytes, std::size_t from, std::size_t to)
{
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(from);
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(to);
    // Bytes kept as found may lack a NUL; the view then covers the whole part. It points into the
    // stamp and must not outlive it.
    return {&*begin, static_cast<std::size_t>(std::find(begin, end, '\0') - begin)};
}

} // namespace

bool DateStamp::empty() const
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

bool DateStamp::setLocalTime(std::time_t t)
{
    std::tm local{};
    // A failed conversion returns before set clears the old bytes.
    if (!localtime_r(&t, &local))
        return false;
    set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return true;
}

void DateStamp::set(int year, int month, int day, int hours, int minutes, int seconds)
{
    bytes.fill(0);
    char* at = bytes.data();
    // Byte 10 is left out of the date's room and so stays NUL. Year 12024, month 3, day 5 gives
    // "12024/03/0", the last digit dropped.
    char* dateEnd = bytes.data() + kTimeOffset - 1;
    at = putNumber(at, dateEnd, year, 4);
    if (at < dateEnd) *at++ = '/';
    at = putNumber(at, dateEnd, month, 2);
    if (at < dateEnd) *at++ = '/';
    putNumber(at, dateEnd, day, 2);
    at = bytes.data() + kTimeOffset;
    char* timeEnd = bytes.data() + kSize - 1;
    at = putNumber(at, timeEnd, hours, 2);
    if (at < timeEnd) *at++ = ':';
    at = putNumber(at, timeEnd, minutes, 2);
    if (at < timeEnd) *at++ = ':';
    putNumber(at, timeEnd, seconds, 2);
}

std::string_view DateStamp::dateText() const { return textAt(bytes, 0, kTimeOffset); }
std::string_view DateStamp::timeText() const { return textAt(bytes, kTimeOffset, kSize); }

} // namespace tamrin
