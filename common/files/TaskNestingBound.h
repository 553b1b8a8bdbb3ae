#pragma once
// How deep tasks may nest in a document. The document reader refuses deeper
// nesting, so nothing else may make a document nest deeper: it would not open again.

#include <cstddef>

namespace rux::common {

// Levels of tasks nested in tasks; a root task is on level 1.
inline constexpr std::size_t kMaxTaskDepth = 1000;

} // namespace rux::common
