// Reads arbitrary bytes as an actor file and as a quotes file. Bad text must be
// refused with a reason, never crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "lib/strings.h"
#include "popups/core/actor_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto actor = tw::ParseActorText(text, "/fuzz/", &error);
    if (!actor && error.empty()) __builtin_trap();
    if (actor) {
        for (const tw::ActorAnimation& animation : actor->animations) {
            if (animation.frames.empty()) __builtin_trap();
        }
    }
    size_t characters = 0;
    for (const std::string& line : tw::SplitLines(text))
        characters += line.size();
    if (characters > size) __builtin_trap();
    return 0;
}
