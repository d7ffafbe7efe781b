/*
 * Keeps the current measure as an unowned pointer that is never null, falling back to one that
 * answers -1.
 */
#include "platform/PrinterText.h"

namespace tamrin {
namespace {

class NoPrinter final : public PrinterText {
public:
    int printerTextWidth(int, int, std::string_view) override { return -1; }
};

NoPrinter noPrinter;
PrinterText* current = &noPrinter;

} // namespace

PrinterText& printerText() { return *current; }
void setPrinterText(PrinterText* p) { current = p ? p : &noPrinter; }

} // namespace tamrin
