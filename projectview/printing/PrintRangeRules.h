#pragma once
// The rules of the print dialog as pure functions: which controls are live
// for the choices made, what choosing a batch mode or a section choice does
// to the others, the caption for the language, and what OK hands on.
#include <string>

namespace tamrin {

struct EditRequest;

// Batch modes: 1 all in one batch, 2 each section by itself, 3 one batch a division.
// Section choices: 1 edited, 2 all plain, 3 structured masters.
// Languages: 1 English, 2 French, 3 both, 4 the division form.
struct PrintRangeForm {
    bool withOptions = true;
    int language = 1;
    int mode = 1;
    int choice = 1;
    bool externals = false; // check box 1155
    bool contents = false;  // check box 1160
};

// What the dialog starts from and hands back beside the request.
struct PrintRangeData {
    PrintRangeForm form;
    int projectLanguage = 0; // 0 English, 1 French
    int filter = 0;          // 0 both, 1 private, 2 public
    bool separatorPages = false;
    bool floatingFooter = false;
};

struct PrintRangeLive {
    bool modes[3] = {};   // 1157, 1159, 1161
    bool choices[3] = {}; // 1151, 1152, 1153
    bool externals = false;
    bool contents = false;
    bool separatorPages = false;
    bool pause = false;
    bool infoLines = false;
};

PrintRangeLive printRangeLive(const PrintRangeForm& form);
// Choosing a batch mode: only one section at a time may keep external sections.
void choosePrintMode(PrintRangeForm& form, int mode);
// Choosing the structured masters prints them in one batch, without a List of Contents.
void choosePrintChoice(PrintRangeForm& form, int choice);
// The caption for the language: the language word goes in (English) or after it (French).
std::string printRangeCaption(const std::string& caption, int language, bool frenchInterface);

// What OK hands on: the page range (1 to 999 for all pages; a typed page is
// kept within 0-999), the pause (above 9 is none) and the two page options.
struct PrintRangeEntry {
    bool allPages = true;
    std::string from, to;
    int pause = 0;
    bool separatorPages = false;
    bool floatingFooter = false;
};
void applyPrintRange(const PrintRangeEntry& entry, bool withOptions, EditRequest& request);

} // namespace tamrin
