#pragma once
// Where the support code sends what it finds wrong around a test or a benchmark: a toolkit
// assertion, a dialog nobody expected. The test suite makes each one a failed test; a benchmark
// stops, as its figures would mean nothing.

#include <functional>
#include <string>

// Until one is set, a fault is written to standard error and the program stops.
void SetFaultReport(std::function<void(const std::string&)> report);
void ReportFault(const std::string& fault);

// A failed toolkit check goes to ReportFault instead of a dialog nobody answers.
void ReportToolkitAsserts();
