#pragma once
// Printing many sections of a project in one run: the print dialog's
// choices are collected into batches (the whole run, or one a division), and
// each batch goes to the editor section by section (run mode PRINT) or as
// one temporary print-all section whose file holds every text (PRINTALL),
// optionally after a page-count pass that builds a List of Contents to print
// first.
#include "projectview/printing/PrintAllFile.h"
#include "projectview/printing/PrintRangeRules.h"
#include "store/project/Codenum.h"
#include "store/project/EditRequest.h"

#include <functional>
#include <string>
#include <vector>

namespace tamrin {

class ChkPoint;
class DivisionTitles;
class EditSessions;
class RixPIO;
class SectionEditOps;
class SYSIO;
struct SectionExportOptions;
class ViewRefresher;

// What one print-all batch came to.
struct PrintAllOutcome {
    bool handed = false;           // the editor has the batch
    codenum section = kNoSection;  // the temporary section it was handed as
    std::vector<std::uint16_t> series; // the sections written, in print order
};

class SectionPrint {
public:
    // The print dialog: fills data's form and the request; false on Cancel.
    using AskRange = std::function<bool(PrintRangeData& data, EditRequest& request)>;

    SectionPrint(RixPIO& store, SYSIO& settings, ChkPoint& checkpoints, SectionEditOps& editing,
                 EditSessions& sessions);
    void setAskRange(AskRange ask) { ask_ = std::move(ask); }
    void setDivisionTitles(DivisionTitles* titles) { titles_ = titles; }
    void setViews(ViewRefresher* views) { views_ = views; }
    // How long the List of Contents pass waits for the editor's page counts.
    void setPageCountTimeLimitMs(int ms) { pageCountLimitMs_ = ms; }
    // The widest section-number form of the project, for the List of Contents.
    void setNumberForm(int form) { numberForm_ = form; }

    // language 1 English, 2 French, 3 both, 4 the division form over rows.
    // Runs the dialog and prints; answers how many sections reached the editor.
    int printSectionRange(int slot, int language, const std::vector<codenum>& rows = {});

    // Mode 2: each section of codes by itself; answers how many reached the editor.
    int printSectionsOneByOne(const std::vector<codenum>& codes, const EditRequest& request);
    // Writes the print-all file of codes and hands it to the editor as a
    // temporary section. External sections are left out (those whose page
    // count is kept in their entry give it to the store).
    PrintAllOutcome buildPrintAllSection(int slot, const std::vector<codenum>& codes, const EditRequest& request);
    // The List of Contents pass of a batch: counts its pages through the
    // editor, builds a List of Contents for printing and puts it into codes
    // (in the old one's place, else first). False when the editor's counts
    // did not come in time (the run stops).
    bool printWithListOfContents(int slot, std::vector<codenum>& codes, const EditRequest& request, int language);

private:
    int numberFormat() const;
    bool isExternal(codenum code);
    // Waits on the event loop until done() holds or limitMs has passed.
    static bool waitUntil(const std::function<bool()>& done, int limitMs);

    RixPIO& store_;
    SYSIO& settings_;
    ChkPoint& checkpoints_;
    SectionEditOps& editing_;
    EditSessions& sessions_;
    AskRange ask_;
    DivisionTitles* titles_ = nullptr;
    ViewRefresher* views_ = nullptr;
    int pageCountLimitMs_ = 120000;
    int numberForm_ = 3;
};

// The print-all file of codes: each section's line text as options say;
// external sections are left out (those that keep their page count in their
// entry give it to the store), and so is a section that cannot be opened.
PrintAllFile collectPrintAllFile(RixPIO& store, const std::vector<codenum>& codes, const SectionExportOptions& options);

// The text that reports a run: how many sections went to the printer, and
// the batches that did not (ANSI, interface language).
std::string printRunSummary(int sent, const std::vector<std::string>& failedBatches);

} // namespace tamrin
