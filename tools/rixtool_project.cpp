// rixtool project dump FILE: lists the records of a project file.
#include "store/file/DiskProjectFile.h"
#include "store/project/ProjectDump.h"
#include "tools/RixtoolCommand.h"

#include <iostream>

namespace {

// Opens a project file for reading and lists its records on standard output. Opening and dumping
// each return an error code, and either failure is reported with its code and ends with 1.
int run(const rixtool::Args& args)
{
    if (args.size() != 2 || args[0] != "dump") {
        std::cerr << "usage: rixtool project dump FILE\n";
        return 2;
    }
    std::unique_ptr<tamrin::DiskProjectFile> file;
    std::string why;
    // A nonzero code enters the branch, where why supplies the message.
    if (const tamrin::StoreError e = tamrin::DiskProjectFile::openForReading(args[1], file, &why)) {
        std::cerr << "rixtool project: " << why << "; error=" << e << "\n";
        return 1;
    }
    // Ownership of the open file passes to the dump, so file must not be used after this call.
    const tamrin::StoreError e = tamrin::dumpProjectFile(std::move(file), std::cout);
    if (e != tamrin::err::Ok) {
        std::cerr << "rixtool project: '" << args[1] << "' is damaged: a record could not be read; error=" << e
                  << "\n";
        return 1;
    }
    return 0;
}

static rixtool::Register reg("project", {"project dump FILE", "list the records of a project file (.spp)", run});

} // namespace
