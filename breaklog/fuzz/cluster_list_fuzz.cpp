// Feeds arbitrary bytes to the table file loader, then reads every field of every
// record the way the analysis and the page do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "breaklog/cluster_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tw::TClusterList table;
    if (!table.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz input"))
        return 0;
    tw::TClusterItems& fields = table.FieldDefs();
    for (; !table.Eof(); table.Next()) {
        for (int i = 0; i < fields.Count(); ++i) {
            (void)fields[i].AsString();
            (void)fields[i].AsInteger();
            (void)fields[i].DisplayWidth();
        }
        (void)table.KeyFilter(false);
        (void)table.KeyFilter(true);
    }
    return 0;
}
