#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tw {

// Pages are QPicture streams, as the print engine saves them. Report documents of
// other origins may hold Windows metafiles, which this program cannot show.
bool IsPageStream(std::span<const uint8_t> page);

// What the bytes of a page that is no page stream are, for the error message.
std::string DescribeForeignPage(std::span<const uint8_t> page);

}  // namespace tw
