#pragma once
// The values of every page of the project property sheet, loaded from the
// project when the sheet opens and applied after OK, page after page.
#include "shell/sheets/ProjectPPFont.h"
#include "shell/sheets/ProjectPPGeneral.h"
#include "shell/sheets/ProjectPPHeader.h"
#include "shell/sheets/ProjectPPListOfContents.h"
#include "shell/sheets/ProjectPPPageFormat.h"
#include "shell/sheets/ProjectPPParaFormat.h"

#include <string>

namespace tamrin {

class ChkPoint;
class RixPIO;
class SheetMessages;
struct HdrLayout;
struct SheetContext;

enum class RefitResult { NotNeeded, Refitted, Kept };

struct ProjectSheetOutcome {
    bool refused = false;         // another command held the project's lock: nothing changed
    RefitResult refit = RefitResult::NotNeeded;
    int lineLength = -1;          // the length the layout was (or could not be) fitted to
};

struct ProjectSheetValues {
    int slot = 0;
    ProjectPPGeneral general;
    ProjectPPPageFormat pageFormat;
    ProjectPPParaFormat paraFormat;
    ProjectPPFont font;
    ProjectPPHeader header;
    ProjectPPListOfContents listOfContents;

    // numberForm: the project view's widest section number form, -1 without a view.
    void load(RixPIO& store, int slot, SheetMessages& messages, int numberForm = -1);
    // The pages in order, the header refit, then the windows told. ask puts
    // the header page's width offer to the writer.
    ProjectSheetOutcome apply(RixPIO& store, ChkPoint* checkpoints, SheetMessages& messages,
                              const ProjectPPHeader::Ask& ask = [](const std::string&) { return false; });
};

// Fits the project's header layout to lineLength when it differs from the
// layout's width; kept unchanged (Kept) when the length is outside the header
// grid or the layout cannot take it.
RefitResult refitProjectHeader(SheetContext& context, int lineLength);

// The sentence that says a refit could not be made (interface language, ANSI).
std::string refitKeptMessage(int lineLength);
// The sentence that says another command held the project.
std::string sheetRefusedMessage();

} // namespace tamrin
