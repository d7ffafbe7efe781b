// rixtool rtf, html and find spread their files over threads: over converted
// sections in both languages with unreadable, empty, cut and odd files among
// them, every number of threads writes what one thread writes, byte for byte,
// on standard output and standard error, and ends with the same exit code.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kTimeLimitMs = 120000;

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};

ToolRun runRixtool(const QStringList& args, int threads)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("RIXTOOL_THREADS"), QString::number(threads));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(RIXTOOL_PATH), args);
    ToolRun r;
    if (!p.waitForFinished(kTimeLimitMs) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class RixtoolThreads : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        const std::string root = dir_->path().toStdString();
        QProcess corpus;
        corpus.start(QStringLiteral(RIXTOOL_PATH),
                     {QStringLiteral("corpus"), QString::fromStdString(root + "/corpus"), QStringLiteral("40")});
        corpusMade_ = corpus.waitForFinished(kTimeLimitMs) && corpus.exitCode() == 0;
        if (!corpusMade_) return;
        const std::vector<std::string> en = filesIn(root + "/corpus/en");
        const std::vector<std::string> fr = filesIn(root + "/corpus/fr");

        // Files a user can name by mistake, and a section whose export warns.
        std::ofstream(root + "/empty.mas");
        std::mt19937 rng(48);
        std::string noise(4096, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng());
        std::ofstream(root + "/random.mas", std::ios::binary) << noise;
        const std::string whole = readFile(en[3]);
        std::ofstream(root + "/cut.mas", std::ios::binary) << whole.substr(0, whole.size() / 2);
        std::ofstream(root + "/cut-head.mas", std::ios::binary) << whole.substr(0, 40);
        ::mkdir((root + "/folder.mas").c_str(), 0700);
        ::mkfifo((root + "/pipe.mas").c_str(), 0600);
        std::string warned = readFile(TAMRIN_SOURCE_DIR "/sectiontext/tests/data/rtf/section-f0.mas");
        const std::string before = std::string(1, '\0') + "PART 2 - PRODUCTS\r\n";
        if (const std::size_t at = warned.find(before); at != std::string::npos)
            warned.insert(at, std::string(1, '\0') + "\x03\r\n");
        std::ofstream(root + "/warned.mas", std::ios::binary) << warned;

        const std::string data = TAMRIN_SOURCE_DIR "/sectiontext/tests/data/";
        const std::vector<std::string> odd = {
            root + "/empty.mas",  root + "/missing.mas", root + "/folder.mas", root + "/pipe.mas",
            root + "/random.mas", root + "/cut.mas",     root + "/cut-head.mas", root + "/warned.mas",
            data + "sections/en_format0.mas", data + "sections/fr_format1.mas", data + "sections/tables.mas",
            data + "sections/left_column.mas", data + "rtf/section-f1.mas",
        };
        // Odd files among the sections, one every few, some side by side.
        std::size_t next = 0;
        for (std::size_t i = 0; i < en.size(); ++i) {
            files_ << QString::fromStdString(en[i]) << QString::fromStdString(fr[i]);
            if (i % 3 == 1 && next < odd.size()) files_ << QString::fromStdString(odd[next++]);
            if (i % 7 == 5 && next < odd.size()) files_ << QString::fromStdString(odd[next++]);
        }
        while (next < odd.size())
            files_ << QString::fromStdString(odd[next++]);
        files_ << QString::fromStdString(root + "/empty.mas");
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
        files_.clear();
    }

    static QTemporaryDir* dir_;
    static bool corpusMade_;
    static QStringList files_;
};

QTemporaryDir* RixtoolThreads::dir_ = nullptr;
bool RixtoolThreads::corpusMade_ = false;
QStringList RixtoolThreads::files_;

TEST_F(RixtoolThreads, EveryNumberOfThreadsWritesWhatOneThreadWrites)
{
    ASSERT_TRUE(corpusMade_);
    const struct {
        QStringList before; // the command and its arguments before the files
        const char* perFile; // in the output once a file that could be read
    } commands[] = {
        {{"rtf"}, "{\\rtf1"},
        {{"html"}, "</BODY></HTML>"},
        {{"find", "the"}, "[paragraph]"},
        {{"find", "--case", "--words", "les"}, "[paragraph]"},
        {{"find", "paint"}, "paint"},
        {{"find", "zzqxj"}, "0 hits"},
    };
    for (const auto& c : commands) {
        const QStringList args = c.before + files_;
        const std::string what = c.before.join(' ').toStdString();
        const ToolRun one = runRixtool(args, 1);
        // The run shows output, the messages of the odd files, and failure.
        ASSERT_NE(one.out.find(c.perFile), std::string::npos) << what;
        for (const char* named : {"empty.mas", "missing.mas", "folder.mas", "pipe.mas"})
            EXPECT_NE(one.err.find(named), std::string::npos) << what << ": " << named << " not named";
        EXPECT_NE(one.exitCode, 0) << what;
        if (c.before[0] == "rtf") { // the library's log, through the workers too
            EXPECT_NE(one.err.find("REPLACEMENTNULLSTRINGCODE"), std::string::npos) << what;
        }
        EXPECT_NE(one.exitCode, -1) << what << ": did not end";
        for (const int threads : {2, 3, 8}) {
            const ToolRun many = runRixtool(args, threads);
            EXPECT_EQ(many.exitCode, one.exitCode) << what << ", " << threads << " threads";
            EXPECT_TRUE(many.out == one.out) << what << ", " << threads << " threads: standard output differs";
            EXPECT_EQ(many.err, one.err) << what << ", " << threads << " threads";
        }
    }
}

// rixtool mas converts on one thread unless RIXTOOL_THREADS asks for more;
// read on one thread and laid out on another, a master long enough for that
// converts to the same bytes, in both languages.
TEST_F(RixtoolThreads, MasWritesTheSameOnOneThreadAndOnTwo)
{
    const std::string master = dir_->path().toStdString() + "/master.sgm";
    QProcess gen;
    gen.setStandardOutputFile(QString::fromStdString(master));
    gen.start(QStringLiteral(RIXTOOL_PATH), {QStringLiteral("genmaster"), QStringLiteral("30")});
    ASSERT_TRUE(gen.waitForFinished(kTimeLimitMs) && gen.exitCode() == 0);
    ASSERT_GT(std::filesystem::file_size(master), std::uintmax_t{256} << 10) << "too short to be read ahead";
    for (const QStringList& args : {QStringList{"mas", QString::fromStdString(master)},
                                    QStringList{"mas", QString::fromStdString(master), "fr"}}) {
        const ToolRun one = runRixtool(args, 1);
        ASSERT_EQ(one.exitCode, 0) << args.join(' ').toStdString() << ": " << one.err;
        EXPECT_GT(one.out.size(), std::size_t{100000});
        const ToolRun two = runRixtool(args, 2);
        EXPECT_EQ(two.exitCode, one.exitCode);
        EXPECT_TRUE(two.out == one.out) << args.join(' ').toStdString() << ": two threads wrote other bytes";
        EXPECT_EQ(two.err, one.err);
    }
}

} // namespace
