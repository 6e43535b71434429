// Drawing into the page bitmap: character rasters and rules.
#pragma once
#include <cstdint>

void dispchar(uint8_t c);
void rulefill(int16_t x, int16_t y, int16_t w, int16_t h);
