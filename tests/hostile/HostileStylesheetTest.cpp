// Hostile input: stylesheet (see docs/testing.md, "Hostile input").
#include "ZelTestSupport.h"

#include <gtest/gtest.h>
