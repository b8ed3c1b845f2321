#pragma once

// The tests' way into a running main stage lives beside the in-process runner.
#include "tools/stagerun/stageaccess.h"
