#pragma once
// Helpers shared by the session tests.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/streamCapture.h"
#include "tests/common/tempDir.h"
#include "tests/common/fileText.h"
