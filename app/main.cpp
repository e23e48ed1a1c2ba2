/*
 * Passes the command line to RunApp and exits with its result.
 */
#include "app/launch/RunApp.h"

int main(int argc, char** argv) {
    return ovf::RunApp(argc, argv);
}
