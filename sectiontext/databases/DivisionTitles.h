#pragma once
// The division titles of both numbering editions in one language, loaded once
// from the division-titles database and read by the List of Contents and the
// section list.
#include "platform/StoreError.h"

#include <array>
#include <string>

namespace tamrin {

class DivisionTitles {
public:
    static constexpr int kEditions = 2;
    static constexpr int kEntries = 40;
    static constexpr std::size_t kCodeLength = 2;
    static constexpr std::size_t kTitleLength = 80;

    // Defaults to "DivnTitl.db" in the program's folder.
    explicit DivisionTitles(std::string databasePath = {});

    // Loads language (0 English, any other French) unless already loaded:
    // 0, or the opener's error with the table left empty. Rows of another
    // edition or beyond the 40th are skipped, codes and titles cut to size.
    StoreError load(int language, bool readOnly);
    // Empty when nothing is loaded or no edition selected; else the title of
    // the code in the selected edition, or "Unknown".
    std::string titleOf(const std::string& code) const;
    // The same in capitals; empty when there is none.
    std::string upperTitleOf(const std::string& code) const;

    // Loads the loaded language again (after the titles were corrected).
    StoreError reload();

    void selectEdition(int edition) { selected_ = edition; } // 0, 1 or -1 none
    int selectedEdition() const { return selected_; }
    int loadedLanguage() const { return language_; }
    int count(int edition) const { return counts_[static_cast<std::size_t>(edition)]; }
    // How often the database was opened (loads that did not reopen it).
    int loadsFromDatabase() const { return opened_; }

private:
    void clear();
    const std::string* find(const std::string& code) const;

    std::string path_;
    std::array<std::array<std::string, kEntries>, kEditions> codes_{};
    std::array<std::array<std::string, kEntries>, kEditions> titles_{};
    std::array<int, kEditions> counts_{};
    int selected_ = -1;
    int language_ = -1;
    int opened_ = 0;
    bool readOnly_ = true;
};

} // namespace tamrin
