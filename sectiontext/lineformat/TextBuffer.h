#pragma once
// Operations on terminated strings held in fixed buffers (record fields, line
// buffers). Case conversion uses the OEM tables of OemCase.h.
#include <cstddef>

namespace tamrin {

// Inserts text into the terminated string in buffer (bufferSize bytes). A
// position at or past the string's end appends (no padding). Returns 0 and
// leaves the buffer alone when the result and its terminator would not fit,
// when position is negative or at/after bufferSize - 1, or when buffer holds
// no terminator; 1 otherwise.
int insertAtPosition(char* buffer, const char* text, int position, std::size_t bufferSize);

// In-place case conversion of a terminated string; both return 0.
int strUpper(char* text);
int strLower(char* text);

} // namespace tamrin
