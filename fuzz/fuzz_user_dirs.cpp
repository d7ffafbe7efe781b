// The documents folder read from a user-dirs file, against the folder Qt
// names for the same file: any difference aborts. Inputs Qt reads as another
// encoding (a UTF-16 or UTF-32 mark) or as invalid UTF-8 (it puts a
// replacement character in) are not compared, only read.
#include "platform/KnownFolders.h"
#include "platform/testing/TempFolder.h"

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool comparable(const std::string& text)
{
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") || text.starts_with(std::string("\0\0", 2)))
        return false;
    return QString::fromUtf8(text).toUtf8().toStdString() == text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const tamrin::testing::TempFolder folder("fuzz-user-dirs");
    static const bool set = [] {
        ::setenv("HOME", folder.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        return true;
    }();
    (void)set;
    const std::string text(reinterpret_cast<const char*>(data), size);
    folder.write("user-dirs.dirs", text);
    const std::string ours = tamrin::documentsFolder();
    if (!comparable(text))
        return 0;
    std::string qt =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).toStdString();
    while (qt.size() > 1 && qt.back() == '/')
        qt.pop_back();
    if (ours != qt) {
        std::fprintf(stderr, "documents folder %s, Qt names %s\n", ours.c_str(), qt.c_str());
        std::abort();
    }
    return 0;
}
