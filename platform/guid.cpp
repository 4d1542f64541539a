/*
 * Makes random GUID text through libuuid.
 */
#include "platform/guid.h"

#include <uuid/uuid.h>

namespace tw::platform {

std::string newGuid() {
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters plus the terminating null that uuid_unparse_upper writes.
    char text[37];
    uuid_unparse_upper(id, text);
    return text;
}

}  // namespace tw::platform
