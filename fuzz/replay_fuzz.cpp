/*
 * Hands each libFuzzer input to fuzzReplay() as raw bytes and its outcome to stopOnFaults().
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_main.hpp"
#include "replay_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qp::fuzz::stopOnFaults(qp::fuzz::fuzzReplay({reinterpret_cast<const char*>(data), size}));
    return 0;
}
