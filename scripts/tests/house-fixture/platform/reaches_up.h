#pragma once

#include "lib/strings.h"
