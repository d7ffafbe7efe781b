/*
 * Moves a PDF name into and out of a NUL-ended fixed field.
 */
#include "store/project/EditRequest.h"

#include "platform/FixedField.h"

#include <algorithm>

namespace tamrin {

void EditRequest::setPdfName(std::string_view name) { copyToField(pdfName, name.substr(0, name.find('\0'))); }

// The view points into pdfName and must not outlive it.
std::string_view EditRequest::pdfNameText() const
{
    const auto end = std::find(pdfName.begin(), pdfName.end(), '\0');
    return {pdfName.data(), static_cast<std::size_t>(end - pdfName.begin())};
}

} // namespace tamrin
