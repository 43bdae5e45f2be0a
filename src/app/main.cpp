/*
 * Runs the game and turns any exception that escapes it into an exit code.
 */
#include <exception>

#include "app/app.hpp"

int main(int argc, char** argv) {
    try {
        return qp::app::run(argc, argv);
    } catch (const std::exception& e) {
        return qp::app::stopOnUnexpectedError(e.what());
    } catch (...) {
        return qp::app::stopOnUnexpectedError("an error of unknown kind");
    }
}
