// Hostile input: kit (see docs/testing.md, "Hostile input").
#include "ZelTestSupport.h"

#include <gtest/gtest.h>
