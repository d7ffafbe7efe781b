// The header layout asks the printer through the interface the application
// fills in, so the store itself needs no display and no printing library.
#include "store/headers/HDRUtils.h"

#include "platform/PrinterText.h"

namespace tamrin {

int printerTextWidth(int width, int pointSize, std::string_view faceName)
{
    return printerText().printerTextWidth(width, pointSize, faceName);
}

} // namespace tamrin
