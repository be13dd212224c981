// Settings that hold for the whole process and must be made before anything
// else runs (the mode of what it makes): the top of main, and the download
// benchmark, which measures the program as it runs.
#pragma once

void tuneProcess();
