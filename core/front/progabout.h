// --help and --version of tshdrv, epsdrv and necdrv.
#pragma once

// When the command line holds --help or --version (the first of them
// counts), its text on standard output and 0; -1 otherwise, and the run
// goes on with the switches and DVI files.
int infoswitch(int argc, char** argv);

void prhelp();      // the summary of switches, environment, output, exit status
void prversion();   // the program, the project's version, its libraries
