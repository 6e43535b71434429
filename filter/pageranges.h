// A job's page-ranges option as the programs' -o switches.
#pragma once
#include <string>
#include <vector>

// CUPS counts pages from 1 in document order, as -o does; the ranges are
// "N", "N-M", "-M" (pages 1 to M) and "N-" (page N to the end), separated by
// commas. A range whose end lies before its start selects nothing in CUPS
// (where -o would swap the two), so it is left out. Returns false when the
// text is not a list of ranges; words then stays empty.
bool rangeswitches(const std::string& text, std::vector<std::string>& words);

// The first range of the list that selects no page of a document of n
// pages ("9999", "3-1" or "0" of 5 pages), as written; empty when every
// range selects a page.
std::string emptyrange(const std::string& text, long n);
