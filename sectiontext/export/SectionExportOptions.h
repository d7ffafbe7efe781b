#pragma once
// The options of exporting one section (to RTF or to line text). The store's
// section export fills it from the system settings; the RTF exporter takes a
// copy. Defaults are the exporter's own, so a default-made record exports as
// the exporter does without a caller's options.
#include <string>

namespace tamrin {

struct HdrLayout;
struct HdrTexts;
struct SystemSettings;

struct SectionExportOptions {
    const HdrLayout* headerLayout = nullptr; // the layout to align plain header lines to; none = default type 1
    const HdrTexts* headerTexts = nullptr;   // parsed header texts, used when headerFormat is 1
    std::string title;                       // section title in the export language (OEM bytes, 0x0E marks allowed)
    int targetKind = 0;
    int language = 0;                        // nonzero = French
    int nameIsNotPath = 1;
    int filter = 0;
    int headerFormat = 0;                    // 1: build the header lines from headerTexts
    int headerLines = 3;                     // 0 none, 1 rule below, 2 rule above, 3 both
    int headerUppercase = 0;
    int headerBold = 0;
    int cscPageLayout = 0;                   // 1: the second page layout (no table rows)
    int cscLayout = 0;                       // 0, 1 or 2 (2 applies the preset below)
    int partNameBold = 0;
    int partNameUnderlined = 1;
    int articleBold = 0;
    int articleUnderlined = 1;
    int articleUppercase = 0;
    int specNoteBold = 0;
    int specNoteUnderlined = 1;
    int specNoteHidden = 0;
    int sendEndOfSection = 0;
    int sendEndOfSectionBold = 0;
    int doubleSidedMargins = 1;
    int numberFormat = 2;
    int rtfValue1 = 0;                       // outline list numbering instead of typed numbers
    int rtfValue2 = 1;                       // keep the text of the first plain header line
    int fontSource = 0;                      // 2: the section's own font goes into the RTF

    // Back to the exporter's own text attributes (what a default-made record has).
    void setDefaults()
    {
        headerLines = 3;
        headerUppercase = headerBold = 0;
        partNameBold = 0;
        partNameUnderlined = 1;
        articleBold = articleUppercase = 0;
        articleUnderlined = 1;
        specNoteBold = specNoteHidden = 0;
        specNoteUnderlined = 1;
        sendEndOfSection = sendEndOfSectionBold = 0;
    }

    // The page layout and text attributes the writer chose in the Word export
    // preferences; defined by the store, which owns the settings.
    void fromSettings(const SystemSettings& settings);

    // The fixed look of the second page layout's format preset (cscLayout 2).
    void applyCscLayoutPreset()
    {
        headerLines = 0;
        headerUppercase = headerBold = 1;
        partNameBold = 1;
        partNameUnderlined = 0;
        articleBold = 1;
        articleUnderlined = 0;
        articleUppercase = 1;
        specNoteBold = 1;
        specNoteUnderlined = 0;
        specNoteHidden = 1;
        sendEndOfSection = sendEndOfSectionBold = 1;
    }
};

} // namespace tamrin
