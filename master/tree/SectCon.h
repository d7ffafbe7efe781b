#pragma once
// The body of a section (sectcon): its PARTs, spec notes and tables, the
// approval date and the statistics of the whole section. It lays the section
// out as line text: format line, marker line, title block, then the content.
#include "master/tree/Para.h"
#include "master/tree/SgmlWriter.h"

#include <array>
#include <memory>
#include <string_view>

namespace tamrin {

// The statistics area of a section: the total, PART 1, 2, 3 and the spec
// notes outside PARTs, then the sums of standard and section references.
struct SectionStatisticsArea {
    enum Record { Total, Part1, Part2, Part3, Notes, RecordCount };
    std::array<SectionStatistics, RecordCount> records{};
    int standardRefTotal = 0;
    int sectionRefTotal = 0;
};

class SectCon : public Tag {
public:
    // parentElement: the number of the enclosing section element (its level).
    // fileReferences off: the reference maps stay empty (see SectionReferenceMaps).
    SectCon(SGMLParser& parser, int number, int parentElement, int language, bool fileReferences = true);

    std::string_view className() const override { return "SectCon"; }
    int level() const { return level_; }
    const Text* approvalDate() const { return approvalDate_.get(); }
    const SectionStatisticsArea& statisticsArea() const { return area_; }
    // The standards and section references captured in the section's text.
    const SectionReferenceMaps& referenceMaps() const { return maps_; }
    SectionReferenceMaps& referenceMaps() { return maps_; }

    // The section as line text. capDate: show at most the last update
    // issue's date; style: the number-format option of the title block.
    void outputTo(int language, std::string_view number, std::string_view title, std::string_view date, bool capDate,
                  int style, const OutputCallback& cb);
    using Tag::outputTo;

    // The body as SGML: sectcon, the approval date, then every child.
    void writeSectionSGML(SgmlWriter& writer) const;

    // Word-processor form: marker, page header, then the content.
    void outputToWordApi(int language, std::string_view number, std::string_view title, std::string_view date,
                         const WordApiCallback& a, const WordApiCallback& b);
    using Tag::outputToWordApi;

private:
    SectionReferenceMaps maps_; // before the PARTs that point into it
    int level_ = 0;
    std::unique_ptr<Text> approvalDate_;
    SectionStatisticsArea area_;
};

} // namespace tamrin
