#pragma once
// The options that travel with a section to its editor while it is handed
// over: the print range and pauses, alignment and suppression flags, a PDF
// file name and the documents of a print series. The store keeps one per
// section (setEditRequest); the editing session takes its own copy.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

struct EditRequest {
    static constexpr std::size_t kPdfNameSize = 12; // at most 11 characters and the terminator

    int fromPage = 0;
    int toPage = 0;
    int pauseSeconds = 0;
    int separatorPages = 0;
    int floatingFooter = 0;
    int sendBackPageCount = 0;
    int alignPartNames = 0;
    int alignArticleTitles = 0;
    int suppressRepaginate = 0;
    int suppressReformat = 0;
    int noFilter = 0;
    int writePdf = 0;
    std::array<char, kPdfNameSize> pdfName{};
    // The documents of a print series in print order; the vector counts them.
    std::vector<std::uint16_t> seriesCodes;
    std::string exportName;
    // The file a print series wrote for its temporary section, handed over
    // in place of a working file.
    std::string seriesPath;

    // Keeps the first 11 bytes of name (less at a NUL).
    void setPdfName(std::string_view name);
    std::string_view pdfNameText() const;
};

} // namespace tamrin
