#pragma once
// Storing a section's rewritten text as its new version, shared by the
// project-wide rewrites (find and replace, renumbering, upper-cased titles).
#include "platform/StoreError.h"
#include "store/project/Codenum.h"
#include "store/undo/CommandId.h"

#include <cstdint>
#include <string>

namespace tamrin {

class ChkPoint;
class RixPIO;

// text replaces the open text of code (opened by the caller) and is stored as
// a new version under the project's command lock for id; fresh receives the
// new version (kNoSection until stored). The new version keeps the old one's
// language bit; attributeBits, when nonzero, are set in its attribute byte.
// A refused lock stores nothing and gives err::LockNotHeld. On every failure
// the open text is dropped.
[[nodiscard]] StoreError storeRewrittenSection(RixPIO& store, ChkPoint* checkpoints, codenum code, codenum& fresh,
                                               std::string text, CommandId id, std::uint8_t attributeBits);

} // namespace tamrin
