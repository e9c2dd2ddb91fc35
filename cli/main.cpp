#include <iostream>

#include "cli/run_cli.h"

int main(int argc, char** argv) {
    return dravlin::cli::RunCli(argc, argv, std::cout, std::cerr);
}
