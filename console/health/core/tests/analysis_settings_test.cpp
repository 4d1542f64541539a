/*
 * Tests TAnalysisSettings against a fake page and a record file in a temporary data folder. They
 * cover loading, defaulting, calculating, clearing and saving the measure record, and taking a
 * record from the wizard. Each test starts from an emptied folder, so a test that writes no file
 * sees the first-visit state. The fake page stands in for the form fields, so the tests can check
 * both what the settings push into the page and what SaveRecord reads back out of it. Tolerance
 * follows the loaded record: 3 for a centimetre record, 1 when no record is found.
 */
#include "console/health/core/analysis_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "console/health/core/tests/test_files.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using enum TMeasure;
using ::testing::HasSubstr;
using testing::readBytes;
using testing::writeBytes;

// A copy of the shared record whose workstation fits its person, so every rule gives the OK text.
const TMeasureRecord kFixture = testing::kFittingRecord;
using testing::bytesOf;

// The page as its fields behave: lengths held to 0..255, a ticked "no arm rest"
// or "no foot rest" empties its field.
class FakePage : public TAnalysisPage {
  public:
    // What the fields hold now. Tests change these directly to play the user typing.
    TWorkstationValues values;
    TWorkstationResults results;
    // Counts ShowResults calls, so a test can prove that saving shows no new results.
    int resultsShown = 0;

    TWorkstationValues Values() const override { return values; }
    void SetValues(const TWorkstationValues& next) override {
        if (next.noArmRest && !values.noArmRest) values[ArmSupportHeight] = 0;
        if (next.noFootRest && !values.noFootRest) values[FootRestHeight] = 0;
        values.noArmRest = next.noArmRest;
        values.noFootRest = next.noFootRest;
        // Lengths are clamped to 0..255, as the page's fields hold them.
        for (int i = 0; i < kMeasureCount; ++i)
            values.lengths[i] = std::clamp(next.lengths[i], 0, 255);
    }
    void ShowResults(const TWorkstationResults& shown) override {
        results = shown;
        ++resultsShown;
    }

    // The result texts in rule order, for comparing with kAllOk or kAllNoData.
    std::vector<std::string_view> texts() const {
        std::vector<std::string_view> all;
        for (const TRuleResult& result : results)
            all.push_back(result.text);
        return all;
    }
};

class AnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The same folder that analysis_ was given. It is removed and recreated so no record from
        // an earlier test remains.
        folder_ = fs::path(::testing::TempDir()) / "data";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The settings reach the page only through this pointer, so it is set before any
        // operation.
        analysis_.Page = &page_;
    }

    std::string file() const { return (folder_ / kCustomiserFileName).string(); }

    fs::path folder_;
    // Built with the folder path plus a trailing '/', before SetUp creates the folder.
    TAnalysisSettings analysis_{(fs::path(::testing::TempDir()) / "data").string() + "/"};
    FakePage page_;
    std::string error_;
};

// One expected text per workstation rule.
const std::vector<std::string_view> kAllOk(kWorkstationRuleCount, kResultOk);
const std::vector<std::string_view> kAllNoData(kWorkstationRuleCount, kResultNoData);

TEST_F(AnalysisTest, FixtureRecordIsShownWithCentimetreToleranceAndSixOk) {
    writeBytes(file(), bytesOf(kFixture));
    EXPECT_EQ(analysis_.Tolerance, 0);
    // Loading the centimetre fixture moves the tolerance from 0 to 3.
    EXPECT_EQ(analysis_.ShowRecord(&error_), TRecordRead::Loaded);
    EXPECT_EQ(analysis_.Tolerance, 3);
    EXPECT_EQ(page_.values, ValuesOfRecord(kFixture));
    EXPECT_EQ(page_.texts(), kAllOk);
}

TEST_F(AnalysisTest, FirstVisitWithoutRecordShowsZerosAndNoData) {
    // With no file the record is Missing: inch tolerance, zero lengths and no data for every rule.
    EXPECT_EQ(analysis_.ShowRecord(&error_), TRecordRead::Missing);
    EXPECT_EQ(analysis_.Tolerance, 1);
    EXPECT_EQ(page_.values, TWorkstationValues{});
    EXPECT_EQ(page_.texts(), kAllNoData);
    EXPECT_FALSE(fs::exists(file())) << "showing writes nothing";
}

