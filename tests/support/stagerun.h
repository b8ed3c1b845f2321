#pragma once

// The tests start the program through the same in-process runner as the benchmarks.
#include "tools/stagerun/stagerun.h"
