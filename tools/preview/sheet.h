// The paper the printers print on.
#pragma once
#include <string>

struct sheet {
    const char* name;
    double width, height;   // inches
};

extern const sheet sheets[];
extern const int nsheets;

const sheet* findsheet(const std::string& name);
