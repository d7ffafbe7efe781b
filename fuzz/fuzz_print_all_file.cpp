// The print-all file of a print run, as the program writes it and the editor
// reads it: the input, cut at each 0x00 0x00 pair, gives the section texts;
// the file written from them reads back as the same texts in the same order
// (empty ones left out). The input is also read as a file of its own: any
// document found lies inside it.
#include "editor/text/SeriesFile.h"
#include "projectview/printing/PrintAllFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto documents = tamrin::readSeriesDocuments(input))
        for (std::string_view d : *documents)
            if (!d.empty() && (d.data() < input.data() || d.data() + d.size() > input.data() + input.size()))
                std::abort();

    tamrin::PrintAllFile file;
    std::vector<std::string_view> texts;
    std::size_t from = 0;
    tamrin::codenum code = 0x101;
    while (from <= input.size()) {
        const std::size_t cut = std::min(input.find(std::string_view("\0\0", 2), from), input.size());
        const std::string_view text = input.substr(from, cut - from);
        file.add(code++, text);
        if (!text.empty())
            texts.push_back(text);
        from = cut + 2;
    }
    const std::string bytes = file.bytes();
    const auto back = tamrin::readSeriesDocuments(bytes);
    if (!back || back->size() != texts.size() || file.seriesCodes().size() != texts.size())
        std::abort();
    for (std::size_t i = 0; i < texts.size(); ++i)
        if ((*back)[i] != texts[i])
            std::abort();
    return 0;
}
