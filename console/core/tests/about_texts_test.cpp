/*
 * Checks two About box texts. Physical memory is shown as whole kilobytes with the default
 * thousands separator. The notice line is a range ending at the year passed in, or a single year
 * when that year is the first.
 */
#include "console/core/about_texts.h"

#include <gtest/gtest.h>

#include "lib/format_settings.h"

namespace tw {
namespace {

TEST(AboutTexts, MemoryIsShownInWholeKilobytesWithThousandsSeparators) {
    const std::string comma = DefaultFormatSettings().ThousandSeparator;
    const struct {
        std::uint64_t bytes;
        std::string text;
    } cases[] = {
        {2147483648ULL, "2" + comma + "097" + comma + "152 KB"},
        {16ULL << 30, "16" + comma + "777" + comma + "216 KB"},
        {1024, "1 KB"},
        {1023, " KB"},  // less than a kilobyte
        {0, " KB"},
        {999 * 1024, "999 KB"},
        {1000 * 1024 + 1023, "1" + comma + "000 KB"},
    };
    // Bytes are cut down to whole kilobytes, so 1000*1024+1023 bytes gives 1000 KB. Below one
    // kilobyte the number is left out and only " KB" remains, as the 1023 and 0 cases show.
    for (const auto& item : cases)
        EXPECT_EQ(PhysicalMemoryText(item.bytes), item.text) << item.bytes;
    EXPECT_GT(TotalPhysicalMemory(), 0u);
}

TEST(AboutTexts, TheNoticeLineRunsToTheYearItIsOpenedIn) {
    EXPECT_EQ(NoticeLine(2024), "Copyright \u00a9 2024 Halvern Systems");
    EXPECT_EQ(NoticeLine(2031), "Copyright \u00a9 2024-2031 Halvern Systems");
}

}  // namespace
}  // namespace tw
