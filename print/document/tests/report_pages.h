#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

// Pages as the print engine saves them: QPicture streams of a report table page.
// Painting text needs a QGuiApplication.
namespace tw::testing {

// A page of `rows` table rows under a heading.
QByteArray makeReportPage(int pageNumber, int rows = 55);

std::vector<uint8_t> toBytes(const QByteArray& bytes);

}  // namespace tw::testing
