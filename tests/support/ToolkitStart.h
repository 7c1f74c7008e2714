#pragma once
// Starts the toolkit for the test suite or a benchmark program: an application without a main
// window, named as the program is, with every image handler, its log lines on standard error
// instead of in message boxes, and its assertions reported as faults (support/Faults.h), so
// that colours, fonts, device contexts and real windows work as in the program.

// False, said on standard error, when the toolkit cannot start (no display).
bool StartToolkit(char** argv);
void StopToolkit();
