#pragma once
// The RTF prolog of a section export: font, style, colour, information and
// list tables, and the paragraph properties and twip values of each style,
// which the body output repeats at every paragraph start.
#include <array>
#include <string>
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

    // Computes every entry and twip value and returns the prolog lines.
    std::vector<std::string> build(const Inputs& in);

    const std::string& entry(int i) const { return entries_[i]; }
    const std::string& levelEntry(int level) const { return entries_[FirstLevel - 1 + level]; }
    int levelTab(int level) const { return levelTab_[level]; }
    int specNoteTab() const { return noteTab_; }
    int titleTab() const { return titleTabTwips_; }

private:
    void fontTable(std::vector<std::string>& out) const;
    void specNoteStyle(std::vector<std::string>& out);
    void titleStyle(std::vector<std::string>& out);
    void levelStyles(std::vector<std::string>& out);
    void partNameStyle(std::vector<std::string>& out);
    void otherStyle(std::vector<std::string>& out);
    void infoBlock(std::vector<std::string>& out) const;
    void listTable(std::vector<std::string>& out) const;
    int levelSpaceBefore() const;

    Inputs in_;
    int row_ = 0;  // layout choice: row of the column tables
    int base_ = 0; // base column K
    std::array<std::string, 17> entries_;
    std::array<int, kLevels + 1> levelHanging_{}, levelLeft_{}, levelTab_{};
    int noteLeft_ = 0, noteTab_ = 0;
    int titleHanging_ = 0, titleLeft_ = 0, titleTabTwips_ = 0;
    int partLeft_ = 0, partTab_ = 0;
};

} // namespace tamrin
