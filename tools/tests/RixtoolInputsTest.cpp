// Every rixtool subcommand on inputs a user can hand it by mistake: a folder,
// a FIFO with no writer, an empty file, random bytes and a missing file. Each
// run must end within the time limit without a crash; when nothing could be
// read it must fail with a message on standard error that names the file.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTimeLimitMs = 5000;

struct Subcommand {
    const char* name;
    std::vector<std::string> before; // arguments in front of the file
};

void PrintTo(const Subcommand& sub, std::ostream* os) { *os << sub.name; }

// Every subcommand that reads a file (genmaster only writes one).
const Subcommand kSubcommands[] = {
    {"meta", {}},   {"direct", {}},          {"rtf", {}},    {"mas", {}},    {"dump", {}},
    {"sgml", {}},   {"events", {}},          {"header", {}}, {"tags", {}},   {"project", {"dump"}},
    {"find", {"paint"}}, {"refs", {}}, {"html", {}},
};

struct Input {
    const char* kind;
    std::string path;
    bool readable; // whether the tool can read anything at all
};

class RixtoolInputs : public ::testing::TestWithParam<Subcommand> {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const std::string root = dir_->path().toStdString();
        std::ofstream(root + "/empty.mas");
        std::mt19937 rng(16);
        std::string noise(4096, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng());
        std::ofstream(root + "/random.bin", std::ios::binary) << noise;
        ::mkdir((root + "/folder.sgm").c_str(), 0700);
        fifoMade_ = ::mkfifo((root + "/pipe.sgm").c_str(), 0600) == 0;
        inputs_ = {
            {"folder", root + "/folder.sgm", false},  {"fifo", root + "/pipe.sgm", false},
            {"empty", root + "/empty.mas", false},    {"random", root + "/random.bin", true},
            {"missing", root + "/missing.sgm", false},
        };
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }

    static QTemporaryDir* dir_;
    static bool fifoMade_;
    static std::vector<Input> inputs_;
};

QTemporaryDir* RixtoolInputs::dir_ = nullptr;
bool RixtoolInputs::fifoMade_ = false;
std::vector<Input> RixtoolInputs::inputs_;

TEST_P(RixtoolInputs, EndsInTimeWithAMessageAndFailsWhenNothingWasRead)
{
    ASSERT_TRUE(fifoMade_);
    const Subcommand& sub = GetParam();
    for (const Input& input : inputs_) {
        QStringList args{QString::fromLatin1(sub.name)};
        for (const std::string& a : sub.before)
            args << QString::fromStdString(a);
        args << QString::fromStdString(input.path);
        const std::string what = std::string(sub.name) + " on " + input.kind;

        QProcess p;
        p.start(QStringLiteral(RIXTOOL_PATH), args);
        ASSERT_TRUE(p.waitForStarted()) << what;
        if (!p.waitForFinished(kTimeLimitMs)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << what << ": still running after " << kTimeLimitMs << " ms";
            continue;
        }
        const std::string err = p.readAllStandardError().toStdString();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit) << what << " crashed:\n" << err;
        if (input.readable) {
            // find ends with 1 when it found nothing, and says so.
            const bool nothingFound = p.exitCode() == 1 && p.readAllStandardOutput().toStdString() == "0 hits\n";
            if (p.exitCode() != 0 && !nothingFound) {
                EXPECT_FALSE(err.empty()) << what << ": failed without saying why";
            }
            continue;
        }
        EXPECT_NE(p.exitCode(), 0) << what << ": reported success";
        EXPECT_NE(err.find(input.path), std::string::npos) << what << ": the message does not name the file:\n"
                                                            << err;
    }
}

// Every reader of a section's text takes at most the 64 MiB a section may
// hold, like the store: a larger file is refused with a message naming it.
TEST(RixtoolSectionBound, SectionReadersRefuseATextOverTheBound)
{
    QTemporaryDir dir;
    const std::string big = dir.path().toStdString() + "/big.mas";
    {
        std::ofstream out(big, std::ios::binary);
        out << std::string(1, '\0') << "PART 1 - GENERAL\r\n";
    }
    ASSERT_EQ(::truncate(big.c_str(), (std::int64_t{64} << 20) + 1), 0); // sparse: nothing written
    const std::vector<std::vector<std::string>> readers = {{"meta"}, {"direct"}, {"rtf"},  {"html"},
                                                           {"find", "paint"}, {"refs"}};
    for (const auto& reader : readers) {
        QStringList args;
        for (const std::string& a : reader)
            args << QString::fromStdString(a);
        args << QString::fromStdString(big);
        QProcess p;
        p.start(QStringLiteral(RIXTOOL_PATH), args);
        ASSERT_TRUE(p.waitForFinished(kTimeLimitMs)) << reader[0];
        EXPECT_NE(p.exitCode(), 0) << reader[0];
        EXPECT_NE(p.readAllStandardError().toStdString().find(big), std::string::npos) << reader[0];
    }
}

