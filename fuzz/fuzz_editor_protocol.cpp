// The editor protocol's readers: lines as they come off the socket, and the
// advise data taken from them. Fields decoded and encoded again read back the
// same; nothing longer than a line's limit is ever handed out.
#include "editor/protocol/AdviseReader.h"
#include "platform/MessageLine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tamrin::MessageLineReader reader;
    // In two pieces, as a socket may deliver them.
    reader.append(bytes.substr(0, size / 2));
    reader.append(bytes.substr(size / 2));
    tamrin::MessageFields fields;
    while (reader.next(fields) == tamrin::MessageLineReader::Result::Message) {
        const std::string line = tamrin::encodeMessageLine(fields);
        if (line.size() > tamrin::kMaxMessageLine) std::abort();
        tamrin::MessageFields again;
        if (!line.empty() && (!tamrin::decodeMessageLine(std::string_view(line).substr(0, line.size() - 1), again) ||
                              again != fields))
            std::abort();
        if (fields.size() >= 3) {
            const auto report = tamrin::readAdvise(fields[0], fields[1], fields[2]);
            if (report && (report->count > tamrin::kMaxAdviseCount || fields[2].size() > tamrin::kMaxAdviseData))
                std::abort();
        }
    }
    return 0;
}
