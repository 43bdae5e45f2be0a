#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_main.hpp"
#include "script_entry.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qp::fuzz::stopOnFaults(qp::fuzz::fuzzScript({reinterpret_cast<const char*>(data), size}));
    return 0;
}
