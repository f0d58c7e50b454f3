// The lab session's sample file under docs/ is what the program's
// integration makes now, and fitting it gives back the speed it was made
// with, within the uncertainty the fit states.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>

#include "analysis/FitReport.h"
#include "docs/tools/TrackedSample.h"
#include "tests/support/TypicalRun.h"

namespace kyvadlo {
namespace {

// The comparison is byte for byte, since the file is opened in binary mode and read whole. The
// stream is asserted first, so a missing file is reported as missing and not as an empty text that
// differs.
TEST(TrackedSample, CommittedFileIsCurrent) {
    const std::filesystem::path path = std::filesystem::path(KYVADLO_DOCS_DIR) / trackedSampleName;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    const std::string committed{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    // Comparing inside EXPECT_TRUE keeps a failure short: only the message is printed, where
    // EXPECT_EQ would print both texts.
    EXPECT_TRUE(committed == trackedSampleCsv())
        << path << " differs from what the program makes now; bring it up to date with: "
        << "cmake --build BUILD --target pictures";
}

TEST(TrackedSample, CommittedPictureOfItsFitIsCurrent) {
    const std::filesystem::path path =
        std::filesystem::path(KYVADLO_DOCS_DIR) / trackedSampleFitName;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path << " is missing";
    const std::string committed{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
    EXPECT_TRUE(committed == trackedSampleFitSvg())
        << path << " differs from what the program draws now; bring it up to date with: "
        << "cmake --build BUILD --target pictures";
}

TEST(TrackedSample, FitsBackToItsSpeed) {
    const std::string csv = trackedSampleCsv();
    std::size_t at = 0;
    // Hands the text out in pieces of at most `size` bytes and returns 0 once `at` has reached the
    // end. It captures `csv` and `at` by reference, so both must outlive the call of
    // computeFitReport.
    const ByteReader read = [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min(size, csv.size() - at);
        std::copy_n(csv.data() + at, n, buffer);
        at += n;
        return n;
    };
    FitRequest request;
    request.parameters = typicalParameters;
    request.reading.geometry.pivotX = trackedSamplePivotX;
    request.reading.geometry.pivotY = trackedSamplePivotY;
    const FitOutcome outcome = computeFitReport(read, request);
    // The outcome can hold something other than a report, and std::get would then throw, so the
    // test stops here first.
    ASSERT_TRUE(std::holds_alternative<FitReport>(outcome));
    const FitReport& r = std::get<FitReport>(outcome);
    // The tolerance follows the fit's own uncertainty: with uVs at 0.5, a speed strictly between
    // 286.4 and 288.4 passes. The impact time has a fixed band, 0.132 to 0.142.
    EXPECT_LT(std::fabs(r.fit.vs - 287.4), 2 * r.uVs) << r.fit.vs << " +- " << r.uVs;
    EXPECT_NEAR(r.fit.impactTime, 0.137, 0.005);
}

}  // namespace
}  // namespace kyvadlo
