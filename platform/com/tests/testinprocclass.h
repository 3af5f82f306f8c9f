// The class the test in-process server makes, as the loader tests name it.
#pragma once

#include "platform/com/unknwn.h"

constexpr CLSID kTestClass = {0x0D1E5A77, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};
