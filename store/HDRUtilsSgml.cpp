// SGML section headers are read through the master parser's header pass.
#include "store/HDRUtils.h"

namespace tamrin {

bool HDRUtils::readSgmlHeader(const std::string&, std::string_view) { return false; }

} // namespace tamrin
