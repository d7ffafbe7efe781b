/*
 * Tests the line format beneath the protocol: encodeMessageLine turns fields into one line, and
 * MessageLineReader collects bytes and hands back one message per call to next. The tests cover
 * bytes that need escaping, lines that arrive in pieces, and lines that must be refused.
 */
#include "platform/MessageLine.h"

#include <gtest/gtest.h>

namespace tamrin {
namespace {

using namespace std::string_literals;

TEST(MessageLine, FieldsRoundTripWithEveryByteKept)
{
    // The s suffix keeps the text going past its NUL byte. The empty last field must come back
    // too, not be dropped.
    const MessageFields fields = {"POKE", "7", "/SETFILESPEC", "a\tb\\c\nd\re\0f\xB0\xFF"s, ""};
    const std::string line = encodeMessageLine(fields);
    ASSERT_EQ(line.back(), '\n');
    // The one newline is the end mark; the newline inside the field has to be escaped.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    MessageLineReader reader;
    // Arriving in pieces changes nothing.
    reader.append(line.substr(0, 5));
    MessageFields got;
    EXPECT_EQ(reader.next(got), MessageLineReader::Result::NeedMore);
    // This holds the rest of the first line and a complete second one, so next must give two
    // messages from one append.
    reader.append(line.substr(5) + line);
    ASSERT_EQ(reader.next(got), MessageLineReader::Result::Message);
    EXPECT_EQ(got, fields);
    ASSERT_EQ(reader.next(got), MessageLineReader::Result::Message);
    EXPECT_EQ(got, fields);
    EXPECT_EQ(reader.next(got), MessageLineReader::Result::NeedMore);
}

TEST(MessageLine, MalformedAndOversizedLinesAreRefusedForGood)
{
    const std::string cases[] = {
        "POKE\t1\tbad\\qescape\n", "EXEC\t1\ttrailing\\\n", "EXEC\t1\traw\rCR\n", "EXEC\t1\traw\0NUL\n"s,
        "EXEC\t1\t" + std::string(kMaxMessageLine, 'x') + "\n", std::string(kMaxMessageLine + 1, 'y'),
    };
    for (const std::string& bytes : cases) {
        MessageLineReader reader;
        reader.append(bytes);
        // A good line after a bad one must not bring the reader back: it stays Malformed.
        reader.append("ACK\t1\n");
        MessageFields got;
        EXPECT_EQ(reader.next(got), MessageLineReader::Result::Malformed) << bytes.substr(0, 30);
        EXPECT_EQ(reader.next(got), MessageLineReader::Result::Malformed);
    }
    EXPECT_TRUE(encodeMessageLine({std::string(kMaxMessageLine, 'z')}).empty());
    // The longest line allowed still passes.
    const std::string longest = std::string(kMaxMessageLine - 1, 'w') + "\n";
    MessageLineReader reader;
    reader.append(longest);
    MessageFields got;
    EXPECT_EQ(reader.next(got), MessageLineReader::Result::Message);
}

} // namespace
} // namespace tamrin
