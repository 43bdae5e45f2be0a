/*
 * Plays libFuzzer inputs as script text, with logging silenced first.
 */
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_main.hpp"
#include "script_entry.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qp::fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so its data folder stays from input to input and is removed at normal exit.
    static qp::fuzz::ScriptFuzzer fuzzer(QP_FUZZ_ASSETS);
    qp::fuzz::stopOnFaults(fuzzer.run({reinterpret_cast<const char*>(data), size}));
    return 0;
}
