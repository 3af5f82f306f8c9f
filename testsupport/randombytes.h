// Bytes of every value for the codec and cipher tests, the same for the
// same seed so that a failure can be run again.
#pragma once

#include <cstddef>
#include <random>
#include <string>

inline std::string randomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char &c : bytes)
        c = char(generator());
    return bytes;
}