TEST_F(AnalysisTest, RefusedRecordIsToldAndTheRecordKeptAsBefore) {
    writeBytes(file(), bytesOf(kFixture));
    analysis_.ShowRecord(&error_);
    // A file too short to be a record is refused, and the record and page keep what the earlier
    // load gave them.
    writeBytes(file(), "short");
    EXPECT_EQ(analysis_.ShowRecord(&error_), TRecordRead::Refused);
    EXPECT_THAT(error_, HasSubstr(file()));
    EXPECT_EQ(analysis_.MeasureRecord, kFixture);
    EXPECT_EQ(page_.values, ValuesOfRecord(kFixture));
    EXPECT_EQ(readBytes(file()), "short");

    // Saving over a refused file fails and leaves its bytes as they are.
    EXPECT_FALSE(analysis_.SaveRecord(&error_)) << "a file that is no record is never replaced";
    EXPECT_THAT(error_, HasSubstr(file()));
    EXPECT_EQ(readBytes(file()), "short");
}

TEST_F(AnalysisTest, DefaultsFollowTheRecordsUnitAndKeepTheWorkstation) {
    struct Case {
        const char* name;
        bool withCentimetreRecord;
        std::array<int, 6> person;  // SE, EF, SB, EB, BB, KF
        int tolerance;
    };
    const std::vector<Case> cases = {
        {"no record: inches", false, {14, 18, 24, 31, 9, 17}, 1},
        {"centimetre record", true, {34, 45, 58, 76, 21, 42}, 3},
    };
    for (const Case& c : cases) {
        // Each case starts without a file and with fresh settings and a fresh page.
        fs::remove(file());
        TAnalysisSettings analysis(folder_.string() + "/");
        FakePage page;
        analysis.Page = &page;
        if (c.withCentimetreRecord)
            writeBytes(file(), bytesOf({1, 1, 1, 1, 1, 1, 1, 1, 1, 70, 0, 44, 0, 120, 65, 50}));
        analysis.ShowRecord(&error_);
        analysis.SetDefaults();
        EXPECT_EQ(analysis.Tolerance, c.tolerance) << c.name;
        EXPECT_FALSE(page.values.noArmRest) << c.name;
        EXPECT_FALSE(page.values.noFootRest) << c.name;
        for (int i = 0; i < kPersonMeasureCount; ++i)
            EXPECT_EQ(page.values.lengths[i], c.person[i]) << c.name << i;
        if (c.withCentimetreRecord) {
            EXPECT_EQ(page.values[BackSupportHeight], 70) << c.name;
            EXPECT_EQ(page.values[MonitorHeight], 120) << c.name;
        }
    }
}

TEST_F(AnalysisTest, CalculateClearAndCheckWorkOnThePage) {
    analysis_.ShowRecord(&error_);
    analysis_.SetDefaults();
    // A typed foot rest height survives CalculateWorkstation, which sets the pan height to 20 from
    // the inch defaults.
    page_.values[FootRestHeight] = 3;
    analysis_.CalculateWorkstation();
    EXPECT_EQ(page_.values[PanHeight], 20);
    EXPECT_EQ(page_.values[FootRestHeight], 3);
    EXPECT_EQ(page_.texts(), kAllOk);

    // ClearPerson zeros only the person lengths. The workstation values stay, and a rule that
    // needs a person measurement reports no data.
    analysis_.ClearPerson();
    for (int i = 0; i < kPersonMeasureCount; ++i)
        EXPECT_EQ(page_.values.lengths[i], 0);
    EXPECT_EQ(page_.values[PanHeight], 20);
    EXPECT_EQ(page_.results[static_cast<int>(TWorkstationRule::DistanceFromChair)].text, kResultNoData);

    page_.values.noArmRest = true;
    // ClearWorkstation empties everything, the ticked arm rest box included.
    analysis_.ClearWorkstation();
    EXPECT_EQ(page_.values, TWorkstationValues{});
    EXPECT_EQ(page_.texts(), kAllNoData);
}

