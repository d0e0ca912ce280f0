/*
 * Runs the tool on the process's standard streams and returns its exit code.
 */
#include <iostream>

#include "tools/slots-cli/SlotsCli.h"

int main(int argc, char** argv) {
    return tools::SlotsCli(std::cout, std::cerr).run(argc, argv);
}
