#pragma once

// The checks of the fuzz targets: a broken property stops the run at once, with the input that
// broke it saved by libFuzzer (or named by the replay).

#include <cstdio>
#include <cstdlib>

#define RIVLO_FUZZ_REQUIRE(condition)                                                                                  \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                      \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (false)
