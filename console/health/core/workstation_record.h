#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The workstation customiser's measurement record: 16 unsigned bytes, no header.
// Byte 0 is the unit (1 centimetres, 0 inches), bytes 1 and 2 say that the chair
// has no arm rest and that there is no foot rest, bytes 3..15 hold the thirteen
// lengths in the order of TMeasure.
namespace tw {

inline constexpr std::size_t kMeasureRecordSize = 16;
using TMeasureRecord = std::array<uint8_t, kMeasureRecordSize>;

inline constexpr std::string_view kCustomiserFileName = "customiser.qcf";

enum TRecordByte : std::size_t { rbUnit = 0, rbNoArmRest = 1, rbNoFootRest = 2, rbFirstMeasure = 3 };
inline constexpr uint8_t kUnitCentimetres = 1;
inline constexpr uint8_t kUnitInches = 0;

// The lengths in record order: the person's six, then the workstation's seven.
enum class TMeasure : int {
    ShoulderToElbow,
    ElbowToFingerTip,
    ShoulderToButtock,
    EyeToButtock,
    BackToButtock,
    KneeToFoot,
    BackSupportHeight,
    ArmSupportHeight,
    PanHeight,
    FootRestHeight,
    MonitorHeight,
    KeyboardHeight,
    DistanceFromChair,
};
inline constexpr int kMeasureCount = 13;
inline constexpr int kPersonMeasureCount = 6;

constexpr std::size_t RecordByteOf(TMeasure measure) {
    return rbFirstMeasure + static_cast<std::size_t>(measure);
}

enum class TRecordRead { Missing, Loaded, Refused };

// Reads the record file at Path. A missing file is Missing; one that is not
// exactly 16 bytes long, or cannot be read, is Refused with Error naming it and
// the reason, and Record is left as it was.
TRecordRead ReadMeasureRecord(const std::string& path, TMeasureRecord& record, std::string* error);

// Replaces the record file at Path with Record, whole or not at all. An existing
// file that is not a record (not 16 bytes long) is never replaced. False with
// Error naming the file and the reason.
bool WriteMeasureRecord(const std::string& path, const TMeasureRecord& record, std::string* error);

}  // namespace tw
