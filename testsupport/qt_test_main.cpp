// The main of every test that needs Qt: one QApplication for the whole run, on
// the platform the test environment names (offscreen in ctest).
#include <gmock/gmock.h>

#include <QApplication>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
