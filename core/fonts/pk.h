#pragma once
#include <cstdint>
int readpk();
int charpk(int c, void (*store)(int c, int r));
bool getbit();
int getnyb();
int32_t pknum();
void skpkspec();
