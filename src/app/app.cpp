#include "app/app.hpp"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/data_paths.hpp"
#include "app/game_session.hpp"
#include "app/options.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/log.hpp"

namespace qp::app {

namespace {

int fail(const std::string& message) {
    std::cerr << "quiverpop: " << message << '\n';
    return 1;
}

int runScript(const Options& options, GameSession& session) {
    std::ifstream in(options.script);
    if (!in) return fail("cannot read the script " + options.script.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = parseScript(text.str());
    if (auto* error = std::get_if<ScriptError>(&parsed))
        return fail(options.script.string() + ":" + std::to_string(error->line) + ": " + error->message);
    ScriptRunner runner(session, {});
    if (std::string failure = runner.run(std::get<Script>(parsed)); !failure.empty())
        return fail(options.script.string() + ": " + failure);
    return 0;
}

int runAutoplay(const Options& options, GameSession& session) {
    AutoplayPlayer player(session, options);
    const std::string failure =
        player.play([](const nlohmann::json& round) { std::cout << round.dump() << std::endl; });
    return failure.empty() ? 0 : fail("autoplay: " + failure);
}

}  // namespace

int run(int argc, char** argv) {
    auto parsed = parseCommandLine(argc, argv);
    if (auto* exit = std::get_if<CommandLineExit>(&parsed)) {
        (exit->code == 0 ? std::cout : std::cerr) << exit->text;
        return exit->code;
    }
    const Options& options = std::get<Options>(parsed);
    log::configure(options.verbose);
    GameSession session({.assets = assetsFolder(options.assets),
                         .dataDir = progressFolder(options.dataDir),
                         .seed = options.seed});
    if (!session.startupProblem().empty()) return fail(session.startupProblem());
    if (options.headless && !options.script.empty()) return runScript(options, session);
    if (options.headless && options.autoplay) return runAutoplay(options, session);
    return fail("only scripted headless runs are playable in this build so far");
}

}  // namespace qp::app
