#pragma once
// Update issues of the master: an approval date maps to the end date of the
// issue it was published in.
#include <string>
#include <string_view>

namespace tamrin {

// The end date of the update issue of `approvalDate` (compared by its first
// 7 characters, "YYYY-MM"), or the approval date itself when it falls in no
// issue. `note`, when given, receives the trace note of the row.
std::string issueDateOf(std::string_view approvalDate, std::string* note = nullptr);

} // namespace tamrin