TEST_F(AnalysisTest, SaveWritesWhatWasTypedAndKeepsTheUnit) {
    writeBytes(file(), bytesOf(kFixture));
    analysis_.ShowRecord(&error_);
    page_.values[PanHeight] = 50;  // typed; the results stay until the next operation
    page_.values.noFootRest = true;
    const int shown = page_.resultsShown;
    // Saving reads the page and writes the file, but shows no new results.
    ASSERT_TRUE(analysis_.SaveRecord(&error_)) << error_;
    EXPECT_EQ(page_.resultsShown, shown);

    // The expected file is the fixture with the typed pan height and the set foot rest byte.
    TMeasureRecord expected = kFixture;
    expected[RecordByteOf(PanHeight)] = 50;
    expected[rbNoFootRest] = 1;
    EXPECT_EQ(readBytes(file()), bytesOf(expected));

    TAnalysisSettings again(folder_.string() + "/");
    FakePage page;
    again.Page = &page;
    // A fresh load shows the saved values and judges the pan height of 50 too high.
    again.ShowRecord(&error_);
    EXPECT_EQ(page.values[PanHeight], 50);
    EXPECT_TRUE(page.values.noFootRest);
    EXPECT_EQ(page.results[static_cast<int>(TWorkstationRule::PanHeight)].text, kResultTooHigh);
}

TEST_F(AnalysisTest, InchRecordSavedKeepsInches) {
    TMeasureRecord inches = kFixture;
    // Unit byte 0 marks inches. Saving writes the same bytes back, so nothing is converted.
    inches[rbUnit] = 0;
    writeBytes(file(), bytesOf(inches));
    analysis_.ShowRecord(&error_);
    ASSERT_TRUE(analysis_.SaveRecord(&error_)) << error_;
    EXPECT_EQ(readBytes(file()), bytesOf(inches));
}

TEST_F(AnalysisTest, WizardRecordIsJudgedWithItsOwnUnitsTolerance) {
    analysis_.ShowRecord(&error_);  // no file yet: inch tolerance
    ASSERT_EQ(analysis_.Tolerance, 1);
    TMeasureRecord wizard = kFixture;
    wizard[RecordByteOf(PanHeight)] = 44;  // 2 cm above the leg: fine in centimetres
    // Taking the wizard's record switches to its centimetre tolerance, shows all OK and writes the
    // record to the file.
    ASSERT_TRUE(analysis_.TakeWizardRecord(wizard, &error_)) << error_;
    EXPECT_EQ(analysis_.Tolerance, 3);
    EXPECT_EQ(page_.texts(), kAllOk);
    EXPECT_EQ(readBytes(file()), bytesOf(wizard));
}

TEST_F(AnalysisTest, WizardWithoutArmOrFootRestLeavesThoseFieldsEmpty) {
    TMeasureRecord wizard = kFixture;
    wizard[rbNoArmRest] = 1;
    wizard[rbNoFootRest] = 1;
    wizard[RecordByteOf(FootRestHeight)] = 9;  // entered before the box was ticked
    ASSERT_TRUE(analysis_.TakeWizardRecord(wizard, &error_)) << error_;
    EXPECT_EQ(page_.values[ArmSupportHeight], 0);
    EXPECT_EQ(page_.values[FootRestHeight], 0);

    // The file holds the emptied fields, not the values the wizard entered.
    TMeasureRecord saved = wizard;
    saved[RecordByteOf(ArmSupportHeight)] = 0;
    saved[RecordByteOf(FootRestHeight)] = 0;
    EXPECT_EQ(readBytes(file()), bytesOf(saved));
}

TEST_F(AnalysisTest, WizardRecordNotSavedIsToldAndTheOldFileKept) {
    // A file one byte longer than a record is not replaced. The wizard's values stay on the page
    // although the save failed.
    writeBytes(file(), bytesOf(kFixture) + "!");
    EXPECT_FALSE(analysis_.TakeWizardRecord(kFixture, &error_));
    EXPECT_THAT(error_, HasSubstr(file()));
    EXPECT_EQ(readBytes(file()), bytesOf(kFixture) + "!");
    EXPECT_EQ(page_.texts(), kAllOk) << "the wizard's values are still shown";
}

}  // namespace
}  // namespace tw
