#include "app/app.hpp"

#include <CLI/CLI.hpp>
#include <iostream>

#include "platform/log.hpp"

namespace qp::app {

int run(int argc, char** argv) {
    CLI::App cli{"Quiverpop: draw the bow, pop the bubbles, collect the candies."};
    cli.set_version_flag("--version", std::string("quiverpop ") + QP_VERSION);
    bool verbose = false;
    cli.add_flag("-v,--verbose", verbose, "Log diagnostics to standard error");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    log::configure(verbose);
    std::cout << "quiverpop " << QP_VERSION << '\n';
    return 0;
}

}  // namespace qp::app
