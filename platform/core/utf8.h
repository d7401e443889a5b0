#pragma once

#include <string>
#include <string_view>

namespace zs {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF).
bool isValidUtf8(std::string_view text);

// text with every ill-formed sequence replaced by U+FFFD, one replacement per
// maximal ill-formed subpart (as the Unicode standard recommends). Well-formed
// text comes back unchanged.
std::string toValidUtf8(std::string_view text);

}  // namespace zs