// What the libraries write to the program's log reaches standard error: a
// line holding only the empty-value code is worth a log line to the export.
TEST(RixtoolLog, LibraryWarningsGoToStandardError)
{
    std::ifstream in(std::string(TAMRIN_SOURCE_DIR) + "/sectiontext/tests/data/rtf/section-f0.mas", std::ios::binary);
    std::string section{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string before = std::string(1, '\0') + "PART 2 - PRODUCTS\r\n";
    const std::size_t at = section.find(before);
    ASSERT_NE(at, std::string::npos);
    section.insert(at, std::string(1, '\0') + "\x03\r\n");
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/warn.mas";
    std::ofstream(path, std::ios::binary) << section;
    for (const char* sub : {"rtf", "direct"}) {
        QProcess p;
        p.start(QStringLiteral(RIXTOOL_PATH), {QString::fromLatin1(sub), QString::fromStdString(path)});
        ASSERT_TRUE(p.waitForFinished(kTimeLimitMs)) << sub;
        EXPECT_EQ(p.exitCode(), 0) << sub;
        EXPECT_NE(p.readAllStandardError().toStdString().find("a single REPLACEMENTNULLSTRINGCODE character"),
                  std::string::npos)
            << sub;
    }
}

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

ToolRun runRixtool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(RIXTOOL_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(kTimeLimitMs)) return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// The exports over several files in one run: each readable file's export in
// turn, one that cannot be read named and passed over, and the run failed.
TEST(RixtoolManyFiles, ExportsEachFileAndNamesTheOneItCannotRead)
{
    const QString section = QStringLiteral(TAMRIN_SOURCE_DIR "/sectiontext/tests/data/sections/en_format1.mas");
    const QString missing = QStringLiteral("/nonexistent/missing.mas");
    const struct {
        const char* command;
        const char* perFile; // once in each file's export
    } cases[] = {{"rtf", "{\\rtf1"}, {"html", "</BODY></HTML>"}};
    for (const auto& c : cases) {
        const ToolRun one = runRixtool({QString::fromLatin1(c.command), section});
        const ToolRun many = runRixtool({QString::fromLatin1(c.command), section, missing, section});
        EXPECT_EQ(one.exitCode, 0) << c.command;
        EXPECT_EQ(many.exitCode, 1) << c.command;
        EXPECT_EQ(many.out, one.out + one.out) << c.command;
        EXPECT_NE(many.err.find("missing.mas"), std::string::npos) << c.command << many.err;
        EXPECT_NE(one.out.find(c.perFile), std::string::npos) << c.command;
    }
}

// The corpus of converted sections: one file a section in each language,
// the same bytes for the same count and seed; a folder that cannot be made
// is named.
TEST(RixtoolCorpus, WritesEachSectionOnceInEachLanguage)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    const ToolRun first = runRixtool({QStringLiteral("corpus"), dir.path() + "/a", QStringLiteral("3"), QStringLiteral("9")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("3 English and 3 French sections"), std::string::npos) << first.out;
    ASSERT_EQ(runRixtool({QStringLiteral("corpus"), dir.path() + "/b", QStringLiteral("3"), QStringLiteral("9")}).exitCode, 0);
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    for (const char* language : {"/en/", "/fr/"})
        for (const char* name : {"0001.mas", "0002.mas", "0003.mas"}) {
            const std::string a = bytes(root + "/a" + language + name);
            EXPECT_EQ(a.substr(0, 2), std::string("\0\x03", 2)) << language << name << ": a section text";
            EXPECT_EQ(a, bytes(root + "/b" + language + name)) << language << name;
        }
    EXPECT_NE(bytes(root + "/a/en/0001.mas"), bytes(root + "/a/fr/0001.mas"));
    std::ofstream(root + "/file") << "x";
    const ToolRun blocked = runRixtool({QStringLiteral("corpus"), dir.path() + "/file", QStringLiteral("3")});
    EXPECT_EQ(blocked.exitCode, 1);
    EXPECT_NE(blocked.err.find(root + "/file"), std::string::npos) << blocked.err;
    EXPECT_EQ(runRixtool({QStringLiteral("corpus"), dir.path() + "/c", QStringLiteral("0")}).exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(Subcommands, RixtoolInputs, ::testing::ValuesIn(kSubcommands),
                         [](const ::testing::TestParamInfo<Subcommand>& info) { return std::string(info.param.name); });

} // namespace
