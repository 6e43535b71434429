// Shared set-up of the font tests: a clean font state, fonts entered by hand
// (as readfont would leave them) and small stand-in font files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

struct font_entry;

// Every test starts with an empty font table, no open files, no
// substitution file, FONTLIST "PK-GF-PXL", the build's base magnification,
// an unmagnified document, and fontdir/inputdir in fresh directories.
class fontstate_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A font_entry linked at the head of the table, made current.
    font_entry* addfont(const std::string& name, int fontmag, int arealen = 0);
    // A file below fontdir: "<fontdir><sub>" with the DOS separator turned.
    std::string putfont(const std::string& sub, const std::string& bytes = "font");
    void usefont(font_entry* f);    // curfont = f, openfont

    std::string fontdir;   // ends with '/'
    std::string inputdir;  // ends with '/'
    std::string tmp;
};

// Standard error of a call, as the user would see it.
template <class F> std::string stderrof(F f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// Names of the opens that the traces (debug bits 0x08, 0x10) report in text.
std::vector<std::string> tracednames(const std::string& err, const char* result);
int openfds();   // file descriptors this process holds open
