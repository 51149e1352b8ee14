#pragma once

#include <optional>
#include <string_view>

namespace platform {

// The most <dict> and <array> elements that enclose one another anywhere in the XML text of a
// property list (an empty <array/> counts as one), found in one pass over the text with memory
// bounded by maxNesting and no recursion. Text inside comments, CDATA sections, processing
// instructions and the document type declaration is not markup.
//
// Gives none as soon as the nesting passes maxNesting, and for text the pass cannot follow
// exactly as the property-list library would (a NUL byte, an unclosed comment, a closing tag of
// another container than the open one, a '<' inside a tag); such text is no property list either.
std::optional<int> deepestXmlNesting(std::string_view xml, int maxNesting);

}  // namespace platform
