/*
 * Passes each libFuzzer input to the command-line checks and aborts if any fault comes back.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "command_line_entry.hpp"
#include "fuzz_main.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qp::fuzz::stopOnFaults(qp::fuzz::fuzzCommandLine({reinterpret_cast<const char*>(data), size}));
    return 0;
}
