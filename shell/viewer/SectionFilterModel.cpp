// Before any Qt header: the master's layout engine has a member named emit.
#include "master/parser/SGMLParser.h"
#include "shell/viewer/SectionFilterModel.h"

#include "platform/AppSingletons.h"
#include "platform/CodePage1252Qt.h"
#include "store/project/StructuredText.h"
#include "sectiontext/meta/ItemElement.h"

namespace tamrin {
namespace {

// Stops at the first zero byte or at size, whichever comes first, so a field filled to its last
// byte needs no terminator. With size 4, the bytes A, B, 0, C give "AB".
std::string fixed(const char* field, std::size_t size)
{
    std::size_t n = 0;
    while (n < size && field[n])
        ++n;
    return std::string(field, n);
}

// Copies a summary into entries that own their strings, so nothing in the lists points back into
// the parser's items. The dynamic type of an item decides which texts are filled; an item of none
// of the three types still gives an entry, with an empty text.
std::vector<SummaryEntry> entriesOf(const ItemSummary& summary)
{
    std::vector<SummaryEntry> out;
    for (const auto& item : summary.items) {
        SummaryEntry e;
        e.inGeneral = item->firstPart != 0;
        e.uses = item->occurrenceCount;
        if (const auto* s = dynamic_cast<const StandSummElem*>(item.get())) {
            e.text = std::string(s->keyView());
            e.designationKind = s->bracketKind;
            for (std::size_t i = 0; i < 3; ++i)
                e.shortTexts[i] = fixed(s->bracketParts[i], sizeof s->bracketParts[i]);
        } else if (const auto* r = dynamic_cast<const RefIDElem*>(item.get())) {
            e.text = std::string(r->numberText());
            e.title = fixed(r->title, sizeof r->title);
        } else if (const auto* n = dynamic_cast<const StdNoElem*>(item.get())) {
            e.text = std::string(n->numberText());
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Cuts n into count groups of two characters, with a space before the second and third and a point
// before each later one: "0123456789" with count 5 becomes "01 23 45.67.89". The caller has to
// pass a count that fits the length, since substr throws when it starts past the end.
QString pairs(std::string_view n, std::size_t count)
{
    QString out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += i < 3 ? ' ' : '.';
        out += ansiToQString(n.substr(2 * i, 2));
    }
    return out;
}

} // namespace

// The references and their two counters depend on french, which selects the summary by index; the
// standards are the same in both languages. The statistics come from the caller because the parser
// is not asked for them here.
SectionFilterData filterDataFromParser(SGMLParser& parser, const SectionStatisticsArea& statistics, bool french)
{
    SectionFilterData d;
    d.statistics = statistics;
    const SRSummary& standards = parser.standardsSummary();
    const SRSummary& references = parser.referenceSummary(french ? 1 : 0);
    d.standardsFirst = standards.firstCounter;
    d.standardsSecond = standards.secondCounter;
    d.referencesFirst = references.firstCounter;
    d.referencesSecond = references.secondCounter;
    d.standards = entriesOf(standards);
    d.references = entriesOf(references);
    d.number = fixed(parser.header().number, sizeof parser.header().number);
    return d;
}

// Without a parser the lists and the number stay empty, the four counters stay 0, and french has
// no effect.
SectionFilterData lastReadFilterData(bool french)
{
    if (SGMLParser* parser = appSingleton<SGMLParser>())
        return filterDataFromParser(*parser, lastStructuredStatistics(), french);
    SectionFilterData data;
    data.statistics = lastStructuredStatistics();
    return data;
}

// The limit is for display only, so sums have to be made from the raw counts before they come
// here. 1000 gives "999"; a negative value is printed as it is.
QString countText(int value)
{
    if (value > 999)
        value = 999;
    return value == 0 ? QString() : QString::number(value);
}

// Examples by length: "012345" gives "01 23 45", and "01234567" gives "01 23 45.67". Eight
// characters with a space in third place, as in "01 23 45", are already spaced and pass unchanged.
// With nine, the seventh character is dropped and a point put in its place. Any other length, zero
// included, is shown as it came.
QString filterCaption(std::string_view number, bool french)
{
    QString shown;
    switch (number.size()) {
    case 6: shown = pairs(number, 3); break;
    case 8:
        shown = number[2] != ' ' ? pairs(number.substr(0, 6), 3) + '.' + ansiToQString(number.substr(6, 2))
                                 : ansiToQString(number);
        break;
    case 9: shown = pairs(number.substr(0, 6), 3) + '.' + ansiToQString(number.substr(7, 2)); break;
    case 10: shown = pairs(number, 5); break;
    default: shown = ansiToQString(number);
    }
    return (french ? QStringLiteral("Section à structure taggée ") : QStringLiteral("Filter structured section ")) +
           shown;
}

QString standardsCaption(std::string_view number, bool french)
{
    return (french ? QStringLiteral("Références aux normes dans ") : QStringLiteral("Standards in section ")) +
           ansiToQString(number);
}

QString referencesCaption(std::string_view number, bool french)
{
    return (french ? QStringLiteral("Références aux sections dans ") : QStringLiteral("Section references in ")) +
           ansiToQString(number);
}

// The titles stand in the order of the cells countRows fills, so a column moved here has to move
// there too.
std::vector<ListColumn> countColumns(bool french)
{
    const Qt::Alignment left = Qt::AlignLeft, right = Qt::AlignRight;
    if (french)
        return {{"Partie", left, 81}, {QStringLiteral("Type de données"), left, 95}, {QStringLiteral("Privé"), right, 41},
                {"Public", right, 41}, {"Les deux", right, 55}, {"Total", right, 0}};
    return {{"Part", left, 70}, {"Data Type", left, 90}, {"Private", right, 48},
            {"Public", right, 48}, {"Both", right, 48}, {"Total", right, 0}};
}

// The three columns match the cells of summaryRows: text, general flag, uses.
std::vector<ListColumn> summaryColumns(bool standards, bool french)
{
    const QString first = standards ? (french ? "Norme" : "Standard") : QStringLiteral("Section");
    return {{first, Qt::AlignLeft, 239},
            {french ? "Partie 1?" : "In Gen'l?", Qt::AlignHCenter, 55},
            {french ? "Usages" : "# Uses", Qt::AlignLeft, 46}};
}

// Builds one row for the introduction's notes, then for each of the three parts an empty row and
// four kinds: 1 + 3 * (1 + 4) = 16.
std::vector<std::array<QString, 6>> countRows(const SectionStatisticsArea& statistics, bool french)
{
    using Kind = SectionStatistics::Kind;
    const QString kindNames[4] = {french ? "Paragraphe" : "Paragraph", french ? "Sous-paragraphe" : "Sub-Paragraph",
                                  french ? "Option" : "Option Field", french ? QStringLiteral("Rédacteur") : "Spec Note"};
    // Read with the same index as kindNames, so both arrays must keep the same order.
    const Kind kinds[4] = {SectionStatistics::Paragraphs, SectionStatistics::SubParagraphs,
                           SectionStatistics::TextElements, SectionStatistics::SpecNotes};
    auto counts = [](const TagStatistics& t, const QString& part, const QString& kind) {
        // The total is summed first and limited afterwards: 600 private and 600 public show as
        // 600, 600, an empty cell and 999.
        return std::array<QString, 6>{part, kind, countText(t.privateCount), countText(t.publicCount),
                                      countText(t.unmarkedCount),
                                      countText(t.privateCount + t.publicCount + t.unmarkedCount)};
    };
    std::vector<std::array<QString, 6>> rows;
    rows.push_back(counts(statistics.records[SectionStatisticsArea::Notes][SectionStatistics::SpecNotes],
                          "Introduction", kindNames[3]));
    const QString parts[3] = {french ? QStringLiteral("GÉNÉRALITÉS") : "GENERAL", french ? "PRODUITS" : "PRODUCTS",
                              french ? QStringLiteral("EXÉCUTION") : "EXECUTION"};
    for (int p = 0; p < 3; ++p) {
        rows.push_back({});
        // Relies on the records of the three parts following one another from Part1 on.
        const SectionStatistics& part = statistics.records[static_cast<std::size_t>(SectionStatisticsArea::Part1 + p)];
        for (int k = 0; k < 4; ++k)
            rows.push_back(counts(part[kinds[k]], k == 0 ? parts[p] : QString(), kindNames[k]));
    }
    return rows;
}

// The buttons follow the raw totals of the statistics, not the summary counters or the number of
// entries in the lists.
FilterTotals filterTotals(const SectionFilterData& d)
{
    FilterTotals t;
    t.statics = {countText(d.standardsFirst), countText(d.statistics.standardRefTotal), countText(d.standardsSecond),
                 countText(d.referencesFirst), countText(d.statistics.sectionRefTotal), countText(d.referencesSecond)};
    t.standardsButton = d.statistics.standardRefTotal > 0;
    t.referencesButton = d.statistics.sectionRefTotal > 0;
    return t;
}

std::vector<std::array<QString, 3>> summaryRows(const std::vector<SummaryEntry>& entries, bool standards, bool french)
{
    std::vector<std::array<QString, 3>> rows;
    for (const SummaryEntry& e : entries) {
        std::string text = e.text;
        if (standards) {
            // A designation of kind 2 is joined to its bracketed parts by a hyphen, the others by
            // a space. Text X of kind 2 with parts A and B becomes "X-[A], [B]".
            text += e.designationKind == 2 ? "-" : " ";
            if (!e.shortTexts[0].empty())
                text += "[" + e.shortTexts[0] + "]";
            for (std::size_t i = 1; i < e.shortTexts.size(); ++i)
                if (!e.shortTexts[i].empty())
                    text += ", [" + e.shortTexts[i] + "]";
        } else if (!e.title.empty()) {
            text += " - " + e.title;
        }
        const QString general = e.inGeneral ? (french ? "oui" : "YES") : (french ? "non-" : "-no-");
        // An entry marked as in general has one use taken off the count: 3 uses show as 2, and a
        // single use leaves the cell empty.
        rows.push_back({ansiToQString(text), general, countText(e.inGeneral ? e.uses - 1 : e.uses)});
    }
    return rows;
}

} // namespace tamrin
