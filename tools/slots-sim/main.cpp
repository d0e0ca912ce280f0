/*
 * Hands the command line to SlotsSim::run and exits with its result.
 */
#include "tools/slots-sim/SlotsSim.h"

int main(int argc, char** argv) {
    return server::SlotsSim::run(argc, argv);
}
