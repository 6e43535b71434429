#pragma once
int readpxl();
int charpxl(int c, void (*store)(int c, int r));
