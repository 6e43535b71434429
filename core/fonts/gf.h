#pragma once
int readgf();
int chargf(int c, void (*store)(int c, int r));
void skgfspec();
