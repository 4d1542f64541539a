#include "breaklog/cluster_list.h"
#include "testsupport/peer_process.h"
#include "tools/gen/generator.h"
