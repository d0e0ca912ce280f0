/*
 * Hands the command line to the load tool and returns its exit code.
 */
#include "tools/slots-load/SlotsLoad.h"

int main(int argc, char** argv) {
    return tools::SlotsLoad::run(argc, argv);
}
