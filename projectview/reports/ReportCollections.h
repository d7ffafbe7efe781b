#pragma once
// The keyed collections the project-wide reports file their findings in: per
// section (what each chosen section cites), per cited item (which sections
// cite it), and texts by key. Every map sorts its keys byte by byte as
// unsigned characters, as std::string compares.
#include "sectiontext/meta/ItemLists.h"
#include "projectview/reports/ReportText.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

// A key text to an owned text; setting a key replaces what it held.
class CMapStringToMyString {
public:
    void setAt(std::string_view key, std::string_view text) { map_[std::string(key)] = std::string(text); }
    const std::string* lookup(std::string_view key) const
    {
        const auto it = map_.find(std::string(key));
        return it == map_.end() ? nullptr : &it->second;
    }
    bool empty() const { return map_.empty(); }
    std::size_t size() const { return map_.size(); }
    // The entries in sorted order of their keys.
    const std::map<std::string, std::string>& entries() const { return map_; }

private:
    std::map<std::string, std::string> map_;
};

// Field sizes of the report records.
inline constexpr std::size_t kReportNumberSize = 14;
inline constexpr std::size_t kReportTitleSize = 140;
inline constexpr std::size_t kStandardKeySize = 60;
inline constexpr std::size_t kStandardTitleSize = 512;
inline constexpr std::size_t kRevisionSize = 12;
inline constexpr std::size_t kEditionSize = 10;

// The number a per-section element was filed under.
inline std::string_view reportSectionNumber(const CListRefIDElement& e) { return e.keys[0].number; }
inline std::string_view reportSectionNumber(const CListStdNoElement& e) { return e.section.number; }

// One cited item and the per-section elements that cite it (not owned).
template <class Section>
class CitedItem {
public:
    bool contains(const Section& section) const
    {
        return std::find(citing_.begin(), citing_.end(), &section) != citing_.end();
    }
    // Adds section unless it is listed already.
    void addCiting(Section& section)
    {
        if (!contains(section))
            citing_.push_back(&section);
    }
    const std::vector<Section*>& citing() const { return citing_; }
    // The numbers of the citing sections, ascending, duplicates dropped.
    std::vector<std::string> sortedCitingNumbers() const
    {
        std::vector<std::string> numbers;
        for (const Section* s : citing_)
            numbers.emplace_back(reportSectionNumber(*s));
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }

private:
    std::vector<Section*> citing_;
};

// A cited section number, with the title text of its first reference and
// whether a section of the report has that number.
struct CListSectionNbrElement : CitedItem<CListRefIDElement> {
    std::string number; // at most 14
    std::string title;  // at most 140
    bool inReport = false;
};

// A cited standard with the database's facts.
struct CListStandardNumElement : CitedItem<CListStdNoElement> {
    std::string key;      // at most 60
    std::string title;    // at most 512
    std::string revision; // at most 12
    std::string edition;  // at most 10
};

// The per-cited collection: owns its elements, finds them by key.
template <class Cited>
class CSuperSectionNumberStandardNumberList {
public:
    using CMapStringToGlobalStRfTxList = std::map<std::string, Cited*>;

    Cited* lookup(std::string_view key) const
    {
        const auto it = map_.find(std::string(key));
        return it == map_.end() ? nullptr : it->second;
    }
    Cited& add(const std::string& key)
    {
        elements_.push_back(std::make_unique<Cited>());
        map_[key] = elements_.back().get();
        return *elements_.back();
    }
    const CMapStringToGlobalStRfTxList& map() const { return map_; }
    std::size_t size() const { return elements_.size(); }

private:
    std::vector<std::unique_ptr<Cited>> elements_;
    CMapStringToGlobalStRfTxList map_;
};

// The per-section collection: owns its elements, maps section numbers to
// them (a later section of the same number replaces the earlier), and holds
// the report's text.
template <class Section>
class CSuperStandRefIDTxStrList {
public:
    Section& add()
    {
        elements_.push_back(std::make_unique<Section>());
        return *elements_.back();
    }
    void mapNumber(std::string_view number, Section& section) { numbers_[std::string(number)] = &section; }
    Section* lookupNumber(std::string_view number) const
    {
        const auto it = numbers_.find(std::string(number));
        return it == numbers_.end() ? nullptr : it->second;
    }
    const std::vector<std::unique_ptr<Section>>& elements() const { return elements_; }
    const std::map<std::string, Section*>& numbers() const { return numbers_; }

    ReportLines lines;

private:
    std::vector<std::unique_ptr<Section>> elements_;
    std::map<std::string, Section*> numbers_;
};

} // namespace tamrin
