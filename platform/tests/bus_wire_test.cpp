/*
 * Tests the datagram format of the bus. encodeWire turns a WireMessage into bytes, and decodeWire
 * reads them back or returns nothing with a non-empty reason when the bytes break a rule. A round
 * trip must keep every field, including extreme values and NULs in data, and each malformed case
 * below is derived from one valid sample so that it carries a single fault.
 */
#include "platform/bus_wire.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tw::platform {
namespace {

// Every field is set, with the largest 64-bit wParam, a negative lParam and data holding a NUL. A
// codec that truncates, mixes up signs or stops at a NUL fails the round trip.
WireMessage sample() {
    WireMessage message;
    message.kind = WireKind::send;
    message.message = WM_COPYDATA;
    message.target = 70000;
    message.replyTo = 70001;
    message.sendId = 0x1122334455667788ULL;
    message.wParam = 0xFFFFFFFFFFFFFFFFULL;
    message.lParam = -5;
    message.copyDataTag = 212;
    message.data = std::string("a\0b", 3);
    return message;
}

TEST(BusWire, RoundTripsEveryField) {
    const WireMessage in = sample();
    std::string why;
    const auto out = decodeWire(encodeWire(in), &why);
    ASSERT_TRUE(out) << why;
    EXPECT_EQ(out->kind, in.kind);
    EXPECT_EQ(out->message, in.message);
    EXPECT_EQ(out->target, in.target);
    EXPECT_EQ(out->replyTo, in.replyTo);
    EXPECT_EQ(out->sendId, in.sendId);
    EXPECT_EQ(out->wParam, in.wParam);
    EXPECT_EQ(out->lParam, in.lParam);
    EXPECT_EQ(out->copyDataTag, in.copyDataTag);
    EXPECT_EQ(out->data, in.data);

    // A registered number travels with its name, and data stays empty because data is refused on
    // any message but WM_COPYDATA.
    WireMessage named;
    named.message = 0xC001;
    named.name = "6A830A96-5F1D-4023-9D3D-C9D94D36F204";
    named.target = 70000;
    const auto decoded = decodeWire(encodeWire(named), &why);
    ASSERT_TRUE(decoded) << why;
    EXPECT_EQ(decoded->name, named.name);

    // Replies carry result and handled, and the negative result must survive.
    WireMessage reply;
    reply.kind = WireKind::reply;
    reply.target = 70001;
    reply.result = -17;
    reply.handled = true;
    const auto answer = decodeWire(encodeWire(reply), &why);
    ASSERT_TRUE(answer) << why;
    EXPECT_EQ(answer->result, -17);
    EXPECT_TRUE(answer->handled);
}

TEST(BusWire, RefusesMalformedDatagrams) {
    // Overwrites four bytes of a valid encoding at a byte offset. The case labels put the magic at
    // 0, the kind at 4, the data length at 56 and a reserved field at 60.
    auto patched = [](std::size_t offset, std::uint32_t value) {
        std::string bytes = encodeWire(sample());
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    };
    // Encodes the sample after one change, so the bytes are well formed and only the rule that the
    // change breaks can refuse them.
    auto with = [](auto change) {
        WireMessage message = sample();
        change(message);
        return encodeWire(message);
    };
    const std::string valid = encodeWire(sample());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"header cut short", valid.substr(0, kWireHeaderSize - 1)},
        {"wrong magic", patched(0, 0x12345678)},
        {"unknown kind", patched(4, 9)},
        {"data cut short", valid.substr(0, valid.size() - 1)},
        {"trailing bytes", valid + "x"},
        {"data length beyond the limit", patched(56, kMaxCopyDataBytes + 1)},
        {"reserved field set", patched(60, 1)},
        {"data on another message", with([](WireMessage& m) { m.message = 0x8000; })},
        {"name with a line break", with([](WireMessage& m) {
             // The data is cleared first, so the bad name is the only fault.
             m.data.clear();
             m.name = "two\nlines";
         })},
        {"send without reply address", with([](WireMessage& m) { m.replyTo = 0; })},
        {"reply with data", with([](WireMessage& m) { m.kind = WireKind::reply; })},
    };
    for (const auto& item : cases) {
        std::string why;
        EXPECT_FALSE(decodeWire(item.bytes, &why)) << item.what;
        // Every refusal must also say why.
        EXPECT_FALSE(why.empty()) << item.what;
    }
}

TEST(BusWire, MessageNamesAreBoundedAndSingleLine) {
    EXPECT_TRUE(validMessageName("ChangedSettingsID"));
    EXPECT_TRUE(validMessageName(std::string(kMaxMessageNameLength, 'x')));
    EXPECT_FALSE(validMessageName(std::string(kMaxMessageNameLength + 1, 'x')));
    EXPECT_FALSE(validMessageName(""));
    EXPECT_FALSE(validMessageName("tab\there"));
    EXPECT_FALSE(validMessageName(std::string("nul\0", 4)));
}

}  // namespace
}  // namespace tw::platform
