/*
 * Tests TFormList, the list of page definitions that makes each page on demand. It checks that a
 * page is built lazily and only once, that lookup matches the exact class name, and that a class
 * can be registered only once. It also covers IndexOfClass ranges, a retry after a factory throws,
 * and that the list owns the pages it made. A fixture registers two page factories in PageClasses,
 * and SetUp resets the shared construction counter.
 */
#include "console/shell/page_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QPointer>
#include <stdexcept>

#include "console/core/tests/console_fixture.h"

namespace tw {
namespace {

// Counts CountedPage constructions, DerivedPage ones included; SetUp zeroes it so every test
// starts from nothing made.
int constructed = 0;

class CountedPage : public TConsolePage {
  public:
    CountedPage(const PageContext& context, QWidget* parent) : TConsolePage(context, parent) {
        ++constructed;
    }
};

class DerivedPage : public CountedPage {
  public:
    using CountedPage::CountedPage;
};

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        constructed = 0;
        // The layout is owned by area; the first test expects a made page to sit at index 0 of it.
        new QGridLayout(&area);
        list = std::make_unique<TFormList>(PageContext{context, messages, nullptr}, &area);
        classes.add<CountedPage>("TCountedPage");
        classes.add<DerivedPage>("TDerivedPage");
    }
    // Registers Name under Id with the factory PageClasses holds for it, so Name must have been
    // added to classes in SetUp.
    bool add(int id, const char* name, std::string* error = nullptr) {
        return list->AddForm(id, name, *classes.find(name), "Heading", "Sub", error);
    }

    testing::ConsoleProgramFolder program;
    ConsoleContext context{ConsoleStart{program.path(), {}}};
    BreakMessages messages;
    QWidget area;
    PageClasses classes;
    std::unique_ptr<TFormList> list;
};

TEST_F(RegistryTest, APageIsCreatedOnceOnItsFirstRequestAndKeptHidden) {
    ASSERT_TRUE(add(2, "TCountedPage"));
    EXPECT_EQ(constructed, 0);
    // Registering makes no page: the definition's Form stays null until the first GetForm.
    EXPECT_EQ(list->FindDefinition("TCountedPage")->Form, nullptr);
    TConsolePage* page = list->GetForm("TCountedPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(list->GetForm("TCountedPage"), page);
    EXPECT_EQ(constructed, 1);
    EXPECT_EQ(page->parentWidget(), &area);
    EXPECT_TRUE(page->isHidden());
    EXPECT_EQ(area.layout()->indexOf(page), 0);
}

TEST_F(RegistryTest, OnlyTheExactClassIsFound) {
    ASSERT_TRUE(add(2, "TCountedPage"));
    EXPECT_EQ(list->GetForm("TDerivedPage"), nullptr);
    EXPECT_EQ(list->FindDefinition("TDerivedPage"), nullptr);
    // Names differing only in case do not match, and no lookup builds a page.
    EXPECT_EQ(list->GetForm("tcountedpage"), nullptr);
    EXPECT_EQ(constructed, 0);
}

TEST_F(RegistryTest, AClassIsRegisteredOnce) {
    ASSERT_TRUE(add(2, "TCountedPage"));
    std::string error;
    EXPECT_FALSE(list->AddForm(4, "TCountedPage", *classes.find("TCountedPage"), "Other", "", &error));
    // The rejected call leaves the first definition's Id and Heading in place and the count at
    // one.
    EXPECT_EQ(error, "Cannot add duplicate class: TCountedPage");
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(list->FindDefinition("TCountedPage")->Id, 2);
    EXPECT_EQ(list->FindDefinition("TCountedPage")->Heading, "Heading");
}

// With the list [TCountedPage, TDerivedPage], searching TCountedPage from 1 skips index 0 and
// gives -1. A start past the end also gives -1, while a negative start such as -3 still finds
// index 0.
TEST_F(RegistryTest, IndexOfClassSearchesFromTheStartIndex) {
    ASSERT_TRUE(add(1, "TCountedPage"));
    ASSERT_TRUE(add(2, "TDerivedPage"));
    const struct {
        const char* name;
        int start;
        int index;
    } cases[] = {{"TCountedPage", 0, 0},  {"TDerivedPage", 0, 1},  {"TDerivedPage", 1, 1},
                 {"TCountedPage", 1, -1}, {"TDerivedPage", 2, -1}, {"TDerivedPage", 99, -1},
                 {"TMissing", 0, -1},     {"TCountedPage", -3, 0}};
    for (const auto& item : cases)
        EXPECT_EQ(list->IndexOfClass(item.name, item.start), item.index) << item.name << " " << item.start;
}

TEST_F(RegistryTest, APageThatFailsToBeMadeIsTriedAgain) {
    int attempts = 0;
    ASSERT_TRUE(list->AddForm(
        9, "TFailing",
        [&](const PageContext& context, QWidget* parent) -> TConsolePage* {
            // The first call throws, and the definition's Form stays null. That makes the next
            // GetForm call the factory again, and the second attempt succeeds.
            if (++attempts == 1) throw std::runtime_error("no page");
            return new CountedPage(context, parent);
        },
        "", ""));
    EXPECT_THROW(list->GetForm("TFailing"), std::runtime_error);
    EXPECT_EQ(list->FindDefinition("TFailing")->Form, nullptr);
    EXPECT_NE(list->GetForm("TFailing"), nullptr);
    EXPECT_EQ(attempts, 2);
}

TEST_F(RegistryTest, FreeingTheListFreesThePagesItMade) {
    ASSERT_TRUE(add(1, "TCountedPage"));
    ASSERT_TRUE(add(2, "TDerivedPage"));
    // QPointer becomes null when the page is deleted, so the check after reset shows the list
    // deleted it.
    const QPointer<TConsolePage> page = list->GetForm("TCountedPage");
    list.reset();
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(constructed, 1);  // the page never asked for was never made
    EXPECT_TRUE(area.findChildren<TConsolePage*>().isEmpty());
}

// find matches whole names only: an unregistered name and a prefix of a registered one both give
// null.
TEST(PageClasses, ClassesAreFoundByTheirName) {
    PageClasses classes;
    EXPECT_EQ(classes.find("TCountedPage"), nullptr);
    classes.add<CountedPage>("TCountedPage");
    EXPECT_NE(classes.find("TCountedPage"), nullptr);
    EXPECT_EQ(classes.find("TCounted"), nullptr);
}

}  // namespace
}  // namespace tw
