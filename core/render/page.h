// The DVI page interpreter.
#pragma once
#include <cstdint>

struct vfont;
struct vfchar;

void prtpage(int32_t bop);
// One character packet of a virtual font of scaled size `size`, drawn at
// the reference point, which it leaves where it was.
void runpacket(const vfont& vf, const vfchar& ch, int32_t size);
