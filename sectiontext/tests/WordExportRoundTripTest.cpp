// Opens the exported RTF in a real word processor: LibreOffice (headless)
// converts every option set's output to text in one run, and the text must
// hold the section's words in order.
#include "sectiontext/export/RtfSectionExport.h"
#include "sectiontext/export/WordExport.h"

#include "sectiontext/tests/RtfTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <memory>

namespace tamrin {
namespace {

using namespace rtftest;

// Four minutes for the single soffice run that converts all option sets together, not for each
// set.
constexpr int kConversionLimitMs = 240000;

// What the one conversion run leaves for the tests. An empty skipReason and an empty failure
// together mean that texts has an entry for every option set.
struct Conversion {
    std::unique_ptr<QTemporaryDir> dir;
    std::map<std::string, QString> texts; // option set name -> converted text
    std::string skipReason;
    std::string failure;
};

// The static local is shared by the suite set-up, which fills it, and the tests, which only read
// it. It also keeps the temporary directory until the program ends.
Conversion& conversion()
{
    static Conversion c;
    return c;
}

// Exports every option set to its own .rtf file, then passes all the files to one soffice process.
// Errors are stored rather than asserted, and the first one ends the run, so each test can report
// it.
void convertAll()
{
    Conversion& c = conversion();
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) {
        c.skipReason = "LibreOffice (soffice) is not installed; scripts/deps.sh installs libreoffice-writer-nogui";
        return;
    }
    c.dir = std::make_unique<QTemporaryDir>();
    const QString root = c.dir->path();
    // A profile of its own inside the temporary directory keeps the run apart from the user's
    // LibreOffice settings and from an instance that is already open.
    QStringList args = {"-env:UserInstallation=" + QUrl::fromLocalFile(root + "/profile").toString(),
                        "--headless", "--norestore", "--nologo", "--convert-to", "txt:Text (encoded):UTF8",
                        "--outdir", root + "/txt"};
    for (const auto& set : optionSets()) {
        SectionExportOptions options;
        set.apply(options);
        WordExport exporter(options, set.formatKind, 0);
        const QString path = root + "/" + set.name + ".rtf";
        // Written as the program writes the file, broken words joined.
        if (writeRtfFile(path.toStdString(), exporter.run(readTestFile(dataPath(set.fixture)))) != err::Ok) {
            c.failure = "cannot write " + path.toStdString();
            return;
        }
        args << path;
    }
    QProcess p;
    // Error output joins standard output, so one readAll gives the whole log for the failure
    // messages.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    if (!p.waitForFinished(kConversionLimitMs)) {
        // The second wait lets the killed process end before its remaining output is read.
        p.kill();
        p.waitForFinished();
        c.failure = "soffice did not finish the conversion in time: " + p.readAll().toStdString();
        return;
    }
    const std::string log = p.readAll().toStdString();
    for (const auto& set : optionSets()) {
        // soffice names each result after its input, so root/name.rtf comes back as
        // root/txt/name.txt. A set that was not converted shows up here as a file that can't be
        // opened.
        QFile f(root + "/txt/" + set.name + ".txt");
        if (!f.open(QIODevice::ReadOnly)) {
            c.failure = std::string("no text from soffice for ") + set.name + "; its output: " + log;
            return;
        }
        c.texts[set.name] = QString::fromUtf8(f.readAll());
    }
}

// Splits at white space and folds case, so titles compare equal whether or not they were
// upper-cased. QChar counts the no-break space as white space, so a hard space also parts two
// words.
QStringList words(const QString& text)
{
    QStringList out;
    QString word;
    for (QChar ch : text) {
        if (ch.isSpace()) {
            if (!word.isEmpty())
                out << word.toCaseFolded();
            word.clear();
        } else {
            word += ch;
        }
    }
    // The last word has no space after it to push it out.
    if (!word.isEmpty())
        out << word.toCaseFolded();
    return out;
}

// The fixture sections' words in reading order (both fixtures say the same).
// "travaux" is broken across two lines in the fixtures and must read whole.
// Hidden spec notes are left out: the text conversion keeps hidden text, and
// the golden files show the hiding.
const char* const kBodyWords[] = {
    "GENERAL", "SUMMARY", "Section", "includes", "hollow", "metal", "doors", "{and}", "Related", "work:",
    "C:\\SPECS\\{08}", "and", "Ça", "va.", "SUBMITTALS", "Submit", "product", "data", "for", "café", "crème",
    "the", "continuation", "of", "the", "paragraph", "travaux", "text.",
};
// Kept apart from the other words because option sets with hidesSpecNotes do not look for them.
const char* const kSpecNoteWords[] = {"Edit", "to", "suit", "the", "project."};
const char* const kTailWords[] = {"PRODUCTS", "MATERIALS", "Steel", "sheet:", "naïve", "façade,", "Élément", "here.",
                                  "Level", "two", "paragraph", "with", "underlined", "words."};

class LibreOfficeRoundTrip : public ::testing::TestWithParam<OptionSet> {
protected:
    // Runs once before the suite's first test, so the slow conversion is not repeated for each
    // option set.
    static void SetUpTestSuite() { convertAll(); }
};

TEST_P(LibreOfficeRoundTrip, ConvertedTextHoldsTheSectionWordsInOrder)
{
    const Conversion& c = conversion();
    // The skip and failure checks must come before texts.at, which throws when the set has no
    // text.
    if (!c.skipReason.empty())
        GTEST_SKIP() << c.skipReason;
    ASSERT_TRUE(c.failure.empty()) << c.failure;
    const OptionSet& set = GetParam();
    const QStringList got = words(c.texts.at(set.name));
    QStringList want;
    for (const char* w : kBodyWords)
        want << QString::fromUtf8(w).toCaseFolded();
    if (!set.hidesSpecNotes)
        for (const char* w : kSpecNoteWords)
            want << QString::fromUtf8(w).toCaseFolded();
    for (const char* w : kTailWords)
        want << QString::fromUtf8(w).toCaseFolded();

    // Looks for each word after the previous match, so extra words such as headers may stand
    // between. The second "the" of "the continuation of the" must therefore be found after "of",
    // not matched to the first one again.
    qsizetype at = 0;
    for (const QString& w : want) {
        const qsizetype found = got.indexOf(w, at);
        ASSERT_GE(found, 0) << "word '" << w.toStdString() << "' missing after word " << at << " in:\n"
                            << got.join(' ').toStdString();
        at = found + 1;
    }
}

// Test names may hold only letters, digits and underscores, so each hyphen of a set's name becomes
// an underscore.
INSTANTIATE_TEST_SUITE_P(OptionSets, LibreOfficeRoundTrip, ::testing::ValuesIn(optionSets()),
                         [](const ::testing::TestParamInfo<OptionSet>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-')
                                     ch = '_';
                             return name;
                         });

} // namespace
} // namespace tamrin
