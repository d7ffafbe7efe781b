#pragma once
// The text content of an element. Its layout and word-processor output
// operations belong with the layout engine.
#include "master/parser/NodePool.h"
#include "master/parser/UString.h"

namespace tamrin {

class Text : public UString {
public:
    TAMRIN_POOLED_NODE
    static constexpr std::string_view kClassName = "Text";
    using UString::UString;
};

} // namespace tamrin
