#pragma once
// The text of an INI file as sections of name=value entries. Reading is
// bounded and never fails on bad lines (they are skipped); section and value
// names compare without case, as the profile's names always have.
//
// Values that need it are written in double quotes with C escapes (\\ \" \n
// \r \t \xHH); any other value is written raw, so "C:\Temp\" stays readable.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class IniDocument {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr std::size_t kMaxLineBytes = 16 * 1024;
    static constexpr std::size_t kMaxEntries = 4096; // sections and values; a real profile has about a hundred

    // Replaces the contents with text. False when text exceeds a bound; the
    // document then holds nothing.
    bool parse(std::string_view text);
    std::string serialize() const;

    const std::string* find(std::string_view section, std::string_view name) const;
    // False (nothing changed) when a name is not valid.
    bool set(std::string_view section, std::string_view name, std::string_view value);
    // True when a value was there.
    bool remove(std::string_view section, std::string_view name);
    std::vector<std::string> names(std::string_view section) const;
    bool empty() const { return sections_.empty(); }

    static bool validSectionName(std::string_view name);
    static bool validValueName(std::string_view name);

private:
    struct Entry {
        std::string name, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    std::vector<Section> sections_;
    std::size_t entryCount_ = 0;
};

} // namespace tamrin
