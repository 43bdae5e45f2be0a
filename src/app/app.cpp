#include "app/app.hpp"

#include <iostream>

#include "app/options.hpp"
#include "platform/log.hpp"

namespace qp::app {

int run(int argc, char** argv) {
    auto parsed = parseCommandLine(argc, argv);
    if (auto* exit = std::get_if<CommandLineExit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text;
        return exit->code;
    }
    const Options& options = std::get<Options>(parsed);
    log::configure(options.verbose);
    std::cerr << "quiverpop: the game itself is not playable yet in this build\n";
    return 1;
}

}  // namespace qp::app
