#pragma once
// The RTF prolog of a section export: font, style, colour, information and
// list tables, and the paragraph properties and twip values of each style,
// which the body output repeats at every paragraph start.
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamrin {

class RtfCharTable;
class WordExportRTFSettings;
struct SectionExportOptions;

class WordExportStyles {
public:
    struct Inputs {
        const WordExportRTFSettings* settings = nullptr;
        const SectionExportOptions* options = nullptr;
        const RtfCharTable* chars = nullptr;
        bool secondFormat = false;
        bool outline = false;
        bool french = false;
    };

    // Style property entries: 0 Title (second format), 1 Title, 2 PartName,
    // 3 Other, 6 SpecNote, 7..16 paragraph levels 1..10.
    enum Entry { TitleSecond = 0, Title = 1, PartName = 2, Other = 3, SpecNote = 6, FirstLevel = 7 };
    static constexpr int kLevels = 10;

    WordExportStyles();

    // Computes every entry and twip value and the prolog lines. Every section
    // of an export has the same prolog but for its title, so with the shared
    // character table (sharedRtfCharTable) one made before in this thread for
    // the same fonts, sizes, layout, options and flags is reused, unless
    // reuse is off.
    void make(const Inputs& in, bool reuse = true);
    // make, answering the prolog lines.
    std::vector<std::string> build(const Inputs& in, bool reuse = true);

    // The prolog lines in file order.
    template <class Visit>
    void forEachLine(Visit visit) const
    {
        for (std::size_t i = 0; i < made_->lines.size(); ++i)
            visit(std::string_view(i == made_->infoAt ? info_ : made_->lines[i]));
    }

    const std::string& entry(int i) const { return made_->entries[static_cast<std::size_t>(i)]; }
    const std::string& levelEntry(int level) const { return entry(FirstLevel - 1 + level); }
    int levelTab(int level) const { return made_->levelTab[static_cast<std::size_t>(level)]; }
    int specNoteTab() const { return made_->noteTab; }
    int titleTab() const { return made_->titleTabTwips; }
    // What a paragraph of the level, or a spec note, starts with in the body:
    // its style's properties and tab stop (inside a table cell but in the
    // second format).
    const std::string& paragraphStart(int level) const { return made_->paragraphStarts[static_cast<std::size_t>(level)]; }
    const std::string& specNoteStart() const { return made_->specNoteStart; }

    // Everything make computes from the inputs but the information line.
    struct Made {
        std::vector<std::string> lines; // the slot at infoAt is left empty
        std::size_t infoAt = 0;
        std::array<std::string, 17> entries;
        std::array<int, kLevels + 1> levelHanging{}, levelLeft{}, levelTab{};
        int noteLeft = 0, noteTab = 0;
        int titleHanging = 0, titleLeft = 0, titleTabTwips = 0;
        int partLeft = 0, partTab = 0;
        std::string specNoteStart;
        std::array<std::string, kLevels + 1> paragraphStarts;
    };

private:
    std::shared_ptr<const Made> made_;
    std::string info_; // the information line: it names the section
};

} // namespace tamrin
