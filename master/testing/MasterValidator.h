#pragma once
// Checks a master file against the master DTD with OpenSP's onsgmls, found
// by absolute path when the build was configured. The program itself never
// validates; this keeps generated and hand-written test masters honest.
#include <string>

namespace tamrin::testing {

// The absolute path of onsgmls, or empty when configure did not find it.
std::string onsgmlsPath();
// The catalog that resolves the master document type.
std::string masterCatalogPath();

struct ValidationResult {
    bool started = false;
    int exitCode = -1;
    std::string output; // standard output and error together: empty for a valid master
};

// Runs `onsgmls -s -c CATALOG FILE` and waits for it.
ValidationResult validateMaster(const std::string& file);

} // namespace tamrin::testing
