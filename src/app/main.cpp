#include "app/app.hpp"

int main(int argc, char** argv) {
    return qp::app::run(argc, argv);
}
