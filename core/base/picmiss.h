// The pictures of the run that could not be drawn: their pages print
// without them, and the run closes with a line naming them and status 2.
#pragma once
#include <string>

void notepicture(const std::string& name, int page);   // once per name and page
int npictures();
std::string pictureline();   // "1 picture could not be drawn: plot.eps on page 3"
void clearpictures();
