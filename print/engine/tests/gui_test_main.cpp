// The main of the page engine's tests: one QGuiApplication (no widgets) for the run.
#include <gmock/gmock.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
