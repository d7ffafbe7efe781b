/*
 * Holds both ends of the project sheet's work: reading every page's values from the store, and
 * writing them back in a fixed order followed by a header refit. One SheetContext passes through
 * all the pages, so a lock refused to one of them is seen by the rest and ends up in the outcome.
 * The refit comes after the pages because it needs the line length that their changes produce.
 */
#include "shell/sheets/ProjectSheetValues.h"

#include "platform/CodePage1252.h"
#include "platform/DecimalText.h"
#include "platform/StringCatalog.h"
#include "shell/sheets/SheetLock.h"
#include "shell/sheets/SheetMessages.h"
#include "store/project/RixPIO.h"
#include "store/undo/ChkPoint.h"
#include "store/undo/CommandLock.h"

namespace tamrin {

void ProjectSheetValues::load(RixPIO& store, int n, SheetMessages& messages, int numberForm)
{
    slot = n;
    general.load(store, n);
    pageFormat.load(store, n, messages.lineLength(n));
    paraFormat.load(store, n);
    font.load(store, n);
    header.load(store, n);
    listOfContents.load(store, n, numberForm);
}

ProjectSheetOutcome ProjectSheetValues::apply(RixPIO& store, ChkPoint* checkpoints, SheetMessages& messages,
                                              const ProjectPPHeader::Ask& ask)
{
    SheetContext context{store, checkpoints, slot};
    ProjectSheetOutcome outcome;
    // A project another command is at work on is left as it is.
    if (checkpoints && checkpoints->heldCommand(slot) != 0) {
        outcome.refused = true;
        return outcome;
    }
    const int titleChanged = general.apply(context);
    const int widthChanged = pageFormat.apply(context);
    paraFormat.apply(context);
    const int fontChanged = font.apply(context, true);
    const int typeChanged = header.apply(context, messages, ask);
    listOfContents.apply(context);
    // Width, font and layout type are the changes that can leave the layout out of step with the
    // line; without one, lineLength stays -1 and refit stays NotNeeded.
    if (!context.refused && (widthChanged || fontChanged || typeChanged)) {
        outcome.lineLength = messages.lineLength(slot);
        outcome.refit = refitProjectHeader(context, outcome.lineLength);
        if (outcome.refit == RefitResult::Refitted)
            messages.headerLayoutChanged(slot);
    }
    if (titleChanged)
        messages.refreshProjectWindows();
    // Read last, since the refit takes a lock of its own and may set refused too.
    outcome.refused = context.refused;
    return outcome;
}

RefitResult refitProjectHeader(SheetContext& context, int lineLength)
{
    ProjectHeader& header = *context.store.slot(context.slot).header;
    const HdrLayout layout = effectiveProjectLayout(header);
    if (lineLength == -1 || lineLength == layout.width)
        return RefitResult::NotNeeded;
    // Fitting is tried on a copy, so the Kept returns leave the stored header as it was.
    HdrLayout fitted = layout;
    // The cast would wrap a large length, 300 becoming 44, so the range test looks at the uncast
    // lineLength, and does so before fitToWidth runs.
    fitted.width = static_cast<std::uint8_t>(lineLength);
    if (lineLength < 1 || lineLength > HdrLayout::kMaxWidth || !fitted.fitToWidth())
        return RefitResult::Kept;
    SheetLock lock(context, cmd::PrjPropHeader);
    if (!lock.take(CommandLockKind::Header))
        return RefitResult::Kept;
    if (header.customLayout) {
        header.layout = fitted;
    } else {
        ChkPoint::traceChange(context.slot, RixPIO::kTraceHeader, {});
        // The packed word of the other type stays the header's own.
        if (fitted.layoutType > 1)
            fitted.packedType1 = header.layout.packedType1;
        else
            fitted.packedType2 = header.layout.packedType2;
        header.layout = fitted;
        // From here on the project has a layout of its own, so the next refit takes the branch
        // above and replaces header.layout directly.
        header.customLayout = 1;
    }
    markProjectModified(context);
    return RefitResult::Refitted;
}

std::string refitKeptMessage(int lineLength)
{
    const std::string n = decimalText(lineLength);
    if (interfaceLanguage() == French)
        return utf8ToAnsi("La disposition de l'en-tête ne peut pas être ajustée à une ligne de " + n +
                          " caractères : elle est gardée telle quelle.");
    return "The header layout cannot be fitted to a line of " + n + " characters: it is kept as it was.";
}

std::string sheetRefusedMessage()
{
    if (interfaceLanguage() == French)
        return utf8ToAnsi("Une autre commande travaille sur le projet : rien n'a été modifié. Réessayez dans un "
                          "moment.");
    return commandRefusedText("apply the project's properties");
}

} // namespace tamrin
