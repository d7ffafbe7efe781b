#pragma once
// The fixed title of the master specification family, as the title block of
// a master section and the page headers made from a master show it: three
// lines in each language (OEM bytes).
#include <array>
#include <string>
#include <string_view>

namespace tamrin {

inline constexpr std::array<std::string_view, 3> kMasterFamilyTitleEnglish{"National Building", "Specification Guide",
                                                                           "Master Series"};
inline constexpr std::array<std::string_view, 3> kMasterFamilyTitleFrench{"Devis directeur", "de la construction",
                                                                          "Version 1"};

// The first lines of the family title joined by a separator byte (the header
// engine joins with its line mark).
inline std::string masterFamilyTitle(bool french, int lines, char separator)
{
    const auto& title = french ? kMasterFamilyTitleFrench : kMasterFamilyTitleEnglish;
    std::string joined;
    for (int i = 0; i < lines && i < 3; ++i) {
        if (i)
            joined.push_back(separator);
        joined.append(title[static_cast<std::size_t>(i)]);
    }
    return joined;
}

} // namespace tamrin
