#pragma once

#include <cstdint>

// The seed of the benchmark's session: the session is made by playing with
// it, and the game replays the session with it, so both take the same path.
inline constexpr std::uint32_t BENCH_SEED = 20240611;
