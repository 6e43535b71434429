// Every state record of the shared core back at its starting values.
#pragma once

// As at the start of a run: setdefs begins with it, and the test fixtures
// and the fuzz targets use it between runs in one process. The program's
// name (run.pgmname) is kept. Nothing is closed or freed here: the files and
// memory of a finished run are given back by dviterm and closecorefiles.
// The back ends keep their own state.
void resetstate();
